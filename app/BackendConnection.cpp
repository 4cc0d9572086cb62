#include "app/BackendConnection.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "services/Amplitude.h"
#include "services/GameSparksManager.h"

namespace korvath {

BackendConnection::BackendConnection(Runtime& runtime, const std::string& serverAddress, const std::string& analyticsKey)
    : analyticsKey_(analyticsKey) {
  if (!serverAddress.empty()) {
    service_ = std::make_unique<HttpBackendService>(serverAddress);
    analytics_ = std::make_unique<HttpFormPoster>(serverAddress);
  }
  Attach(runtime);
}

BackendConnection::~BackendConnection() {
  if (client_) client_->SetBackend(nullptr);
  if (analyticsClient_) Amplitude::poster = nullptr;  // its scene is still the live one
}

void BackendConnection::Attach(Runtime& runtime) {
  // The clients live in a scene with a match context (the menus' and the match's managers).
  if (!runtime.context()) return;
  client_ = runtime.CreateObject("Backend")->AddComponent<GameSparksManager>();
  client_->SetBackend(service_.get());
  if (!analytics_) return;
  Amplitude::poster = analytics_.get();
  Amplitude::AmplitudeAPIKey = analyticsKey_;
  analyticsClient_ = runtime.CreateObject("Amplitude")->AddComponent<Amplitude>();
}

void BackendConnection::Probe(std::function<void(bool reachable)> done) {
  if (!service_) return done(false);
  // Any answer will do: a refusal for want of a login still comes from the server.
  service_->AccountDetails([done](const BackendResponse& response) {
    done(!response.hasErrors || response.errors.dump().find("timeout") == std::string::npos);
  });
}

}  // namespace korvath
