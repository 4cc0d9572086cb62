/*
 * Sends the alliance events of the backend client and carries each answer to AllianceManager and,
 * as a result text, to the caller. Three of the four calls go through SendAlliance, which turns a
 * failed request or an answer without a result into a text the caller can compare. On "success"
 * the alliance, invite and document parts of the answer are handed to AllianceManager before the
 * caller hears of it. Listing alliances sends its own event, since a failed list gives the caller
 * no answer.
 */
#include "metagame/AllianceManager.h"
#include "services/BackendClient.h"
#include "shell/MainMenuManager.h"

namespace korvath {

using nlohmann::json;

namespace {

constexpr const char* kOffline = "You are offline.";
constexpr const char* kNoContact = "Could not contact server.";

// Points into data itself, so the result is good only while that object lives unchanged. A missing
// key, or data that is no object, gives nullptr, while a key holding JSON null gives a pointer to
// that null.
const json* Key(const json& data, const char* key) {
  auto it = data.find(key);
  return it == data.end() ? nullptr : &*it;
}

}  // namespace

// Alliance events answer a result text; failures are only logged (no dialog, no metric).
void BackendClient::SendAlliance(const std::string& eventKey, const json& attributes, const std::string& errorMessage,
                                     std::function<void(const json& scriptData, const std::string& result)> onAnswer) {
  SendEvent(eventKey, attributes, [this, errorMessage, onAnswer](const BackendResponse& response) {
    if (response.hasErrors) {
      HandleGSError(errorMessage, response.errors, false, nullptr, nullptr, nullptr);
      // The handler still runs, with an empty object instead of the answer. kNoContact is not
      // "success", so the handlers here leave the alliance data alone and just pass the text on.
      return onAnswer(json::object(), kNoContact);
    }
    const json& data = response.scriptData;
    // The text handed on is never empty: {} gives "error", {"result": ""} gives "error", and
    // {"result": "full"} passes as "full".
    std::string result = data.is_object() && !data.empty() ? ReadString(data, "result") : "error";
    onAnswer(data, result.empty() ? "error" : result);
  });
}

void BackendClient::AllianceLogBackendEvent(const std::string& eventKey,
                                                   const std::optional<std::map<std::string, std::string>>& eventAttributes,
                                                   ResultCallback onComplete) {
  if (Offline()) {
    if (onComplete) onComplete(kOffline);
    return;
  }
  json attributes = json::object();
  if (eventAttributes)
    for (const auto& [key, value] : *eventAttributes) attributes[key] = value;
  SendAlliance(eventKey, attributes, "Error calling GS alliance function: " + eventKey,
               [this, onComplete](const json& data, const std::string& result) {
                 if (result == "success") UpdateAllianceData(data);
                 if (onComplete) onComplete(result);
               });
}

void BackendClient::AllianceChangeMember(const std::string& userId, int newMemberStatus, ResultCallback onComplete) {
  if (Offline()) {
    if (onComplete) onComplete(kOffline);
    return;
  }
  SendAlliance("AllianceChangeMember", {{"userIdToModify", userId}, {"memberStatus", newMemberStatus}},
               "Error in AllianceChangeMember...", [this, onComplete](const json& data, const std::string& result) {
                 if (result == "success") UpdateAllianceData(data);
                 if (onComplete) onComplete(result);
               });
}

void BackendClient::AllianceCollectReward(ResultCallback onComplete) {
  if (Offline()) {
    if (onComplete) onComplete(kOffline);
    return;
  }
  SendAlliance("AllianceCollectReward", json::object(), "Error in AllianceCollectReward...",
               [this, onComplete](const json& data, const std::string& result) {
                 if (result == "success") {
                   UpdateAllianceData(data);
                   if (User* profile = user()) {
                     // "coins" is taken as the new total, not as the reward to add, and an answer
                     // without it leaves the balance alone. The save and the refresh come after it
                     // so that they include it.
                     if (auto coins = ReadInt(data, "coins")) profile->SetCoinsWithoutSavingLocally(*coins);
                   }
                   SaveLocally();
                   Refresh();
                 }
                 if (onComplete) onComplete(result);
               });
}

// Offline there is nothing to list and no answer; a failed list is only logged.
void BackendClient::AllianceListAlliances(ResultCallback onComplete) {
  if (Offline()) return;
  SendEvent("AllianceListAlliances", json::object(), [this, onComplete](const BackendResponse& response) {
    if (response.hasErrors)
      return HandleGSError("Error in AllianceListAlliances...", response.errors, false, nullptr, nullptr, nullptr);
    const json& data = response.scriptData;
    std::string result = data.is_object() && !data.empty() ? ReadString(data, "result") : "error";
    if (result == "success" && AllianceManager::instance)
      AllianceManager::instance->UpdateAvailableAlliances(Key(data, "allianceList"));
    if (onComplete) onComplete(result.empty() ? "error" : result);
  });
}

void BackendClient::UpdateAllianceData(const json& scriptData) {
  if (!scriptData.is_object() || !AllianceManager::instance) return;
  AllianceManager& alliances = *AllianceManager::instance;
  // All three calls are made whatever the answer holds; a part it lacks arrives as nullptr, so
  // each of these methods has to accept one.
  alliances.UpdateAllianceData(Key(scriptData, "allianceData"));
  alliances.UpdateInvites(Key(scriptData, "allianceInvites"));
  alliances.UpdateAllianceDocAndMemberView(Key(scriptData, "allianceDoc"));
}

}  // namespace korvath
