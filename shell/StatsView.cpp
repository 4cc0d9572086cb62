/*
 * Shows the player's monthly ladder results and claims the reward of the previous month. Load
 * requests the statistics, draws what the menu's user holds and wires the leaders button. A claim
 * runs as a chain of two backend calls, first reading the previous month and then claiming, with
 * _savingDialog marking it as in progress from start to end. The callbacks hold the view by Ref,
 * since it may be gone when a reply arrives.
 */
#include "shell/StatsView.h"

#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "presentation/DialogManager.h"
#include "presentation/IconInText.h"
#include "presentation/PointerDownHandler.h"
#include "services/BackendClient.h"
#include "services/UserStatsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

void SetText(const Ref<Text>& text, const std::string& value) {
  if (text) text->text = value;
}

// Serves both the current and the best month, so the two panels always fill the same six fields.
void ShowMonth(const User::UserStatsData& month, const Ref<Text>& rank, const Ref<Text>& details, const Ref<Text>& wins,
               const Ref<Text>& losses, const Ref<Text>& abandons, const Ref<Text>& ties) {
  SetText(rank, month.userRank.ToString());
  SetText(details, month.userRank.rankDetails);
  SetText(wins, std::to_string(month.wins));
  SetText(losses, std::to_string(month.losses));
  SetText(abandons, std::to_string(month.abandons));
  SetText(ties, std::to_string(month.ties));
}

bool CanClaim() { return UserStatsManager::instance && UserStatsManager::instance->CanClaimPreviousReward(); }

}  // namespace

void StatsView::Load() {
  if (userStatsGrid) userStatsGrid->SetActive(true);
  if (UserStatsManager::instance)
    UserStatsManager::instance->GetUserStats({UserStatsManager::MONTH_TYPE_CURRENT, UserStatsManager::MONTH_TYPE_BEST});
  // Draws straight after the request and uses whatever menu->user holds at that moment.
  RefreshUI();
  if (Text* info = infoText.Get()) {
    info->text = INFO_TEXT;
    if (IconInText* icons = info->GetComponent<IconInText>()) icons->Init(gameObject().GetComponentInParent<Canvas>(), nullptr, false);
  }
  if (Button* leaders = viewLeadersButton.Get()) {
    MainMenuManager* menu = MainMenuManager::instance;
    // Load can run again on the same button. Old listeners are removed and an existing handler is
    // reused, so one press opens the page once.
    leaders->onClick.RemoveAllListeners();
    auto* press = leaders->GetComponent<PointerDownHandler>();
    if (!press) press = leaders->gameObject().AddComponent<PointerDownHandler>();
    press->OnPress.RemoveAllListeners();
    // The address is copied at load time; a change to webAddresses reaches the button with the
    // next Load.
    const std::string url = menu ? menu->webAddresses.leaders : "";
    press->OnPress.AddListener([url] {
      if (MainMenuManager::instance) MainMenuManager::instance->OpenPage(url);
    });
  }
}

void StatsView::RefreshUI() {
  const MainMenuManager* menu = MainMenuManager::instance;
  if (!menu) return;
  const User& user = menu->user;
  ShowMonth(user.thisMonthStats, thisMonthRank, thisMonthRankDetails, thisMonthWins, thisMonthLosses, thisMonthAbandons,
            thisMonthTies);
  // A best month without a place leaves what the panel showed.
  if (user.bestMonthStats.userRank.rankLevel != User::UserRankLevel::NONE)
    ShowMonth(user.bestMonthStats, bestMonthRank, bestMonthRankDetails, bestMonthWins, bestMonthLosses,
              bestMonthAbandons, bestMonthTies);
  if (claimRewardButton) claimRewardButton->gameObject().SetActive(CanClaim());
}

// The claim and its coins are one step of the server; the result shows what it granted.
void StatsView::HandleClaimReward() {
  BackendClient* backend = BackendClient::instance;
  // An open saving dialog means a claim is already running, so a second press is ignored.
  if (!CanClaim() || !backend || !DialogManager::instance || _savingDialog) return;
  _savingDialog = DialogManager::instance->ShowSavingDialog(false, false);
  Ref<StatsView> self(this);
  // Shared by every end of the chain. It clears _savingDialog too, so that a later claim can pass
  // the check above.
  auto close = [self] {
    if (!self) return;
    if (Dialog* saving = self->_savingDialog.Get()) saving->Close();
    self->_savingDialog = nullptr;
  };
  // The previous month is read first because the result dialog uses its rank as the title.
  backend->GetUserStats(UserStatsManager::MONTH_TYPE_PREVIOUS, [self, close](bool read) {
    BackendClient* client = BackendClient::instance;
    if (!read || !client || !MainMenuManager::instance) return close();
    // Taken before the claim and handed on by value, so the title does not depend on what the
    // user's data holds afterwards.
    const std::string rankName = MainMenuManager::instance->user.previousMonthStats.userRank.ToString();
    client->ClaimMonthlyStatsReward(0, [self, close, rankName](bool claimed, int coinsGranted) {
      // Runs whether or not the claim succeeded, so the claim button follows the current answer of
      // CanClaim.
      if (self) self->RefreshUI();
      close();
      if (!claimed || !DialogManager::instance) return;
      // A claim can succeed and still grant 0 coins, which is told as having had no rank.
      if (coinsGranted <= 0)
        DialogManager::instance->Show("No reward", "You did not rank last month.", "Okay", std::nullopt, std::nullopt,
                                      false, nullptr);
      else
        DialogManager::instance->Show(rankName, "You won " + std::to_string(coinsGranted) + " .k .", "Okay",
                                      std::nullopt, std::nullopt, false, nullptr);
    });
  });
}

}  // namespace korvath
