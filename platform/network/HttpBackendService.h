#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/network/IBackendService.h"

namespace korvath {

// The backend client over HTTP with JSON bodies (korvath-server's /backend/ requests). Requests
// run one after another on a worker thread; a request that gets no answer within the time-out,
// or cannot reach the server, fails with {"error": "timeout", ...}. The session token is never
// written to any log; onSession hands it to whoever keeps it for the next run.
class HttpBackendService : public IBackendService {
 public:
  // address: "http://HOST:PORT" (or the server's "ws://HOST:PORT"); an unusable address makes every request fail as unreachable.
  explicit HttpBackendService(const std::string& address, double timeoutSeconds = 10);
  ~HttpBackendService() override;

  void Register(const std::string& userName, const std::string& password, const std::string& displayName,
                BackendCallback done) override;
  void Authenticate(const std::string& userName, const std::string& password, BackendCallback done) override;
  void PortalConnect(const std::string& portalUserID, const std::string& portalToken, BackendCallback done) override;
  void AccountDetails(BackendCallback done) override;
  void Event(const std::string& eventKey, const nlohmann::json& attributes, BackendCallback done) override;
  void Reset() override;

  // Signs in with a session of an earlier run: the first request the server takes with it
  // reports the account authenticated, as a login would; one it refuses ends the session.
  void ResumeSession(const std::string& token, const std::string& userID);
  // A new session (its token and account id) after a login, or ("", "") once it has ended.
  std::function<void(const std::string& token, const std::string& userID)> onSession;

  bool authenticated() const override;
  bool available() const override;
  void Poll() override;

 private:
  struct Job {
    std::string target;
    nlohmann::json body;
    bool login = false;  // the answer carries a new session token
    BackendCallback done;
  };
  void Post(Job job);
  void Work();
  // token: the session the request went with.
  BackendResponse Send(const Job& job, bool& reached, std::string& token);

  std::string host_, port_;
  bool usable_ = false;
  double timeoutSeconds_;

  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> jobs_;
  std::deque<std::function<void()>> finished_;  // run by Poll on the main thread
  std::string token_;
  std::string resumedUserID_;  // the account of a resumed session the server has not taken yet
  bool available_ = true;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace korvath
