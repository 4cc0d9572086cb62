/*
 * Sends backend requests as JSON over HTTP from one worker thread and brings the results back to
 * the thread that calls Poll. The public calls queue a Job; Work passes it to Send, updates the
 * session and availability, and queues closures in finished_ for Poll to run. One mutex guards
 * both queues, the token, the resumed account, available_ and stopping_; host, port and usable_
 * are set before the worker starts and then only read. Reset differs in calling onSession directly
 * on its caller's thread.
 */
#include "platform/network/HttpBackendService.h"

#include "platform/network/HttpExchange.h"

#include "platform/network/ServerAddress.h"

namespace korvath {

using nlohmann::json;

namespace {

// The server's refusal of a request whose session it does not know.
bool NotSignedIn(const BackendResponse& response) {
  if (!response.hasErrors || !response.errors.is_object()) return false;
  auto error = response.errors.find("error");
  return error != response.errors.end() && error->is_string() && error->get<std::string>().rfind("Not signed in", 0) == 0;
}

}  // namespace

HttpBackendService::HttpBackendService(const std::string& address, double timeoutSeconds)
    : timeoutSeconds_(timeoutSeconds) {
  if (std::optional<ServerAddress> parsed = ServerAddress::Parse(address)) {
    usable_ = true;
    host_ = parsed->host;
    port_ = std::to_string(parsed->port);
  }
  worker_ = std::thread([this] { Work(); });
}

// Queued jobs are dropped without their callbacks, and so are closures that Poll has not run yet.
// The join waits for a request in flight to end.
HttpBackendService::~HttpBackendService() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  ready_.notify_all();
  worker_.join();
}

void HttpBackendService::Register(const std::string& userName, const std::string& password,
                                  const std::string& displayName, BackendCallback done) {
  Post({"register", {{"userName", userName}, {"password", password}, {"displayName", displayName}}, true, std::move(done)});
}

void HttpBackendService::Authenticate(const std::string& userName, const std::string& password, BackendCallback done) {
  Post({"login", {{"userName", userName}, {"password", password}}, true, std::move(done)});
}

void HttpBackendService::PortalConnect(const std::string& portalUserID, const std::string& portalToken,
                                       BackendCallback done) {
  Post({"portal", {{"portalUserId", portalUserID}, {"portalToken", portalToken}}, true, std::move(done)});
}

void HttpBackendService::AccountDetails(BackendCallback done) { Post({"account", json::object(), false, std::move(done)}); }

void HttpBackendService::Event(const std::string& eventKey, const json& attributes, BackendCallback done) {
  Post({"event", {{"eventKey", eventKey}, {"attributes", attributes}}, false, std::move(done)});
}

void HttpBackendService::Reset() {
  std::string token;
  {
    std::lock_guard lock(mutex_);
    token = token_;
  }
  // The server forgets the session too; the answer does not matter.
  if (!token.empty()) Post({"logout", json::object(), false, nullptr});
  {
    std::lock_guard lock(mutex_);
    token_.clear();
    resumedUserID_.clear();
  }
  // Called without the lock, so the handler may call back into this object. A second Reset finds
  // no token and reports nothing.
  if (!token.empty() && onSession) onSession("", "");
}

// authenticated() turns true at once, but onAuthenticated waits until a request other than a login
// succeeds with this token.
void HttpBackendService::ResumeSession(const std::string& token, const std::string& userID) {
  if (token.empty() || userID.empty()) return;
  std::lock_guard lock(mutex_);
  token_ = token;
  resumedUserID_ = userID;  // signed in once the server takes the session
}

bool HttpBackendService::authenticated() const {
  std::lock_guard lock(mutex_);
  return !token_.empty();
}

bool HttpBackendService::available() const {
  std::lock_guard lock(mutex_);
  return available_;
}

void HttpBackendService::Poll() {
  std::deque<std::function<void()>> ready;
  {
    // Swapped out so the closures run without the lock: a callback that calls Event would
    // otherwise deadlock in Post. Closures queued meanwhile wait for a later Poll.
    std::lock_guard lock(mutex_);
    ready.swap(finished_);
  }
  for (auto& run : ready) run();
}

void HttpBackendService::Post(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
}

void HttpBackendService::Work() {
  for (;;) {
    Job job;
    std::string token;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    bool reached = false;
    BackendResponse response = Send(job, reached, token);
    std::lock_guard lock(mutex_);
    // Reports changes only. available_ starts true, so a first success is silent and a first
    // failure reports false.
    if (reached != available_) {
      available_ = reached;
      finished_.push_back([this, reached] {
        if (onAvailability) onAvailability(reached);
      });
    }
    // Filled when this answer settles who is signed in: by a login, or by the first success with a
    // resumed token. For requests other than logins, comparing token with token_ keeps a late
    // answer from touching a session that Reset or ResumeSession changed during the exchange.
    std::string userID;
    if (job.login && !response.hasErrors) {
      token_ = response.fields.value("authToken", "");
      // Removed so that the callback for the answer does not receive the token.
      response.fields.erase("authToken");
      userID = response.fields.value("userId", "");
      finished_.push_back([this, session = token_, userID] {
        if (onSession) onSession(session, userID);
      });
    } else if (!job.login && !token.empty() && token == token_ && NotSignedIn(response)) {
      // The server has forgotten the session (it ended there, or it came from an earlier run).
      token_.clear();
      resumedUserID_.clear();
      finished_.push_back([this] {
        if (onSession) onSession("", "");
      });
    } else if (!job.login && !response.hasErrors && token == token_ && !resumedUserID_.empty()) {
      userID = std::move(resumedUserID_);  // the earlier run's session holds
      resumedUserID_.clear();
    }
    // Queued after onSession and before onAuthenticated; Poll keeps that order.
    if (job.done) finished_.push_back([done = std::move(job.done), response = std::move(response)] { done(response); });
    if (!userID.empty())
      finished_.push_back([this, userID] {
        if (onAuthenticated) onAuthenticated(userID);
      });
  }
}

BackendResponse HttpBackendService::Send(const Job& job, bool& reached, std::string& token) {
  BackendResponse response;
  auto unreachable = [&](const std::string& why) {
    response.hasErrors = true;
    // "timeout" is the word BackendResponse::Unanswered looks for, so a refused connection or an
    // unusable address counts as unanswered too.
    response.errors = {{"error", "timeout"}, {"message", why}};
    return response;
  };
  if (!usable_) return unreachable("no usable server address");
  {
    std::lock_guard lock(mutex_);
    token = token_;
  }
  HttpResult answer = HttpPost(host_, port_, "/backend/" + job.target, "application/json", job.body.dump(), token,
                               timeoutSeconds_);
  if (!answer.reached) return unreachable(answer.failure);
  reached = true;
  // With exceptions off, malformed text gives a discarded value instead of a throw on the worker
  // thread.
  json body = json::parse(answer.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    response.hasErrors = true;
    response.errors = {{"error", "Bad answer from the server"}, {"status", answer.status}};
    return response;
  }
  if (body.contains("error")) {
    response.hasErrors = true;
    // A plain error is wrapped so that errors stays an object: "Not signed in" becomes {"error":
    // "Not signed in"}, the shape NotSignedIn reads.
    response.errors = body["error"].is_object() ? body["error"] : json{{"error", body["error"]}};
    return response;
  }
  if (body.contains("scriptData") && body["scriptData"].is_object()) response.scriptData = body["scriptData"];
  body.erase("scriptData");
  response.fields = body;
  return response;
}

}  // namespace korvath
