#include "app/BackendConnection.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "services/GameSparksManager.h"

namespace korvath {

BackendConnection::BackendConnection(Runtime& runtime, const std::string& serverAddress) {
  client_ = runtime.CreateObject("Backend")->AddComponent<GameSparksManager>();
  if (serverAddress.empty()) return;
  service_ = std::make_unique<HttpBackendService>(serverAddress);
  client_->SetBackend(service_.get());
}

BackendConnection::~BackendConnection() {
  if (client_) client_->SetBackend(nullptr);
}

}  // namespace korvath
