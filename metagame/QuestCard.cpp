/*
 * Shows one quest slot and carries out its claim and dismiss buttons. Both buttons follow the same
 * path: copy the profile's quest state, let QuestManager::RemoveQuest change and save that state,
 * then either finish or put the copy back when the save fails. A claim grants its reward only
 * after the removal was saved. The answers arrive through callbacks, which hold a Ref to the card
 * and test it before touching the card.
 */
#include "metagame/QuestCard.h"

#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "metagame/IClaimableReward.h"
#include "metagame/QuestManager.h"
#include "metagame/QuestsView.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/DialogManager.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

// Needs a live MainMenuManager; RefreshUI reaches it only after the empty-slot case has returned.
User& Profile() { return MainMenuManager::instance->user; }

void SetText(const Ref<Text>& text, const std::string& value) {
  if (text) text->text = value;
}

void Show(const Ref<Button>& button, bool show) {
  if (button) button->gameObject().SetActive(show);
}

void ShowText(const Ref<Text>& text, bool show) {
  if (text) text->gameObject().SetActive(show);
}

Ref<Dialog> ShowSavingDialog() {
  return DialogManager::instance ? Ref<Dialog>(DialogManager::instance->ShowSavingDialog(false, false)) : Ref<Dialog>();
}

void CloseSavingDialog(const Ref<Dialog>& saving) {
  if (Dialog* dialog = saving.Get()) dialog->Close();
}

void LogMetric(const std::string& category, const std::string& questID) {
  if (MetricsManager::instance) MetricsManager::instance->LogUserMetric(category, 1, questID, "");
}

}  // namespace

void QuestCard::Start() {
  Ref<QuestCard> self(this);
  if (Button* claim = claimButton.Get()) claim->onClick.AddListener([self] { if (self) self->HandleClaimButton(); });
  if (Button* dismiss = dismissButton.Get()) dismiss->onClick.AddListener([self] { if (self) self->HandleDismissButton(); });
}

IClaimableReward* QuestCard::rewardUI() const { return gameObject().GetComponentInChildren<IClaimableReward>(true); }

void QuestCard::RefreshUI() {
  const Quest* quest = questData && QuestManager::instance ? QuestManager::instance->GetQuestByID(questData->questID) : nullptr;
  IClaimableReward* reward = rewardUI();
  if (reward) reward->Reset();
  if (!quest) {
    ShowText(noQuestAvailableText, true);
    for (const Ref<Text>* text : {&titleText, &descriptionText, &progressText, &gameTypeText}) SetText(*text, "");
    Show(claimButton, false);
    Show(dismissButton, false);
    return;
  }
  User& user = Profile();
  // The recent-progress mark is shown once, on the held copy and on this one.
  bool recent = questData->HasRecentProgress();
  // The held copy and questData are separate objects, so the mark is read from and cleared in
  // both; clearing only one would let it show again later.
  for (User::QuestData& held : user.currentQuests)
    if (!held.IsDifferentThan(*questData)) {
      recent = recent || held.HasRecentProgress();
      held.SetRecentProgress(false);
    }
  questData->SetRecentProgress(false);
  int progress = quest->GetProgress(user, *questData);
  ShowText(noQuestAvailableText, false);
  SetText(titleText, quest->GetTitle(*questData));
  SetText(descriptionText, quest->GetDescription(*questData));
  std::string count = std::to_string(progress) + "/" + std::to_string(quest->count());
  SetText(progressText, recent ? "Progress! " + count : count);
  if (Text* text = progressText.Get()) text->color = recent ? kRecentProgressColor : kProgressColor;
  SetText(gameTypeText, quest->GetGameType());
  bool complete = progress >= quest->count();
  // A claim needs the reward widget that books the reward.
  Show(claimButton, complete && reward);
  ShowText(progressText, !complete);
  ShowText(gameTypeText, !complete);
  Show(dismissButton, false);
  Show(dismissButton, user.CanDismissQuest(*questData));
  if (!reward) return;
  if (quest->rewardType() == Quest::RewardType::Coins) reward->ShowCoinReward(quest->rewardValue());
  else reward->ShowRivalCardReward(questData->rewardRivalID, quest->rewardValue());
}

// Copies the four profile fields that RemoveQuest and the refill inside it can change; a further
// field changed there has to be added here and in Restore.
QuestCard::Snapshot QuestCard::Take() const {
  const User& user = Profile();
  return {user.currentQuests, user.completedIntroQuests, user.lastQuestTime, user.lastQuestDismissTime};
}

// Static because a failed save must be undone in the profile even when the card no longer exists.
void QuestCard::Restore(const Snapshot& snapshot) {
  User& user = Profile();
  user.currentQuests = snapshot.currentQuests;
  user.completedIntroQuests = snapshot.completedIntroQuests;
  user.lastQuestTime = snapshot.lastQuestTime;
  user.lastQuestDismissTime = snapshot.lastQuestDismissTime;
}

void QuestCard::HandleClaimButton() {
  // Hidden at once so that a second press cannot start another claim while the first is being
  // saved.
  Show(claimButton, false);
  const Quest* quest = questData && QuestManager::instance ? QuestManager::instance->GetQuestByID(questData->questID) : nullptr;
  if (!quest || !quest->IsComplete(Profile(), *questData) || !rewardUI()) {
    Log::Debug("Cannot claim yet");
    return;
  }
  Ref<Dialog> saving = ShowSavingDialog();
  Ref<QuestCard> self(this);
  // Must be taken before RemoveQuest, which edits the profile in memory before the save is
  // answered.
  Snapshot before = Take();
  const User::QuestData claimed = *questData;
  // No dismissal time is passed, so a claim does not let a new main quest past the refill timer.
  bool removed = QuestManager::instance->RemoveQuest(*questData, std::nullopt, [self, saving, before, claimed](bool success) {
    if (!success) {
      // Not saved: the quest comes back as it was, and nothing is granted.
      Restore(before);
      CloseSavingDialog(saving);
      if (self) self->RefreshUI();
      return;
    }
    LogMetric("CompleteQuest", claimed.questID);
    IClaimableReward* reward = self ? self->rewardUI() : nullptr;
    if (!reward) return CloseSavingDialog(saving);
    // The server grants the quest's reward from its own table.
    auto claim = [claimed](auto granted) {
      if (BackendClient::instance) BackendClient::instance->ClaimQuestReward(claimed, std::move(granted));
      else granted(false, {});
    };
    // The final result is ignored: the view reloads after the pause whether or not the grant
    // succeeded.
    reward->GrantCurrentReward(saving, claim, "GetRivalCardFromQuest", "GetCardFromQuest", [self](bool) {
      PendingAction* root = AnimationManager::GetNewRootAction();
      AnimationManager::AddPause(1, root);
      AnimationManager::AddAction([self](PendingAction*) {
        if (self) self->ReloadView();
      }, root);
    });
  });
  // RemoveQuest returns false without calling the callback, so the dialog has to be closed here.
  if (!removed) CloseSavingDialog(saving);
}

void QuestCard::HandleDismissButton() {
  if (!questData || !Profile().CanDismissQuest(*questData)) {
    Log::Debug("Cannot dismiss yet");
    return;
  }
  Show(dismissButton, false);
  Ref<Dialog> saving = ShowSavingDialog();
  QuestManager& quests = *QuestManager::instance;
  // Set before RemoveQuest because the refill inside it consults this field; otherwise the quest
  // just dismissed could come straight back. It is cleared in the callback or, when nothing was
  // removed, below.
  quests.questThatWasJustDismissed = *questData;
  Ref<QuestCard> self(this);
  Snapshot before = Take();
  std::string questID = questData->questID;
  // The timestamp marks this as a dismissal: it becomes lastQuestDismissTime and lets the first
  // refill skip the timer.
  bool removed = quests.RemoveQuest(*questData, static_cast<int>(GameEngine::UnixTimestamp(true)),
                                    [self, saving, before, questID](bool success) {
                                      if (QuestManager::instance) QuestManager::instance->questThatWasJustDismissed.reset();
                                      if (success) {
                                        LogMetric("DismissQuest", questID);
                                        if (self) self->ReloadView();
                                      } else {
                                        // Not saved: the quest stays and no dismissal time starts.
                                        Restore(before);
                                        if (self) self->RefreshUI();
                                      }
                                      CloseSavingDialog(saving);
                                    });
  if (!removed) {
    quests.questThatWasJustDismissed.reset();
    CloseSavingDialog(saving);
  }
}

// Reloads the parent view instead of this card alone, since a removal may also have brought in a
// new quest.
void QuestCard::ReloadView() {
  if (QuestsView* view = gameObject().GetComponentInParent<QuestsView>(true)) view->Load();
}

}  // namespace korvath
