#include "app/BackendConnection.h"

#include "platform/files/Settings.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "services/Amplitude.h"
#include "services/GameSparksManager.h"

namespace korvath {

BackendConnection::BackendConnection(Runtime& runtime, const Settings& settings) {
  if (!settings.serverAddress.empty()) service_ = std::make_unique<HttpBackendService>(settings.serverAddress);
  // The clients live in a scene with a match context (the menus' and the match's managers).
  if (!runtime.context()) return;
  client_ = runtime.CreateObject("Backend")->AddComponent<GameSparksManager>();
  client_->SetBackend(service_.get());
  if (settings.serverAddress.empty()) return;
  analytics_ = std::make_unique<HttpFormPoster>(settings.serverAddress);
  Amplitude::poster = analytics_.get();
  Amplitude::AmplitudeAPIKey = settings.analyticsKey;
  analyticsClient_ = runtime.CreateObject("Amplitude")->AddComponent<Amplitude>();
}

BackendConnection::~BackendConnection() {
  if (client_) client_->SetBackend(nullptr);
  if (analytics_) Amplitude::poster = nullptr;
}

}  // namespace korvath
