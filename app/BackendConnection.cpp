#include "app/BackendConnection.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "services/GameSparksManager.h"

namespace korvath {

BackendConnection::BackendConnection(Runtime& runtime, const std::string& serverAddress) {
  if (!serverAddress.empty()) service_ = std::make_unique<HttpBackendService>(serverAddress);
  // The client lives in a scene with a match context (the menus' and the match's managers).
  if (!runtime.context()) return;
  client_ = runtime.CreateObject("Backend")->AddComponent<GameSparksManager>();
  client_->SetBackend(service_.get());
}

BackendConnection::~BackendConnection() {
  if (client_) client_->SetBackend(nullptr);
}

}  // namespace korvath
