#include "app/BackendConnection.h"

#include <nlohmann/json.hpp>

#include "platform/files/FileStore.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "services/AnalyticsClient.h"
#include "services/BackendClient.h"

namespace korvath {

BackendConnection::BackendConnection(Runtime& runtime, const std::string& serverAddress, const std::string& analyticsKey)
    : analyticsKey_(analyticsKey) {
  if (!serverAddress.empty()) {
    service_ = std::make_unique<HttpBackendService>(serverAddress);
    analytics_ = std::make_unique<HttpFormPoster>(serverAddress);
    KeepSessions();
  }
  Attach(runtime);
}

// The file is written as the save is (a private temporary file renamed into place), so it is
// the owner's alone from its first byte.
void BackendConnection::KeepSessions() {
  const FileStore& store = FileStore::Persistent();
  constexpr size_t kMaxSessionBytes = 1024;
  if (std::optional<std::string> text = store.Read(SESSION_FILE); text && text->size() <= kMaxSessionBytes) {
    nlohmann::json session = nlohmann::json::parse(*text, nullptr, false);
    auto field = [&session](const char* key) {
      auto found = session.is_object() ? session.find(key) : session.end();
      return found != session.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    const std::string token = field("token");
    if (token != "0") service_->ResumeSession(token, field("userId"));
  }
  service_->onSession = [](const std::string& token, const std::string& userID) {
    const FileStore& store = FileStore::Persistent();
    if (token.empty()) store.Remove(SESSION_FILE);
    else store.Write(SESSION_FILE, nlohmann::json{{"token", token}, {"userId", userID}}.dump());
  };
}

BackendConnection::~BackendConnection() {
  if (client_) client_->SetBackend(nullptr);
  if (analyticsClient_) AnalyticsClient::poster = nullptr;  // its scene is still the live one
}

void BackendConnection::Attach(Runtime& runtime) {
  // The clients live in a scene with a match context (the menus' and the match's managers).
  if (!runtime.context()) return;
  client_ = runtime.CreateObject("Backend")->AddComponent<BackendClient>();
  client_->SetBackend(service_.get());
  if (!analytics_) return;
  AnalyticsClient::poster = analytics_.get();
  AnalyticsClient::AnalyticsAPIKey = analyticsKey_;
  analyticsClient_ = runtime.CreateObject("AnalyticsClient")->AddComponent<AnalyticsClient>();
}

void BackendConnection::Probe(std::function<void(bool reachable)> done) {
  if (!service_) return done(false);
  // Any answer will do: a refusal for want of a login still comes from the server.
  service_->AccountDetails([done](const BackendResponse& response) {
    done(!response.unanswered());
  });
}

}  // namespace korvath
