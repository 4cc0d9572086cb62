// A player's side of WAR (damage values placed by sacrificing armor, then dealt) and of CONQUER
// (the attacker stats that the chests spend).
#include <algorithm>

#include "cards/Card.h"
#include "cards/Counter.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "engine/GameRandom.h"
#include "engine/LogError.h"
#include "engine/MatchTutorial.h"
#include "engine/NetworkPlayer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "presentation/CardEffects.h"
#include "presentation/FloatingText.h"
#include "presentation/FlyingIconManager.h"

namespace korvath {
namespace {

constexpr float kDamageSpacing = 40;  // damage stats in rows of four
constexpr int kDamageColumns = 4;
constexpr float kPulseScale = 1.5f;
constexpr float kPulseSeconds = 0.5f;
constexpr float kAttackerSpacing = 0.6f;  // of a card stat's width

// One helper makes both kinds of damage widget: those that sit in the damage area, given damagePos
// as parent, and the loose icons that fly there, given no parent.
Stat* AddDamageStat(SceneObject* parent, int value) {
  return Stat::AddStat(parent, value, "ATTACK", std::nullopt, "", StatSize::SIZE_FLYING);
}

// A card without the wanted stat widget still gives a usable point, namely the card's own
// position.
Vec2 PositionOf(const Ref<Stat>& stat, const Card& fallback) {
  return stat ? stat->gameObject().position() : fallback.gameObject().position();
}

// Matches by identity of the card object, so two copies of the same card count as different
// entries.
bool Contains(const std::vector<Ref<Card>>& cards, const Card* card) {
  return std::find(cards.begin(), cards.end(), card) != cards.end();
}

}  // namespace

// ---- Set-up ----

void Player::StartCombat(PendingAction* invoker, const std::vector<Card*>& opposingCards) {
  // The steps below run later than this call, so the player and the opposing cards are held
  // through Ref and tested again when each step runs.
  Ref<Player> self(this);
  std::vector<Ref<Card>> opposing(opposingCards.begin(), opposingCards.end());
  AnimationManager::AddAction(
      [self](PendingAction* step) {
        if (self) self->AnimateFaceSmallToLarge(step);
      },
      invoker);
  // Queued after the face animation. Cards that have gone by the time this step runs are dropped
  // here, so SetupDamages receives no null entries.
  AnimationManager::AddAction(
      [self, opposing](PendingAction* step) {
        if (!self) return;
        std::vector<Card*> cards;
        for (const Ref<Card>& card : opposing)
          if (card) cards.push_back(card.Get());
        self->SetupDamages(step, true, cards);
      },
      invoker);
  RefreshUI();
}

// Builds the row of damage widgets from damageValues. With initialSetup the values are first
// collected from the opposing cards, and icons fly in from those cards. Without it, as ResetCombat
// calls it, damageValues must already be restored and damageStats emptied, because this path
// appends widgets without clearing the list.
void Player::SetupDamages(PendingAction* invoker, bool initialSetup, const std::vector<Card*>& opposingCards) {
  std::vector<Card*> sources;
  if (initialSetup) {
    originalDamageValues.clear();
    for (Card* card : opposingCards) {
      // Discarded cards and cards with no attack bring no value, so every collected value is at
      // least 1 and cannot be confused with the -1 that GetCurrentDamageValue returns for "none
      // left".
      if (card->discardedPreResolution || card->GetCurrentAttack() < 1) continue;
      originalDamageValues.push_back(card->GetCurrentAttack());
      sources.push_back(card);
    }
    // Largest first, which is also the order in which the values must be assigned. The sorted list
    // is kept as originalDamageValues, since splits later change damageValues and both resets need
    // the unsplit state.
    std::sort(originalDamageValues.begin(), originalDamageValues.end(), std::greater<>());
    damageValues = originalDamageValues;
    damageStats.clear();
  }
  // damageIndex points at the value waiting for a card. damageValues and damageStats run in
  // parallel, so this one index serves both.
  damageIndex = 0;

  // Each value shown by a stat; one that came from an opposing card waits for its flight.
  std::vector<Card*> statSources;
  for (int value : damageValues) {
    Stat* stat = AddDamageStat(damagePos.Get(), value);
    damageStats.emplace_back(stat);
    // Sorting separated the values from their cards, so each value looks for a card with that
    // attack. Attacks 3, 5, 3 give the values 5, 3, 3; erasing a matched card below makes the
    // second 3 find the other card instead of the same one twice.
    auto source = std::find_if(sources.begin(), sources.end(),
                               [value](Card* card) { return card->GetCurrentAttack() == value; });
    // Outside the initial setup sources is empty, so every widget takes this branch and stays
    // visible from the start.
    if (source == sources.end()) {
      statSources.push_back(nullptr);
      continue;
    }
    stat->gameObject().SetActive(false);
    statSources.push_back(*source);
    sources.erase(source);
  }
  // Positions must be set before the flights are created, because each flight reads its target
  // widget's position as its end point.
  LayoutDamages();

  if (initialSetup) {
    int flown = 0;
    for (size_t i = 0; i < damageStats.size(); ++i) {
      Card* source = statSources[i];
      // Only widgets with a source fly. The flown counter rises only for them, so the staggered
      // delays have no gaps.
      if (!source) continue;
      Ref<Stat> stat = damageStats[i];
      Stat* icon = AddDamageStat(nullptr, stat->amount());
      FlyingIconManager::FlyIcon(invoker, icon, PositionOf(source->attStat, *source), stat->gameObject().position(),
                                 AnimationManager::OVERLAP_DELAY() * static_cast<float>(flown++),
                                 AnimationManager::MOVE_DURATION(), nullptr);
      // The hidden widget appears only after the flights queued before this step, so it takes the
      // place of the arriving icon.
      AnimationManager::AddAction(
          [stat](PendingAction*) {
            if (stat) stat->gameObject().SetActive(true);
          },
          invoker);
    }
  }
  HighlightCurrentDamageStat();
  // Assignments of an earlier combat or attempt are wiped from the player's own cards, so their
  // full durability counts again.
  for (Card* card : district ? district->GetCards() : std::vector<Card*>{}) {
    card->pendingDamage = 0;
    card->pendingDamageInstances = 0;
    card->RefreshUI(nullptr);
    card->RefreshDurabilityIconForCombat();
  }
}

void Player::LayoutDamages() {
  // Index 0 lands at (-40, 40), index 3 at (80, 40), and index 5 starts from the second row at (0,
  // 0). Empty entries keep their place in the grid.
  for (size_t i = 0; i < damageStats.size(); ++i) {
    if (!damageStats[i]) continue;
    int index = static_cast<int>(i);
    damageStats[i]->gameObject().SetLocalPosition(
        {static_cast<float>(index % kDamageColumns - 1) * kDamageSpacing,
         static_cast<float>(1 - index / kDamageColumns) * kDamageSpacing});
  }
}

void Player::StopDamagePulse() {
  if (!damagePulseTween) return;
  // Rewinding before the kill puts the widget back to its normal scale; a kill alone would leave
  // it at whatever size the pulse had reached.
  damagePulseTween->Rewind(true);
  damagePulseTween->Kill(false);
  damagePulseTween.reset();
}

void Player::HighlightCurrentDamageStat() {
  // The old pulse ends before the new widget is looked up, so after the last value nothing keeps
  // pulsing.
  StopDamagePulse();
  Stat* stat = GetCurrentDamageStat();
  if (!stat || !stat->bgImage) return;
  damagePulseTween = Tweens::Scale(&stat->bgImage->gameObject(), {kPulseScale, kPulseScale}, kPulseSeconds);
  // Loops without end, so damagePulseTween must be kept for StopDamagePulse to finish it.
  damagePulseTween->SetLoops(-1, LoopType::Yoyo);
}

int Player::GetCurrentDamageValue() const {
  // -1 means that no value is waiting. DoneWithCombat and TrySacrificeCard both rely on it.
  return damageIndex >= 0 && damageIndex < static_cast<int>(damageValues.size()) ? damageValues[damageIndex] : -1;
}

Stat* Player::GetCurrentDamageStat() const {
  return damageIndex >= 0 && damageIndex < static_cast<int>(damageStats.size()) ? damageStats[damageIndex].Get()
                                                                                 : nullptr;
}

// ---- Sacrifices ----

void Player::HandleCombatInput(Direction direction) {
  GameEngine& engine = *GameEngine::instance;
  // A refused sacrifice changes nothing and reports nothing; the player then simply falls through
  // to AcceptInput below and may try again.
  TrySacrificeCard(direction, nullptr, false);
  if (DoneWithCombat()) {
    engine.HandlePlayerCombatDone();
    return;
  }
  engine.AcceptInput();
  // The clock may have run out while the input was being handled. Only the device whose local
  // player this is reacts.
  if (engine.GetLocalPlayer() == this && engine.OutOfTime()) engine.OnRanOutOfTime();
}

// Assigns the current damage value to one card and moves on to the next value. The card comes from
// cardOverride or, failing that, from the district slot of the direction. With simulateAI only the
// numbers change: pending damage, damageValues and damageIndex, but no widget, effect or tutorial
// event, so AIResetSacrifices can undo a trial cheaply.
void Player::TrySacrificeCard(Direction direction, Card* cardOverride, bool simulateAI) {
  Card* card = cardOverride;
  if (!card && district) card = district->GetCardForSlot(District::SlotForDirection(direction));
  // The cursor's flash for a refused or accepted sacrifice shows nothing.
  if (!card || card->discardedPreResolution || card->GetCurrentDurability() - card->pendingDamage < 1 ||
      GetCurrentDamageValue() == -1)
    return;

  const int d = GetCurrentDamageValue();
  // An unbreakable card absorbs the whole value, so it never causes a split. Other cards absorb
  // what is left after the damage already pending on them, which the check above guarantees to be
  // at least 1.
  const int absorb = card->unbreakable ? d : card->GetCurrentDurability() - card->pendingDamage;
  card->pendingDamage += d;
  card->pendingDamageInstances += 1;
  if (!simulateAI) card->RefreshUI(nullptr);  // a trial shows nothing

  Stat* current = nullptr;
  if (!simulateAI) {
    current = GetCurrentDamageStat();
    if (!current) {
      LogError::Log("null damage stat", false);
      ++damageIndex;
      return;
    }
    // AnimateDamage later reads this target to know where the widget flies and which card is
    // damaged.
    current->SetDamageTarget(card);
  }

  // The card keeps the larger half when it cannot take at least half of the value.
  const bool split = static_cast<float>(d) * 0.5f > static_cast<float>(absorb);
  // A value of 7 on a card that can absorb 3 splits, since 3.5 > 3: the card gets 4, and 3 is
  // inserted as the next value. A value of 6 on the same card does not split, since 3 > 3 is
  // false. As absorb is at least 1, only values of 3 or more split, so the lower part is never 0.
  if (split) {
    const int lower = d / 2;
    const int upper = d - lower;
    damageValues.insert(damageValues.begin() + damageIndex + 1, lower);
    damageValues[damageIndex] = upper;
    if (simulateAI) {
      ++damageIndex;
      return;
    }
    Stat* rest = AddDamageStat(damagePos.Get(), lower);
    // The new widget goes to the same index as the new value, which keeps damageStats parallel to
    // damageValues.
    damageStats.insert(damageStats.begin() + damageIndex + 1, Ref<Stat>(rest));
    if (damagePos) rest->gameObject().SetSiblingIndex(damageIndex + 1);
    if (current->counter) current->counter->Set(upper);
    LayoutDamages();
    FloatingText::Show(rest->gameObject().position(), "Split!", ColorEnum::White);
  }
  ++damageIndex;
  if (simulateAI) return;

  HighlightCurrentDamageStat();
  RefreshUI();
  GameEngine* engine = GameEngine::instance;
  // What follows is feedback for the person at this device; the assignment itself is already
  // complete.
  if (!engine || !engine->IsLocalPlayerOrLocalFriend(this)) return;
  if (CardEffects* effects = card->GetComponent<CardEffects>()) effects->GlowBurst(false);
  MatchTutorial::Fire(TutorialTrigger::DAMAGE_ASSIGNED);
  if (split)
    MatchTutorial::Fire(TutorialTrigger::DAMAGE_SPLIT);
  else if (GetCurrentDamageStat())
    MatchTutorial::Fire(TutorialTrigger::DAMAGE_TO_ASSIGN);
  for (Card* own : district ? district->GetCards() : std::vector<Card*>{}) own->RefreshDurabilityIconForCombat();
}

// The assignment ends when the values run out or when no card can take any more, whichever comes
// first.
bool Player::DoneWithCombat() const { return GetCurrentDamageValue() == -1 || EnoughCardsSacrificed(); }

// Asked after every trial sacrifice of the computer's search, so it walks the slots in place.
bool Player::EnoughCardsSacrificed() const {
  if (!district) return true;
  const SceneObject& slots = district->gameObject();
  for (int i = 0; i < slots.ChildCount(); ++i) {
    const Card* card = slots.GetChild(i)->GetComponent<Card>();
    if (card && !card->discardedPreResolution && card->GetCurrentDurability() - card->pendingDamage >= 1) return false;
  }
  return true;
}

void Player::ResetCombat() {
  // Takes back all assignments at the person's request. The old widgets are removed and the
  // unsplit values restored before SetupDamages builds a fresh row, this time without flights.
  cardsSacrificed.clear();
  for (Card* card : district ? district->GetCards() : std::vector<Card*>{}) {
    card->pendingDamage = 0;
    card->pendingDamageInstances = 0;
    card->RefreshUI(nullptr);
  }
  for (const Ref<Stat>& stat : damageStats) RemoveStat(stat.Get());
  damageValues = originalDamageValues;
  damageStats.clear();
  SetupDamages(nullptr, false, {});
  RefreshUI();
  if (GameEngine::instance) GameEngine::instance->AcceptInput();
}

// Counterpart of ResetCombat for the computer's search. Trials never touch damageStats, so
// restoring the numbers is enough and no widget is rebuilt.
void Player::AIResetSacrifices() {
  cardsSacrificed.clear();
  for (Card* card : district ? district->GetCards() : std::vector<Card*>{}) {
    card->pendingDamage = 0;
    card->pendingDamageInstances = 0;
  }
  damageValues = originalDamageValues;
  damageIndex = 0;
}

void Player::SacrificeRandomCards() {
  std::vector<Card*> candidates;
  for (Card* card : district ? district->GetCards() : std::vector<Card*>{})
    if (!Contains(cardsSacrificed, card) && card->GetCurrentDurability() >= 1 && !card->discardedPreResolution)
      candidates.push_back(card);
  if (candidates.empty()) return;
  // A draw of this device alone: only the resulting input travels.
  Card* pick = candidates[GameRandom::Range(0, static_cast<int>(candidates.size()), false)];
  // The pick is not applied here. It is sent as a swipe in the card's direction, the same form a
  // person's choice takes.
  if (networkPlayer)
    networkPlayer->SendData(NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_SWIPE,
                                                                district->GetDirectionForCombatCard(pick), 0),
                            false);
}

// ---- Dealing the damage ----

void Player::StopCombat(PendingAction* invoker) {
  // The choice is completed at once, while the damage itself waits for its step.
  AutoSacrificeCards();
  Ref<Player> self(this);
  AnimationManager::AddAction(
      [self](PendingAction* step) {
        if (self) self->AnimateDamage(step);
      },
      invoker);
}

void Player::AutoSacrificeCards() {
  std::vector<Card*> candidates;
  for (Card* card : district ? district->GetCards() : std::vector<Card*>{})
    if (card->durability >= 1 && !card->discardedPreResolution && !Contains(cardsSacrificed, card))
      candidates.push_back(card);
  // Fills up at random until the sacrificed durability covers damageToAbsorb, four cards are
  // chosen or no candidate remains. Removing the chosen card from the candidates rules out
  // duplicates.
  while (cardsSacrificed.size() <= 3 && GetDurabilitySacrificed() < damageToAbsorb && !candidates.empty()) {
    int index = GameRandom::Range(0, static_cast<int>(candidates.size()), true);
    cardsSacrificed.emplace_back(candidates[index]);
    candidates.erase(candidates.begin() + index);
  }
}

int Player::GetDurabilitySacrificed() const {
  int sum = 0;
  for (const Ref<Card>& card : cardsSacrificed)
    if (card) sum += card->GetCurrentDurability();
  return sum;
}

void Player::AnimateDamage(PendingAction* invoker) {
  StopDamagePulse();  // the war is decided: no value is waiting for a card any more
  for (const Ref<Stat>& stat : damageStats) {
    AnimationManager::AddAction(
        [stat](PendingAction* step) {
          if (!stat) return;
          Ref<Card> target(stat->damageTarget());
          // A value that was never assigned, or whose card is gone, deals no damage and its widget
          // just disappears.
          if (!target) {
            RemoveStat(stat.Get());
            return;
          }
          // The flight releases the stat, which forgets its target.
          int amount = stat->amount();
          FlyingIconManager::FlyIcon(step, stat.Get(), stat->gameObject().position(), PositionOf(target->durStat, *target),
                                     0, AnimationManager::MOVE_DURATION(), nullptr);
          // Nested under the widget's own step, so the card is damaged after the flight arrives
          // and before the next widget starts.
          AnimationManager::AddAction(
              [target, amount](PendingAction* node) {
                if (target) target->Damage(node, amount, false, true, true);
              },
              step);
        },
        invoker);
  }
  Ref<Player> self(this);
  AnimationManager::AddAction(
      [self](PendingAction*) {
        if (self) self->RefreshUI();
      },
      invoker);
}

void Player::RemoveStat(Stat* stat) {
  if (!stat) return;
  // Detached first, so the widget no longer counts among its parent's children. Its tweens are
  // killed before the release so that none goes on moving a released widget.
  stat->gameObject().SetParent(nullptr, false);
  Tweens::KillTweensOf(stat, false);
  Tweens::KillTweensOf(&stat->gameObject(), false);
  stat->Release();
}

void Player::AdjustDamageToAbsorb(int delta) {
  damageToAbsorb += delta;
  for (const Ref<Stat>& stat : damageStats) {
    if (!stat) continue;
    stat->Add(nullptr, delta);
    stat->RefreshUI();
  }
}

bool Player::AllCardsMustBeSacrificed() const {
  int left = 0;
  // With cards of 2 and 3 durability left, damage of 5 needs them all and 4 does not. Negative
  // durability counts as 0, so it cannot hide what other cards still have.
  for (Card* card : district ? district->GetCards() : std::vector<Card*>{})
    if (card->durability >= 1 && !card->discardedPreResolution) left += std::max(0, card->GetCurrentDurability());
  return damageToAbsorb >= left;
}

// ---- Conquest ----

void Player::StartConquests(PendingAction* invoker, SceneObject* attackersParent) {
  Ref<Player> self(this);
  Ref<SceneObject> parent(attackersParent);
  AnimationManager::AddAction(
      [self, parent](PendingAction* step) {
        if (!self) return;
        // The district is read when the step runs, so changes made by earlier steps are included.
        std::vector<Card*> cards = self->district ? self->district->GetCards() : std::vector<Card*>{};
        // Weakest first, with equal attacks staying in district order. The position in this order
        // decides both the place in the row and the delay of the flight.
        std::stable_sort(cards.begin(), cards.end(),
                         [](Card* x, Card* y) { return x->GetCurrentAttack() < y->GetCurrentAttack(); });
        self->conquestAttackers.clear();
        const float statWidth = Stat::statSizes.at(StatSize::SIZE_CARD_STAT).size.x;
        // The row starts at the parent's right edge and grows to the left, with neighbours
        // overlapping because the spacing is less than a full width. For a parent 200 wide and
        // stats 50 wide the x values are 100, 70 and 40.
        const float right = parent ? 0.5f * parent->rect().width : 0;
        int k = 0;
        for (Card* card : cards) {
          int attack = card->GetCurrentAttack();
          // k is not raised for skipped cards, so the row has no holes.
          if (card->discardedPreResolution || attack < 1) continue;
          Stat* attacker = Stat::AddStat(parent.Get(), attack, "ATTACK", std::nullopt, "", StatSize::SIZE_CARD_STAT);
          attacker->gameObject().SetLocalPosition({right - kAttackerSpacing * static_cast<float>(k) * statWidth, 0});
          // As in SetupDamages, the resting widget stays hidden until its flying copy has landed.
          attacker->gameObject().SetActive(false);
          Stat* icon = Stat::AddStat(nullptr, attack, "ATTACK", std::nullopt, "", StatSize::SIZE_CARD_STAT);
          FlyingIconManager::FlyIcon(step, icon, PositionOf(card->attStat, *card), attacker->gameObject().position(),
                                     AnimationManager::OVERLAP_DELAY() * static_cast<float>(k),
                                     AnimationManager::MOVE_DURATION(), nullptr);
          Ref<Stat> shown(attacker);
          AnimationManager::AddAction(
              [shown](PendingAction*) {
                if (shown) shown->gameObject().SetActive(true);
              },
              step);
          self->conquestAttackers.push_back(shown);
          ++k;
        }
      },
      invoker);
}

void Player::StopConquests() {
  // The widgets are released here; emptying the list alone would leave them on screen.
  for (const Ref<Stat>& stat : conquestAttackers) RemoveStat(stat.Get());
  conquestAttackers = {};
}

}  // namespace korvath
