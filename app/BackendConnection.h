#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/network/FormPoster.h"
#include "platform/network/HttpBackendService.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class AnalyticsClient;
class BackendClient;
class Runtime;

// The backend and analytics clients of one run: given a server address, the HTTP service, which
// outlives the scenes it serves (its login stays), and the analytics poster to the same server
// with the analytics key; in each scene the BackendClient over the service and the analytics
// client. Without an address the game plays offline and sends no analytics. The session of a
// login is kept in the save folder (SESSION_FILE, readable by the owner alone), and the next run
// signs in with it.
class BackendConnection {
 public:
  static constexpr const char* SESSION_FILE = "session.json";

  BackendConnection(Runtime& runtime, const std::string& serverAddress, const std::string& analyticsKey = "");
  ~BackendConnection();
  BackendConnection(const BackendConnection&) = delete;
  BackendConnection& operator=(const BackendConnection&) = delete;

  // The scene's clients over the service, in the runtime's current scene.
  void Attach(Runtime& runtime);
  bool configured() const { return service_ != nullptr; }
  bool authenticated() const { return service_ && service_->authenticated(); }
  // Asks the server once whether it answers; reachable is false when it cannot be reached.
  void Probe(std::function<void(bool reachable)> done);

 private:
  void KeepSessions();

  std::unique_ptr<HttpBackendService> service_;
  std::unique_ptr<HttpFormPoster> analytics_;
  std::string analyticsKey_;
  Ref<BackendClient> client_;
  Ref<AnalyticsClient> analyticsClient_;
};

}  // namespace korvath
