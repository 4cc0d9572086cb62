/*
 * Sends a game's score changes to the backend and reads the ladder back afterwards. The booking
 * made at the start already counts the game as abandoned, and the one at the end corrects that.
 * Replies arrive through callbacks, which look up their targets anew.
 */
#include "services/UserStatsManager.h"

#include <ctime>

#include "engine/GameEngine.h"
#include "services/BackendClient.h"
#include "platform/runtime/SceneObject.h"
#include "shell/MainMenuManager.h"
#include "shell/StatsView.h"

namespace korvath {

UserStatsManager::UserStatsManager() { instance = this; }

UserStatsManager::~UserStatsManager() {
  if (instance == this) instance = nullptr;
}

// Added to the start booking of -1 score and 1 abandon, a win nets +1, a loss -1, and a tie or
// early opponent forfeit 0, each with the abandon cancelled.
std::optional<UserStatsManager::Booking> UserStatsManager::EndBooking(GameResult result) {
  switch (result) {
    case GameResult::WON: return Booking{2, 1, 0, -1, 0};
    case GameResult::LOST: return Booking{0, 0, 1, -1, 0};
    case GameResult::TIED: return Booking{1, 0, 0, -1, 1};
    case GameResult::OPPONENT_FORFEIT_EARLY: return Booking{1, 0, 0, -1, 0};
    case GameResult::FORFEIT: break;  // the abandon and the penalty of the start stay
  }
  return std::nullopt;
}

// Each reply redraws the Empire view's statistics panel, when it has one.
void UserStatsManager::GetUserStats(const std::vector<std::string>& monthTypes) {
  BackendClient* backend = BackendClient::instance;
  if (!backend) return;
  for (const std::string& monthType : monthTypes)
    backend->GetUserStats(monthType, [](bool) {
      // Looked up when the reply arrives, since the menu may have gone since the request.
      MainMenuManager* menu = MainMenuManager::instance;
      SceneObject* empire = menu ? menu->views[MainMenuManager::EMPIRE_VIEW].Get() : nullptr;
      if (StatsView* panel = empire ? empire->GetComponentInChildren<StatsView>(true) : nullptr) panel->RefreshUI();
    });
}

void UserStatsManager::UpdateUserStats(int score, int win, int loss, int abandon, int tie) {
  BackendClient* backend = BackendClient::instance;
  MainMenuManager* menu = MainMenuManager::instance;
  if (!backend || !menu) return;
  // Only negative deltas are cut: at score 0 the start sends 0 instead of -1, and a later win
  // still adds 2.
  if (score < 0 && menu->user.thisMonthStats.score <= 0) score = 0;
  backend->UpdateUserStats(score, win, loss, abandon, tie, [](bool) {
    if (instance) instance->GetUserStats({MONTH_TYPE_CURRENT});
  });
}

bool UserStatsManager::CanClaimPreviousReward() const {
  const MainMenuManager* menu = MainMenuManager::instance;
  return menu && CanClaimPreviousReward(menu->user.lastMonthlyStatsRewardTime, GameEngine::UnixTimestamp(true));
}

// Months are numbered in UTC as year * 12 + month from 0: December 2023 is 24287 and January 2024
// is 24288, so a new year needs no special case.
bool UserStatsManager::CanClaimPreviousReward(int64_t lastClaimTime, int64_t now) {
  auto month = [](int64_t seconds) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    return (utc.tm_year + 1900) * int64_t{12} + utc.tm_mon;
  };
  return month(lastClaimTime) != month(now);
}

}  // namespace korvath
