#pragma once

#include <string>

#include "services/BackendClient.h"

namespace korvath {

// One call of a named event: what is sent, the error text, the actions offered on a failure and
// what a reply without errors does (it calls back itself).
struct BackendClient::Request {
  Request(std::string key, nlohmann::json eventAttributes, std::string error)
      : eventKey(std::move(key)), attributes(std::move(eventAttributes)), errorMessage(std::move(error)) {}

  std::string eventKey;
  nlohmann::json attributes;
  std::string errorMessage;
  bool userFacing = true;  // false: a failure is only logged and reported false
  Action retry;            // "Retry": the same operation again with the same arguments
  // Pays or charges: sent with a request id, and "Retry" resends it under the same id, so that
  // the server books it once however often it arrives.
  bool pays = false;
  Action goOffline;        // "Go Offline", after the app went offline
  Callback onComplete;
  std::function<void(const nlohmann::json& scriptData)> apply;
};

// A reward answer: the new coin total goes into the profile; the coins it granted.
int ApplyGrantedCoins(User& user, const nlohmann::json& data);

}  // namespace korvath
