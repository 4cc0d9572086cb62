/*
 * Presents a quest or level reward and has the caller's claim pay it. Reset builds the coin stat
 * and the pile of rival cards once, hides them and clears the grant flags; a Show call then sets
 * the flag and amount of its kind and reveals the matching widget. Show calls leave the other
 * kinds alone, so Reset belongs before each of them. GrantCurrentReward runs the claim only when a
 * flag is set, and the answer drives the metrics, the celebration and the final callback.
 */
#include "shell/ClaimableRewardUI.h"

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

// The science-cost icon a card shows, when it has one, pops without changing layer.
void PopScienceStat(SceneObject* object) {
  // A missing object, component or stat turns into null here and ends at the return below, so
  // rewards without a science icon need no check by the caller.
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
  // The coin stat doubles as the mark that the widgets exist: the two cards are made in the same
  // pass, and later resets reuse all three.
  if (parent && !gold) {
    gold = Stat::AddStat(parent, 0, "COINS", std::nullopt, "", StatSize::SIZE_EXTRALARGE);
    if (Stat* coins = gold.Get()) {
      coins->gameObject().SetLocalPosition({0, 10});
      coins->noMoveLayerWhenPop = true;
    }
    // The second card sits behind the first: a pile of two.
    for (auto [slot, at] : std::array<std::pair<Ref<RivalCard>*, Vec2>, 2>{{{&rivalCard2, {-10, 10}}, {&rivalCard1, {0, 0}}}}) {
      SceneObject* made = runtime().Instantiate(rivalCardTemplate, parent);
      // A card that can't be made leaves its slot empty, which is why the later uses of both cards
      // check for null.
      if (!made) continue;
      made->SetLocalPosition(at);
      *slot = made->GetComponent<RivalCard>();
    }
  }
  Show(rivalCard1 ? &rivalCard1->gameObject() : nullptr, false);
  Show(rivalCard2 ? &rivalCard2->gameObject() : nullptr, false);
  Show(gold ? &gold->gameObject() : nullptr, false);
  // Unlike the widgets above, which are hidden and kept, the card goes back to its pool.
  ReleaseCard();
  _grantCoins = _grantRivalCards = _grantCard = false;
  _amount = 0;
}

// Clearing the reference makes a second call harmless and keeps a card from being released twice.
void ClaimableRewardUI::ReleaseCard() {
  if (Card* shown = card.Get()) shown->Release();
  card = nullptr;
}

void ClaimableRewardUI::ShowCoinReward(int amount) {
  // Flag and amount are recorded before the widget is checked, so the reward can be granted even
  // when there is no coin stat to show it.
  _amount = amount;
  _grantCoins = true;
  Stat* coins = gold.Get();
  if (!coins) return;
  // The stat's own setting is put back after Set, so the amount appears without an automatic pop
  // and the pop is left to Celebrate.
  const bool noAutoPop = coins->noAutoPop;
  coins->noAutoPop = true;
  coins->Set(nullptr, amount);
  coins->noAutoPop = noAutoPop;
  coins->tooltipOverride = "Reward: Coins";
  coins->gameObject().SetActive(true);
}

// An amount of 1 shows the first card alone and 2 shows the pile; another amount, such as 3, also
// shows one card, though the metric still logs 3 copies.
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

// The amount isn't touched here: the card metric logs the size of the unlocked collection instead.
void ClaimableRewardUI::ShowCardReward(const std::string& cardID) {
  _grantCard = true;
  _rewardID = cardID;
  // A card from an earlier call has to go back before the reference is overwritten, or nothing
  // would be left to release it by.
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

void ClaimableRewardUI::GrantCurrentReward(Ref<Dialog> currentSavingDialog, Claim claim,
                                           const std::string& rivalCardMetricCat, const std::string& cardMetricCat,
                                           std::function<void(bool booked)> onComplete) {
  Ref<Dialog> saving = currentSavingDialog;
  // A saving dialog handed in by the caller is reused; otherwise one is opened here, and either
  // way this method closes it.
  if (!saving && DialogManager::instance) saving = DialogManager::instance->ShowSavingDialog(false, false);
  // Without a claim or a shown reward nothing is paid, but the caller still gets its callback,
  // with false.
  if (!claim || (!_grantCoins && !_grantRivalCards && !_grantCard)) {
    CloseDialog(saving);
    if (onComplete) onComplete(false);
    return;
  }
  // The answer may come after this component is gone. The reference guards the celebration, while
  // the dialog, metrics and callback work from captured copies.
  Ref<ClaimableRewardUI> self(this);
  // Taken now because a Reset or another Show call could change the amount before the claim
  // answers.
  const int copies = _amount;
  claim([self, saving, rivalCardMetricCat, cardMetricCat, copies, onComplete](bool success,
                                                                              const User::GrantedReward& granted) {
    CloseDialog(saving);
    if (success) {
      // The metrics follow what was granted, not the flags set by the Show calls.
      if (!granted.rivalID.empty()) Metric(rivalCardMetricCat, copies, granted.rivalID);
      if (!granted.cardID.empty() && MainMenuManager::instance)
        Metric(cardMetricCat, static_cast<int>(MainMenuManager::instance->user.unlockedCards().size()), granted.cardID);
      if (self) self->Celebrate(granted);
      if (granted.addedXP > 0 && MetagameManager::instance && MainMenuManager::instance)
        MetagameManager::instance->ShowRivalLevelUpIfNecessary(granted.rivalID,
                                                               MainMenuManager::instance->user.GetRivalXP(granted.rivalID));
    }
    // Runs last and on failure too, after the saving dialog was closed and any celebration
    // started.
    if (onComplete) onComplete(success);
  });
}

// The coins pop, or the science a card or copies beyond the rival's top turned into.
void ClaimableRewardUI::Celebrate(const User::GrantedReward& granted) {
  PlayCelebrationEffects();
  if (granted.coins > 0) {
    if (Stat* coins = gold.Get()) coins->Pop(nullptr);
  }
  if (granted.science > 0) {
    // A grant with a rival id pops on the first rival card, one without it on the pooled card.
    SceneObject* shown = !granted.rivalID.empty() ? (rivalCard1 ? &rivalCard1->gameObject() : nullptr)
                                                  : (card ? &card->gameObject() : nullptr);
    PopScienceStat(shown);
  }
}

void ClaimableRewardUI::PlayCelebrationEffects() {
  if (!celebrationTemplate.empty() && rewardParent) {
    SceneObject* made = runtime().Instantiate(celebrationTemplate, rewardParent.Get());
    if (ParticleEffect* effect = made ? made->GetComponent<ParticleEffect>() : nullptr) {
      effect->Play();
      Ref<SceneObject> object(made);
      // The effect object is removed after twice its duration, so a duration of 1.5 gives a delay
      // of 3. It is held by reference because its parent may have been destroyed by then.
      Invoke(effect->duration * 2, [object] {
        if (SceneObject* gone = object.Get()) gone->runtime().Destroy(gone);
      });
    }
  }
  if (AudioManager::instance) AudioManager::instance->PlayEffect(AudioManager::instance->clipPoints);
}

}  // namespace korvath
