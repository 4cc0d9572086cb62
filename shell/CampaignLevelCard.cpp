#include "shell/CampaignLevelCard.h"

#include "engine/AnimationManager2.h"
#include "metagame/IClaimableReward.h"
#include "metagame/MetagameManager.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "presentation/DialogManager.h"
#include "presentation/IconInText.h"
#include "presentation/StaticTooltipShower.h"
#include "scripted/Campaign.h"
#include "scripted/CampaignLevel.h"
#include "scripted/CampaignManager.h"
#include "services/GameSparksManager.h"
#include "services/MetricsManager.h"
#include "shell/CampaignsView.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

User& Profile() { return MainMenuManager::instance->user; }

void Show(SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void Metric(const std::string& category, int value, const std::string& subCategory) {
  if (MetricsManager::instance) MetricsManager::instance->LogUserMetric(category, value, subCategory, "");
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
void CampaignLevelCard::HandlePlayButton() {
  if (campaignLevel && MainMenuManager::instance) MainMenuManager::instance->CampaignGame(campaignLevel->levelID());
}

// The server books the claim and the level's reward in one step; the reward is celebrated only
// when it was booked, and the view then shows what the profile holds.
void CampaignLevelCard::HandleClaimButton() {
  if (!campaignLevel || !campaignLevel->campaign() || !DialogManager::instance) return;
  Show(claimButton ? &claimButton->gameObject() : nullptr, false);
  Ref<Dialog> saving(DialogManager::instance->ShowSavingDialog(false, false));
  Ref<CampaignLevelCard> self(this);
  const std::string levelID = campaignLevel->levelID();
  auto reload = [self] {
    if (CampaignsView* view = self ? self->gameObject().GetComponentInParent<CampaignsView>(true) : nullptr) view->Load();
  };
  auto done = [self, saving, levelID, reload](bool success) {
    if (saving) saving->Close();
    const CampaignLevel* level =
        CampaignManager::instance ? CampaignManager::instance->GetCampaignLevelByID(levelID) : nullptr;
    if (!success || !level) return reload();
    const std::string& rewardID = level->rewardID;
    if (level->rewardType == CampaignLevel::RewardType::Card) {
      Metric("GetCardFromCampaign", static_cast<int>(Profile().unlockedCards().size()), rewardID);
    } else {
      Metric("GetRivalCardFromCampaign", level->rewardValue, rewardID);
      if (MetagameManager::instance) MetagameManager::instance->ShowRivalLevelUpIfNecessary(rewardID, Profile().GetRivalXP(rewardID));
    }
    if (IClaimableReward* reward = self ? self->rewardUI() : nullptr) reward->PlayCelebrationEffects();
    PendingAction2* root = AnimationManager2::GetNewRootAction();
    AnimationManager2::AddPause(1, root);
    AnimationManager2::AddAction([reload](PendingAction2*) { reload(); }, root);
  };
  if (GameSparksManager::instance)
    GameSparksManager::instance->ClaimCampaignReward(campaignLevel->campaign()->campaignID, campaignLevel->levelIndex(),
                                                     done);
  else
    done(false);
}

}  // namespace korvath
