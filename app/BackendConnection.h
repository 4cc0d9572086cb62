#pragma once

#include <memory>
#include <string>

#include "platform/network/HttpBackendService.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class GameSparksManager;
class Runtime;

// The backend client of one run, made once the scene is built: the scene's GameSparksManager
// with, given a server address, the HTTP service under it; without one the game plays offline.
class BackendConnection {
 public:
  BackendConnection(Runtime& runtime, const std::string& serverAddress);
  ~BackendConnection();
  BackendConnection(const BackendConnection&) = delete;
  BackendConnection& operator=(const BackendConnection&) = delete;

 private:
  std::unique_ptr<HttpBackendService> service_;
  Ref<GameSparksManager> client_;
};

}  // namespace korvath
