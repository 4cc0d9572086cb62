#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/network/IBackendService.h"

namespace korvath::test {

// The test implementation of the backend service: records every request and answers each with
// the next scripted response (an empty success when none is left), delivered on Poll like the
// real one.
class ScriptedBackendService : public IBackendService {
 public:
  struct Sent {
    std::string kind;  // "register", "login", "portal", "account" or the event key
    nlohmann::json attributes;  // without the request id
    std::string requestId;      // a paying event's, "" for others
  };
  std::vector<Sent> sent;
  std::deque<BackendResponse> answers;
  // The metric uploads ("SaveMetrics"), kept apart and answered with an empty success, so that
  // the scripted answers go to the requests under test.
  std::vector<nlohmann::json> metricBatches;
  bool isAuthenticated = true;
  bool isAvailable = true;

  static BackendResponse Ok(nlohmann::json scriptData, nlohmann::json fields = nlohmann::json::object()) {
    BackendResponse response;
    response.scriptData = std::move(scriptData);
    response.fields = std::move(fields);
    return response;
  }
  static BackendResponse Error(nlohmann::json errors) {
    BackendResponse response;
    response.hasErrors = true;
    response.errors = std::move(errors);
    return response;
  }
  static BackendResponse Timeout() { return Error({{"error", "timeout"}, {"message", "no answer in time"}}); }

  void Register(const std::string& userName, const std::string&, const std::string& displayName,
                BackendCallback done) override {
    Queue("register", {{"userName", userName}, {"displayName", displayName}}, std::move(done));
  }
  void Authenticate(const std::string& userName, const std::string&, BackendCallback done) override {
    Queue("login", {{"userName", userName}}, std::move(done));
  }
  void PortalConnect(const std::string& portalUserID, const std::string&, BackendCallback done) override {
    Queue("portal", {{"portalUserId", portalUserID}}, std::move(done));
  }
  void AccountDetails(BackendCallback done) override { Queue("account", nlohmann::json::object(), std::move(done)); }
  void Event(const std::string& eventKey, const nlohmann::json& attributes, BackendCallback done) override {
    Queue(eventKey, attributes, std::move(done));
  }
  void Reset() override { isAuthenticated = false; }
  bool authenticated() const override { return isAuthenticated; }
  bool available() const override { return isAvailable; }
  void Poll() override {
    auto ready = std::move(pending_);
    pending_.clear();
    for (auto& run : ready) run();
  }

 private:
  void Queue(const std::string& kind, nlohmann::json attributes, BackendCallback done) {
    BackendResponse response;
    if (kind == "SaveMetrics") {
      metricBatches.push_back(attributes.value("data", nlohmann::json()));
    } else {
      std::string requestId = attributes.value("requestId", "");
      attributes.erase("requestId");
      sent.push_back({kind, attributes, requestId});
    }
    if (kind != "SaveMetrics" && !answers.empty()) {
      response = answers.front();
      answers.pop_front();
    }
    pending_.push_back([done = std::move(done), response] {
      if (done) done(response);
    });
  }
  std::vector<std::function<void()>> pending_;
};

}  // namespace korvath::test
