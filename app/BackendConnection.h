#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/network/HttpBackendService.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class GameSparksManager;
class Runtime;

// The backend client of one run: given a server address, the HTTP service, which outlives the
// scenes it serves (its login stays), and in each scene the GameSparksManager over it; without
// an address the game plays offline.
class BackendConnection {
 public:
  BackendConnection(Runtime& runtime, const std::string& serverAddress);
  ~BackendConnection();
  BackendConnection(const BackendConnection&) = delete;
  BackendConnection& operator=(const BackendConnection&) = delete;

  // The scene's client over the service, in the runtime's current scene.
  void Attach(Runtime& runtime);
  bool configured() const { return service_ != nullptr; }
  bool authenticated() const { return service_ && service_->authenticated(); }
  // Asks the server once whether it answers; reachable is false when it cannot be reached.
  void Probe(std::function<void(bool reachable)> done);

 private:
  std::unique_ptr<HttpBackendService> service_;
  Ref<GameSparksManager> client_;
};

}  // namespace korvath
