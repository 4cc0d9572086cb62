#include "shell/ClaimableRewardUI.h"

#include <algorithm>
#include <array>

#include "cards/Card.h"
#include "cards/GameData.h"
#include "cards/Rival.h"
#include "cards/Stat.h"
#include "metagame/MetagameManager.h"
#include "metagame/RivalCard.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/ParticleEffect.h"
#include "presentation/AudioManager.h"
#include "presentation/CardEffects.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "services/GameSparksManager.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

void CloseDialog(const Ref<Dialog>& dialog) {
  if (Dialog* open = dialog.Get()) open->Close();
}

void Metric(const std::string& category, int value, const std::string& sc) {
  if (MetricsManager::instance) MetricsManager::instance->LogUserMetric(category, value, sc, "");
}

int ScienceGain(RarityEnum rarity) {
  const int index = static_cast<int>(rarity) - 1;
  return index >= 0 && index < static_cast<int>(MetagameManager::scienceGainPerRarity.size())
             ? MetagameManager::scienceGainPerRarity[index]
             : 0;
}

// The science-cost icon a card shows, when it has one, pops without changing layer.
void PopScienceStat(SceneObject* object) {
  CardEffects* effects = object ? object->GetComponent<CardEffects>() : nullptr;
  Stat* science = effects ? effects->scienceCostStat.Get() : nullptr;
  if (!science) return;
  science->noPop = false;
  science->noMoveLayerWhenPop = true;
  science->Pop(nullptr);
}

void Show(SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void ClaimableRewardUI::Reset() {
  SceneObject* parent = rewardParent.Get();
  if (parent && !gold) {
    gold = Stat::AddStat(parent, 0, "COINS", std::nullopt, "", StatSize::SIZE_EXTRALARGE);
    if (Stat* coins = gold.Get()) {
      coins->gameObject().SetLocalPosition({0, 10});
      coins->noMoveLayerWhenPop = true;
    }
    // The second card sits behind the first: a pile of two.
    for (auto [slot, at] : std::array<std::pair<Ref<RivalCard>*, Vec2>, 2>{{{&rivalCard2, {-10, 10}}, {&rivalCard1, {0, 0}}}}) {
      SceneObject* made = runtime().Instantiate(rivalCardTemplate, parent);
      if (!made) continue;
      made->SetLocalPosition(at);
      *slot = made->GetComponent<RivalCard>();
    }
  }
  Show(rivalCard1 ? &rivalCard1->gameObject() : nullptr, false);
  Show(rivalCard2 ? &rivalCard2->gameObject() : nullptr, false);
  Show(gold ? &gold->gameObject() : nullptr, false);
  ReleaseCard();
  _grantCoins = _grantRivalCards = _grantCard = false;
  _amount = 0;
}

void ClaimableRewardUI::ReleaseCard() {
  if (Card* shown = card.Get()) shown->Release();
  card = nullptr;
}

void ClaimableRewardUI::ShowCoinReward(int amount) {
  _amount = amount;
  _grantCoins = true;
  Stat* coins = gold.Get();
  if (!coins) return;
  const bool noAutoPop = coins->noAutoPop;
  coins->noAutoPop = true;
  coins->Set(nullptr, amount);
  coins->noAutoPop = noAutoPop;
  coins->tooltipOverride = "Reward: Coins";
  coins->gameObject().SetActive(true);
}

void ClaimableRewardUI::ShowRivalCardReward(const std::string& rivalID, int amount) {
  _grantRivalCards = true;
  _rewardID = rivalID;
  _amount = amount;
  const Rival* rival = GameData::instance ? GameData::instance->GetRivalByID(rivalID) : nullptr;
  if (RivalCard* first = rivalCard1.Get()) {
    first->SetRivalID(rivalID);
    first->tooltipOverride = "Reward: " + (rival ? rival->rivalName : rivalID);
    first->gameObject().SetActive(true);
    first->RefreshUI();
  }
  if (RivalCard* second = rivalCard2.Get()) {
    second->gameObject().SetActive(amount == 2);
    if (amount == 2) {
      second->SetRivalID(rivalID);
      second->RefreshUI();
    }
  }
}

void ClaimableRewardUI::ShowCardReward(const std::string& cardID) {
  _grantCard = true;
  _rewardID = cardID;
  ReleaseCard();
  if (!GameData::instance || !rewardParent) return;
  Card* made = GameData::instance->CreateCard(cardID);
  if (!made) return;
  made->gameObject().SetParent(rewardParent.Get(), false);
  made->gameObject().SetLocalPosition({0, 0});
  made->gameObject().SetActive(true);
  made->RefreshUI(nullptr);
  if (CardEffects* effects = made->GetComponent<CardEffects>()) effects->RemoveScienceStat();
  card = made;
}

void ClaimableRewardUI::GrantCurrentReward(Ref<Dialog> currentSavingDialog, const std::string& coinMetricSC,
                                           const std::string& coinMetricSSC, const std::string& rivalCardMetricCat,
                                           const std::string& rivalCardScienceMetricSC,
                                           const std::string& cardMetricCat, const std::string& cardScienceMetricSC,
                                           std::function<void()> onComplete) {
  Ref<Dialog> saving = currentSavingDialog;
  if (!saving && DialogManager::instance) saving = DialogManager::instance->ShowSavingDialog(false, false);
  GameSparksManager* backend = GameSparksManager::instance;
  Ref<ClaimableRewardUI> self(this);
  auto finish = [saving, onComplete] {
    CloseDialog(saving);
    if (onComplete) onComplete();
  };
  if (!backend || (!_grantCoins && !_grantRivalCards && !_grantCard)) return finish();
  if (_grantCoins) {
    backend->AddCoins(_amount, coinMetricSC, coinMetricSSC, [self, finish](bool success) {
      if (success && self) {
        self->PlayCelebrationEffects();
        if (Stat* coins = self->gold.Get()) coins->Pop(nullptr);
      }
      finish();
    });
  } else if (_grantRivalCards) {
    GrantRivalCards(saving, rivalCardMetricCat, rivalCardScienceMetricSC, std::move(onComplete));
  } else {
    GrantCard(saving, cardMetricCat, cardScienceMetricSC, std::move(onComplete));
  }
}

void ClaimableRewardUI::GrantRivalCards(Ref<Dialog> saving, const std::string& metricCat,
                                        const std::string& scienceMetricSC, std::function<void()> onComplete) {
  GameSparksManager& backend = *GameSparksManager::instance;
  User& profile = MainMenuManager::instance->user;
  const std::string rivalID = _rewardID;
  const int amount = _amount;
  Ref<ClaimableRewardUI> self(this);
  const User::RivalData& held = profile.GetRivalData(rivalID);
  const int maxXP = MetagameManager::maxRivalXP();
  if (held.xp < maxXP) {
    // The profile changes with the backend's answer; copies beyond the top become excess.
    User::RivalData record = held.GetCopy();
    const int newXP = std::min(held.xp + amount, maxXP);
    record.excessXP += held.xp + amount - newXP;
    record.addedXP = newXP - held.xp;
    record.xp = newXP;
    backend.SetRivalData(rivalID, record, 0, [self, saving, metricCat, rivalID, amount, newXP, onComplete](bool success) {
      CloseDialog(saving);
      Metric(metricCat, amount, rivalID);
      if (success) {
        if (self) self->PlayCelebrationEffects();
        if (MetagameManager::instance) MetagameManager::instance->ShowRivalLevelUpIfNecessary(rivalID, newXP);
      }
      if (onComplete) onComplete();
    }, false, false);
    return;
  }
  const Rival* rival = GameData::instance ? GameData::instance->GetRivalByID(rivalID) : nullptr;
  const int science = rival ? ScienceGain(rival->rarity) : 0;
  backend.AddScience(science, scienceMetricSC, rivalID, [self, saving, onComplete](bool success) {
    CloseDialog(saving);
    if (success && self) {
      self->PlayCelebrationEffects();
      if (RivalCard* first = self->rivalCard1.Get()) PopScienceStat(&first->gameObject());
    }
    if (onComplete) onComplete();
  });
}

void ClaimableRewardUI::GrantCard(Ref<Dialog> saving, const std::string& metricCat, const std::string& scienceMetricSC,
                                  std::function<void()> onComplete) {
  GameSparksManager& backend = *GameSparksManager::instance;
  const User& profile = MainMenuManager::instance->user;
  const std::string cardID = _rewardID;
  Ref<ClaimableRewardUI> self(this);
  const std::vector<std::string>& unlocked = profile.unlockedCards();
  if (std::find(unlocked.begin(), unlocked.end(), cardID) == unlocked.end()) {
    backend.CraftCard(0, cardID, [self, saving, metricCat, cardID, onComplete](bool success) {
      CloseDialog(saving);
      if (MainMenuManager::instance)
        Metric(metricCat, static_cast<int>(MainMenuManager::instance->user.unlockedCards().size()), cardID);
      if (success && self) self->PlayCelebrationEffects();
      if (onComplete) onComplete();
    });
    return;
  }
  const Card* shown = card.Get();
  const int science = shown ? ScienceGain(shown->rarity) : 0;
  backend.AddScience(science, scienceMetricSC, cardID, [self, saving, onComplete](bool success) {
    CloseDialog(saving);
    if (success && self) {
      self->PlayCelebrationEffects();
      if (Card* reward = self->card.Get()) PopScienceStat(&reward->gameObject());
    }
    if (onComplete) onComplete();
  });
}

void ClaimableRewardUI::PlayCelebrationEffects() {
  if (!celebrationTemplate.empty() && rewardParent) {
    SceneObject* made = runtime().Instantiate(celebrationTemplate, rewardParent.Get());
    if (ParticleEffect* effect = made ? made->GetComponent<ParticleEffect>() : nullptr) {
      effect->Play();
      Ref<SceneObject> object(made);
      Invoke(effect->duration * 2, [object] {
        if (SceneObject* gone = object.Get()) gone->runtime().Destroy(gone);
      });
    }
  }
  if (AudioManager::instance) AudioManager::instance->PlayEffect(AudioManager::instance->clipPoints);
}

}  // namespace korvath
