// The three events of the monthly ladder and the month records they fill.
#include <algorithm>

#include "platform/runtime/Log.h"
#include "services/BackendClient.h"
#include "services/BackendClientRequest.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {

using nlohmann::json;

// The read is silent; its callback says whether the answer came, and only a "result" of
// "success" carries numbers to take.
void BackendClient::GetUserStats(const std::string& monthType, Callback onComplete) {
  // Offline, no request is built: the callback hears false before this function returns.
  if (Offline()) {
    if (onComplete) onComplete(false);
    return;
  }
  Request request{"GetUserStats", {{"monthType", monthType}}, "Error getting user stats..."};
  request.userFacing = false;
  request.onComplete = onComplete;
  // The callback is captured here and also set as onComplete, because a reply without errors
  // reaches only apply, which must call back itself. monthType is copied, since the reply may run
  // this after the caller's string is gone.
  request.apply = [this, monthType, onComplete](const json& data) {
    Log::Debug("GetUserStats success...");
    std::string result = ReadString(data, "result");
    bool success = result == "success";
    if (success)
      UpdateUserStatsOnClient(data, monthType);
    else
      Log::Debug("GetUserStats failed result is: " + result);
    if (onComplete) onComplete(success);
  };
  Send(std::move(request));
}

// Sends the five numbers and writes nothing into the profile on success; the month records change
// only when GetUserStats reads them back.
void BackendClient::UpdateUserStats(int score, int wins, int losses, int abandons, int ties, Callback onComplete) {
  if (Offline()) {
    if (onComplete) onComplete(false);
    return;
  }
  Request request{"UpdateUserStats",
                  {{"score", score}, {"wins", wins}, {"losses", losses}, {"abandons", abandons}, {"ties", ties}},
                  "Error updating user stats..."};
  // Without the request id, a "Retry" after a lost answer could book the same wins and losses
  // twice.
  request.pays = true;
  // Choosing "Go Offline" ends the call with false, so the caller is not left waiting.
  request.goOffline = [onComplete] {
    if (onComplete) onComplete(false);
  };
  request.onComplete = onComplete;
  request.apply = [onComplete](const json&) {
    if (onComplete) onComplete(true);
  };
  Send(std::move(request));
}

void BackendClient::ClaimMonthlyStatsReward(int science, RewardCallback onComplete) {
  if (Offline()) {
    if (onComplete) onComplete(false, 0);
    return;
  }
  Request request{"ClaimMonthlyStatsReward", {{"science", science}}, "Error claming monthly reward..."};
  request.pays = true;
  request.goOffline = [onComplete] {
    if (onComplete) onComplete(false, 0);
  };
  // Request takes a callback with one argument, so this adapter adds a coin count of 0. Coins are
  // reported only from apply, where the answer names them.
  request.onComplete = [onComplete](bool success) {
    if (onComplete) onComplete(success, 0);
  };
  request.apply = [this, onComplete](const json& data) {
    User& u = *user();
    // A field missing from the answer keeps the profile's value: with science at 40 and no
    // "science" in the reply, it stays 40.
    u.lastMonthlyStatsRewardTime = ReadInt(data, "lastMonthlyStatsRewardTime").value_or(u.lastMonthlyStatsRewardTime);
    u.science = ReadInt(data, "science").value_or(u.science);
    // The rank's coins come with the claim.
    int granted = ApplyGrantedCoins(u, data);
    if (MetricsManager::instance) MetricsManager::instance->LogUserMetric("AddCoins", granted, "MonthlyRank", "");
    // The profile is fully updated by now, so the refresh and the callback both work on the new
    // values.
    Refresh();
    if (onComplete) onComplete(true, granted);
  };
  Send(std::move(request));
}

void BackendClient::UpdateUserStatsOnClient(const json& scriptData, const std::string& monthType) {
  if (!scriptData.is_object() || !user()) return;
  // Unlike in the reward claim, a missing number counts as 0 here and does not keep the old one.
  auto read = [&](const char* key) { return ReadInt(scriptData, key).value_or(0); };
  int score = read("score"), wins = read("wins"), losses = read("losses"), abandons = read("abandons"),
      ties = read("ties"), position = read("position"), count = read("leaderboardEntryCount");
  Log::Debug("UpdateUserStatsOnClient score: " + std::to_string(score) + " wins: " + std::to_string(wins) +
             " losses: " + std::to_string(losses) + " abandons: " + std::to_string(abandons) +
             " ties: " + std::to_string(ties) + " position: " + std::to_string(position) +
             " entry count: " + std::to_string(count));
  User& u = *user();
  // monthType must be "current", "previous" or "best"; with any other text no record is chosen and
  // the numbers are only logged.
  User::UserStatsData* record = monthType == "current"    ? &u.thisMonthStats
                                : monthType == "previous" ? &u.previousMonthStats
                                : monthType == "best"     ? &u.bestMonthStats
                                                          : nullptr;
  if (record) record->UpdateUserStatsData(score, position, wins, losses, abandons, ties, count);
}

}  // namespace korvath
