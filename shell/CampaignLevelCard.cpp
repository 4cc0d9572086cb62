#include "shell/CampaignLevelCard.h"

#include "engine/AnimationManager.h"
#include "metagame/IClaimableReward.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "presentation/DialogManager.h"
#include "presentation/IconInText.h"
#include "presentation/StaticTooltipShower.h"
#include "scripted/Campaign.h"
#include "scripted/CampaignLevel.h"
#include "services/BackendClient.h"
#include "shell/CampaignsView.h"
#include "shell/LoadoutDialog.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

User& Profile() { return MainMenuManager::instance->user; }

void Show(SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

IClaimableReward* CampaignLevelCard::rewardUI() const {
  return gameObject().GetComponentInChildren<IClaimableReward>(true);
}

void CampaignLevelCard::RefreshUI() {
  if (!campaignLevel || !campaignLevel->campaign()) return;
  const CampaignLevel& level = *campaignLevel;
  const User::OwnedCampaignData* record = Profile().GetOwnedCampaignDataByID(level.campaign()->campaignID, false);
  const bool playable = level.IsPlayable(record);
  const bool claimable = level.IsClaimable(record);
  const bool claimed = record && record->levelClaimed >= level.levelIndex();
  if (titleText) titleText->text = level.difficultyLabel() + " Level";
  if (specialRuleText) {
    specialRuleText->text = level.ruleText;
    if (auto* icons = specialRuleText->GetComponent<IconInText>())
      icons->Init(gameObject().GetComponentInParent<Canvas>(true), nullptr, true);
  }
  if (playButton) playButton->SetInteractable(playable);
  if (playButtonTooltip)
    playButtonTooltip->tipsString = playable || level.levelIndex() == 0 ? "" : "Beat previous level to unlock";
  Show(claimButton ? &claimButton->gameObject() : nullptr, claimable);
  if (IClaimableReward* reward = rewardUI()) {
    reward->Reset();
    if (claimed) return;
    if (level.rewardType == CampaignLevel::RewardType::Card) reward->ShowCardReward(level.rewardID);
    else reward->ShowRivalCardReward(level.rewardID, level.rewardValue);
  }
}

// The loadout before a level that lets the human pin cards comes with the loadout dialog; until
// then every level starts at once.
// A level that lets the player pin cards passes the loadout first.
void CampaignLevelCard::HandlePlayButton() {
  if (!campaignLevel || !MainMenuManager::instance) return;
  const std::string levelID = campaignLevel->levelID();
  auto play = [levelID] {
    if (MainMenuManager::instance) MainMenuManager::instance->CampaignGame(levelID);
  };
  if (campaignLevel->humanCanPinCards && DialogManager::instance) LoadoutDialog::Show(play, false);
  else play();
}

// The server books the claim and the level's reward in one step; the reward is celebrated only
// when it was booked, and the view then shows what the profile holds.
void CampaignLevelCard::HandleClaimButton() {
  IClaimableReward* reward = rewardUI();
  if (!campaignLevel || !campaignLevel->campaign() || !DialogManager::instance || !reward) return;
  Show(claimButton ? &claimButton->gameObject() : nullptr, false);
  Ref<Dialog> saving(DialogManager::instance->ShowSavingDialog(false, false));
  Ref<CampaignLevelCard> self(this);
  auto claim = [campaignID = campaignLevel->campaign()->campaignID, level = campaignLevel->levelIndex()](auto granted) {
    if (BackendClient::instance) BackendClient::instance->ClaimCampaignReward(campaignID, level, std::move(granted));
    else granted(false, {});
  };
  auto reload = [self] {
    if (CampaignsView* view = self ? self->gameObject().GetComponentInParent<CampaignsView>(true) : nullptr) view->Load();
  };
  // A refused claim shows its button again at once; a booked one after its celebration.
  reward->GrantCurrentReward(saving, claim, "GetRivalCardFromCampaign", "GetCardFromCampaign", [reload](bool booked) {
    if (!booked) return reload();
    PendingAction* root = AnimationManager::GetNewRootAction();
    AnimationManager::AddPause(1, root);
    AnimationManager::AddAction([reload](PendingAction*) { reload(); }, root);
  });
}

}  // namespace korvath
