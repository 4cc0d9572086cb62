#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace korvath {

// One answer of the backend. A failed request has errors set and an error record (a time-out or
// an unreachable server: a record whose JSON text contains "timeout").
struct BackendResponse {
  bool hasErrors = false;
  nlohmann::json errors = nlohmann::json::object();      // the error record
  nlohmann::json scriptData = nlohmann::json::object();  // the event's or account's data
  nlohmann::json fields = nlohmann::json::object();      // the answer's own fields (userId, displayName, ...)

  // The request got no answer at all: a time-out or an unreachable server. A refusal is an answer.
  static bool Unanswered(const nlohmann::json& errors) { return errors.dump().find("timeout") != std::string::npos; }
  bool unanswered() const { return hasErrors && Unanswered(errors); }
};

using BackendCallback = std::function<void(const BackendResponse&)>;

// The backend-as-a-service client: registration, authentication, portal connect, account details
// and named events with typed attributes (a JSON object: ints, strings and records). Answers and
// notifications reach the game on the main thread, when it calls Poll() once per frame.
class IBackendService {
 public:
  virtual ~IBackendService() = default;

  virtual void Register(const std::string& userName, const std::string& password, const std::string& displayName,
                        BackendCallback done) = 0;
  virtual void Authenticate(const std::string& userName, const std::string& password, BackendCallback done) = 0;
  virtual void PortalConnect(const std::string& portalUserID, const std::string& portalToken, BackendCallback done) = 0;
  virtual void AccountDetails(BackendCallback done) = 0;
  virtual void Event(const std::string& eventKey, const nlohmann::json& attributes, BackendCallback done) = 0;
  // Drops the login: the next request needs a new one.
  virtual void Reset() = 0;

  virtual bool authenticated() const = 0;
  virtual bool available() const = 0;
  // Runs the answers and notifications that have arrived, on the calling thread.
  virtual void Poll() = 0;

  std::function<void(const std::string& userID)> onAuthenticated;
  std::function<void(bool available)> onAvailability;
};

}  // namespace korvath
