#include "app/BackendConnection.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "services/GameSparksManager.h"

namespace korvath {

BackendConnection::BackendConnection(Runtime& runtime, const std::string& serverAddress) {
  if (!serverAddress.empty()) service_ = std::make_unique<HttpBackendService>(serverAddress);
  Attach(runtime);
}

BackendConnection::~BackendConnection() {
  if (client_) client_->SetBackend(nullptr);
}

void BackendConnection::Attach(Runtime& runtime) {
  // The client lives in a scene with a match context (the menus' and the match's managers).
  if (!runtime.context()) return;
  client_ = runtime.CreateObject("Backend")->AddComponent<GameSparksManager>();
  client_->SetBackend(service_.get());
}

void BackendConnection::Probe(std::function<void(bool reachable)> done) {
  if (!service_) return done(false);
  // Any answer will do: a refusal for want of a login still comes from the server.
  service_->AccountDetails([done](const BackendResponse& response) {
    done(!response.hasErrors || response.errors.dump().find("timeout") == std::string::npos);
  });
}

}  // namespace korvath
