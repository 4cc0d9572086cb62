/*
 * Fills one dialog in either of two modes, pending requests or the daily reward. Each setup call
 * first clears the old rows, then adds one per matching member and shows or hides the shared
 * headers, status line and collect button. Because both modes use the same widgets and row
 * template, each has to undo what the other may have left visible. Collecting is handed to the
 * alliance manager together with the dialog itself.
 */
#include "shell/AllianceMembersDialog.h"

#include "metagame/AllianceManager.h"
#include "engine/GameEngine.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/AllianceMemberView.h"
#include "shell/AllianceView.h"

namespace korvath {

namespace {
constexpr const char* kNotInAlliance = "Not currently invited to an alliance";
}

void AllianceMembersDialog::DestroyPreviousChildren() {
  if (!allianceMembersHolder) return;
  // Counts down from the last child, so the indexes still to visit stay valid whether a destroyed
  // child leaves the list at once or later.
  for (int i = allianceMembersHolder->ChildCount() - 1; i >= 0; --i) runtime().Destroy(allianceMembersHolder->GetChild(i));
}

// Gives null when there is no holder or the template yields no member row; both setup methods then
// skip that member.
AllianceMemberView* AllianceMembersDialog::AddRow() {
  SceneObject* object = allianceMembersHolder ? runtime().Instantiate(rowTemplate, allianceMembersHolder.Get()) : nullptr;
  return object ? object->GetComponent<AllianceMemberView>() : nullptr;
}

void AllianceMembersDialog::ShowStatus(const std::string& text) {
  AllianceView::Show(rewardStatusText, true);
  if (rewardStatusText) rewardStatusText->text = text;
}

void AllianceMembersDialog::SetupDialogForRequests(const std::optional<AllianceDoc>& allianceDoc) {
  DestroyPreviousChildren();
  // A present but empty member list passes here and gives a dialog without rows, while the reward
  // mode treats it as having no alliance.
  if (!allianceDoc || !allianceDoc->members) {
    if (allianceTitle) allianceTitle->text = kNotInAlliance;
    AllianceView::Show(allianceHeaders, false);
    ShowStatus("You need to be part of an alliance to view requests.");
    return;
  }
  AllianceView::Show(collectRewardButton, false);
  AllianceView::Show(rewardHeaderText, false);
  if (allianceTitle) allianceTitle->text = "Alliance Requests";
  for (const AllianceMember& am : *allianceDoc->members) {
    // The status is stored as a plain integer, hence the cast before comparing.
    if (am.memberStatus != static_cast<int>(AllianceMemberStatus::REQUESTED)) continue;
    AllianceMemberView* row = AddRow();
    if (!row) continue;
    row->memberNameText->text = AllianceManager::Shown(am.playerName);
    row->memberNameText->color = AllianceMemberView::NAME_IN_REQUESTS;
    row->playerId = am.playerId;
    // Each row part is set explicitly, shown or hidden, so the result does not depend on how the
    // template was saved.
    AllianceView::Show(row->acceptRequestButton, true);
    AllianceView::Show(row->dismissRequestButton, true);
    AllianceView::Show(row->collectedText, false);
    AllianceView::Show(row->coinRewardStat, false);
    AllianceView::Show(row->removeFromAllianceButton, false);
  }
  if (wonYesterdayText) wonYesterdayText->text = "";
  // Clears away a status line that an earlier call may have left showing.
  AllianceView::Show(rewardStatusText, false);
}

void AllianceMembersDialog::SetupDialogForRewardCollection(const std::optional<AllianceDoc>& allianceDoc,
                                                           int64_t lastCollectionTime) {
  AllianceView::Show(allianceTitle, true);
  DestroyPreviousChildren();
  if (!allianceDoc || !allianceDoc->members || allianceDoc->members->empty()) {
    if (allianceTitle) allianceTitle->text = kNotInAlliance;
    AllianceView::Show(allianceHeaders, false);
    AllianceView::Show(collectRewardButton, false);
    ShowStatus("You need to be part of an alliance to collect rewards.");
    return;
  }
  AllianceView::Show(rewardHeaderText, true);
  bool someoneWon = false;
  for (const AllianceMember& am : *allianceDoc->members) {
    if (!am.IsMember()) continue;
    AllianceMemberView* row = AddRow();
    if (!row) continue;
    row->memberNameText->text = AllianceManager::Shown(am.playerName);
    row->memberNameText->color = AllianceMemberView::NAME_IN_REWARD;
    row->playerId = am.playerId;
    AllianceView::Show(row->removeFromAllianceButton, false);
    AllianceView::Show(row->dismissRequestButton, false);
    AllianceView::Show(row->acceptRequestButton, false);
    const bool won = AllianceManager::HasWonYesterday(am);
    // Gathers over all rows whether anyone won; a single winner is enough to offer the button
    // below, whoever it was.
    someoneWon |= won;
    AllianceView::Show(row->coinRewardStat, won);
    row->collectedText->text = won ? "Yes" : "No";
    row->collectedText->color = won ? AllianceMemberView::WON : AllianceMemberView::DID_NOT_WIN;
  }
  const AllianceManager* alliances = AllianceManager::instance;
  // Membership is tested before the time, because the document passed in can list members while
  // the manager says the player is not one of them.
  if (!alliances || !alliances->IsMemberOfAlliance()) {
    AllianceView::Show(collectRewardButton, false);
    ShowStatus("You need to be part of an alliance to collect rewards.");
  } else if (lastCollectionTime < GameEngine::UnixTimestampAtStartOfDay(0)) {
    // The collection time is compared with the start of the day, not with a 24-hour wait:
    // collecting at 23:00 allows another collection just after midnight, while one at 00:05 blocks
    // the rest of that day.
    AllianceView::Show(collectRewardButton, someoneWon);
    if (someoneWon)
      AllianceView::Show(rewardStatusText, false);
    else
      ShowStatus("No one won yesterday, try again tomorrow.");
  } else {
    AllianceView::Show(collectRewardButton, false);
    ShowStatus("Come back tomorrow to collect your reward.");
  }
  if (allianceTitle) allianceTitle->text = "Collect Alliance Reward";
  AllianceView::Show(allianceHeaders, true);
}

void AllianceMembersDialog::CollectReward() {
  if (AllianceManager::instance) AllianceManager::instance->CollectRewardFromDialog(*this);
}

void AllianceMembersDialog::Close() { gameObject().SetActive(false); }

}  // namespace korvath
