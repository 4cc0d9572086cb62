// A card's life in a match: blocked and removed abilities, knock-out and revival, damage,
// replacement by another card, waste and ruins, and the restoration between rounds.
#include <cmath>

#include "abilities/Ability.h"
#include "cards/Card.h"
#include "cards/DeckManager.h"
#include "cards/GameData.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "engine/MatchComputers.h"
#include "engine/MatchEmotes.h"
#include "engine/MatchMetrics.h"
#include "engine/MatchTutorial.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "presentation/CardEffects.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/SpriteReferences.h"

namespace korvath {
namespace {

// Changes a card's state during a match, mostly in two parts: flags and numbers change at once,
// while triggers and their consequences are queued as steps under the invoker. Damage can lead to
// DiscardPreResolution, and TurnToWasteOrRuins leads to ReplaceWithNew or Ruin, which itself
// knocks the card out and revives it. The steps hold the card by Ref and check it again when they
// run, since it may be gone by then. Their order matters: UNDO_ALL has to be queued while the
// abilities still exist, before the step that removes them.
constexpr int kKnockedOutDamage = 100;
constexpr int kBiggerHit = 4;  // a hit above this plays the bigger damage sound

// The disguised game's computer (below) sobs over its own card lost outside the war and gloats
// over the player's.
void ComputerReacts(const Card& card, float minOwnDelay, float maxOwnDelay) {
  GameEngine* engine = GameEngine::instance;
  if (!engine || engine->state == StateEnum::STATE_COMBAT) return;
  Player* owner = card.GetCurrentPlayer();
  // Reacts only if the player at location 1 is a computer; in other matches the call does nothing.
  Player* computer = engine->GetPlayerByLocation(1);
  if (!owner || !computer || !computer->GetComponent<ComputerPlayer>()) return;
  if (owner == computer) MatchEmotes::AskComputer(EmoteEvent::NEGATIVE, minOwnDelay, maxOwnDelay);
  else if (!owner->GetComponent<ComputerPlayer>()) MatchEmotes::AskComputer(EmoteEvent::POSITIVE);
}

AudioClipPtr Clip(AudioClipPtr AudioManager::*clip) {
  // Gives a null clip when there is no AudioManager.
  return AudioManager::instance ? AudioManager::instance->*clip : nullptr;
}

void Shake(Card& card, AudioClipPtr AudioManager::*clip) {
  // The clip is handed to the shake, so a card without CardEffects gets neither movement nor sound
  // from here.
  if (CardEffects* effects = card.GetComponent<CardEffects>()) effects->Shake(Clip(clip));
}

// Queues a step that fires the trigger with the card as triggering card.
void QueueTrigger(PendingAction* invoker, const Ref<Card>& card, AbilityTrigger trigger) {
  AnimationManager::AddAction(
      [card, trigger](PendingAction* step) {
        // Card and engine are looked up again when the step runs, as either may have gone since it
        // was queued.
        if (card && GameEngine::instance) GameEngine::instance->TriggerAllCardAbilities(step, trigger, card.Get(), nullptr);
      },
      invoker);
}

Vec2 PositionOf(const Ref<Stat>& stat, const Card& fallback) {
  return stat ? stat->gameObject().position() : fallback.gameObject().position();
}

// The first card with the id in the list, taken out of it.
Card* TakeCard(std::vector<Ref<Card>>& cards, const std::string& cardID) {
  for (auto it = cards.begin(); it != cards.end(); ++it) {
    if (*it && (*it)->cardID == cardID) {
      // Read before the erase, which makes the iterator invalid.
      Card* card = it->Get();
      cards.erase(it);
      return card;
    }
  }
  return nullptr;
}

}  // namespace

// ---- Abilities ----

void Card::BlockAbilities(PendingAction* invoker) {
  // A repeated block must not queue UNDO_ALL twice, and a card without abilities has nothing to
  // block.
  if (abilitiesBlockedForRound || abilities.empty()) return;
  abilitiesBlockedForRound = true;
  ToggleBlockedStat(true);
  RefreshAbilityVisibility();
  // Takes back what the abilities have already done this round, whereas the flag set above marks
  // them as blocked from now on.
  QueueTrigger(invoker, Ref<Card>(this), AbilityTrigger::UNDO_ALL);
  if (GameEngine::isFakeMPGame) {
    Ref<Card> self(this);
    AnimationManager::AddAction(
        [self](PendingAction*) {
          if (self) ComputerReacts(*self, 1, 2);
        },
        invoker);
  }
}

void Card::UnblockAbilities() {
  abilitiesBlockedForRound = false;
  ToggleBlockedStat(false);
  RefreshAbilityVisibility();
}

void Card::RemoveAbilities(PendingAction* invoker, bool blockFirst) {
  // Blocking queues UNDO_ALL ahead of the removal step below, so the abilities still exist when
  // their effects are undone. Pass false when that undo is already queued, as Ruin does.
  if (blockFirst) BlockAbilities(invoker);
  Ref<Card> self(this);
  AnimationManager::AddAction(
      [self](PendingAction* step) {
        if (!self) return;
        self->shortSpecial.clear();
        self->longSpecial.clear();
        self->DoRemoveAbilitiesAndSpecialStats();
        // Once the abilities are gone the block has nothing left to cover, so flag and marker go
        // too.
        self->abilitiesBlockedForRound = false;
        self->ToggleBlockedStat(false);
        self->RefreshUI(step);
      },
      invoker);
}

void Card::ToggleBlockedStat(bool show) {
  if (!show) {
    if (blockedStat) blockedStat->Release();
    blockedStat.Reset();
    return;
  }
  // Keeps it to one marker however often the block is shown.
  if (blockedStat) return;
  Stat* marker = Stat::AddStat(&gameObject(), std::nullopt, "BLOCK", std::nullopt, "", StatSize::SIZE_FLYING);
  if (specialText) marker->gameObject().SetPosition(specialText->gameObject().position());
  blockedStat = marker;
}

void Card::RefreshAbilityVisibility() {
  if (!GameEngine::instance || destroyed || !HasParentObject()) return;
  bool inCollectionView = inCardsView() || inRivalsView() || inLoadout();
  // In the collection views only a block greys the abilities. In a match a card whose abilities
  // are spent is greyed as well, and so is one without abilities, since AbilitiesAreDoneThisRound
  // is then true.
  SetAbilityDisabled(abilitiesBlockedForRound || (!inCollectionView && AbilitiesAreDoneThisRound(false)));
}

bool Card::HasBlockAbility() const {
  for (const Ref<Ability>& ability : abilities)
    if (ability && ability->IsBlockAbility()) return true;
  return false;
}

void Card::ResetAbilityTracking() {
  bool rightBeforeFinalRound = GameEngine::instance && GameEngine::instance->cityFull;
  // Loops over a copy, so a change to the card's ability list during a reset cannot invalidate the
  // loop.
  for (const Ref<Ability>& ability : std::vector<Ref<Ability>>(abilities)) {
    if (!ability || ability->sequence.isToggle) continue;
    ability->ResetTracking(rightBeforeFinalRound);
    ability->RollRandomChance();  // the round's roll, at a point both devices pass alike
  }
  RefreshAbilityVisibility();  // with the rolls made
}

bool Card::AbilitiesAreDoneThisRound(bool undoableMeansNotDoneYet) const {
  // One ability that can still act is enough for false. With undoableMeansNotDoneYet an undoable
  // ability also counts as not done, even when it cannot trigger again.
  for (const Ref<Ability>& ability : abilities)
    if (ability && ((ability->undoable && undoableMeansNotDoneYet) || ability->CanStillTriggerThisRound())) return false;
  return true;
}

void Card::BeforeTriggeringAbilities() {
  savedAbilityValue = 0;
  // Shuffles only the abilities marked randomOrder among their own places. With A, B, C, D where B
  // and D are marked, positions are 1 and 3, so the result is either A, B, C, D or A, D, C, B.
  std::vector<size_t> positions;
  std::vector<Ref<Ability>> shuffled;
  for (size_t i = 0; i < abilities.size(); ++i) {
    if (abilities[i] && abilities[i]->sequence.randomOrder) {
      positions.push_back(i);
      shuffled.push_back(abilities[i]);
    }
  }
  GameEngine::Shuffle(shuffled, true);
  for (size_t i = 0; i < positions.size(); ++i) abilities[positions[i]] = shuffled[i];
}

// ---- Knock-out and revival ----

void Card::DiscardPreResolution(PendingAction* invoker, bool trigger, const std::string& metricToFire) {
  // A card is knocked out once: without this guard a second call would pay points and fire
  // triggers again.
  if (discardedPreResolution) return;
  GameEngine* engine = GameEngine::instance;
  Player* knockedOutBy = engine ? engine->GetOtherPlayer(GetCurrentPlayer()) : nullptr;
  // An empty metricToFire also skips the knock-out count in the engine's stats, not only the
  // metric.
  if (!metricToFire.empty()) {
    if (Player* owner = GetCurrentPlayer()) MatchMetrics::Game(owner->userID(), metricToFire, 0, this);
    if (engine) engine->stats.AddStat(GameStats::STAT_KNOCK_OUT, knockedOutBy, 1);
  }
  // Has to be asked before damage is set to 100 below. A card brought to 0 by Damage does not
  // shake again here, because Damage queued its own shake.
  if (GetCurrentDurability() > 0) Shake(*this, &AudioManager::clipDamageDeath);
  damage = kKnockedOutDamage;
  discardedPreResolution = true;
  RefreshUI(invoker);

  if (engine && engine->vpPerKnockout > 0 && knockedOutBy) {
    // Rounded down to whole points: 1.5 per knock-out gives 1. Neither trigger nor metricToFire
    // affects this award.
    int amount = static_cast<int>(std::floor(engine->vpPerKnockout));
    Stat* icon = Stat::AddStat(nullptr, amount, "VP", std::nullopt, "", StatSize::SIZE_SCORING_VP);
    FlyingIconManager::FlyIcon(invoker, icon, gameObject().position(), PositionOf(knockedOutBy->vp, *this), 0,
                               AnimationManager::MOVE_DURATION(), nullptr);
    engine->stats.AddStat(GameStats::STAT_OTHER_VP, knockedOutBy, amount);
    Ref<Player> recipient(knockedOutBy);
    // The points are queued behind the flying icon, not added at once; the statistic above is
    // already counted.
    AnimationManager::AddAction(
        [recipient, amount](PendingAction* step) {
          if (recipient && GameEngine::instance) GameEngine::instance->HandleAddVP(step, recipient.Get(), amount);
        },
        invoker);
  }
  MatchTutorial::Fire(TutorialTrigger::CARD_DISABLED);
  if (trigger && metricToFire == "NonCombatCardDisabled") ComputerReacts(*this, 0, 0);

  if (!trigger) return;
  // Stays true while the DISCARD_PRE_RESOLUTION abilities run and is cleared just before
  // POST_DISCARD_PRE_RESOLUTION fires.
  discardPending = true;
  Ref<Card> self(this);
  QueueTrigger(invoker, self, AbilityTrigger::DISCARD_PRE_RESOLUTION);
  AnimationManager::AddAction(
      [self](PendingAction* step) {
        if (!self) return;
        self->discardPending = false;
        if (GameEngine::instance)
          GameEngine::instance->TriggerAllCardAbilities(step, AbilityTrigger::POST_DISCARD_PRE_RESOLUTION, self.Get(),
                                                        nullptr);
      },
      invoker);
}

void Card::UndiscardPreResolution(PendingAction* invoker, bool removeArmor) {
  // Does nothing for a card that is not knocked out, nor for a destroyed one, which must not come
  // back.
  if (!discardedPreResolution || destroyed) return;
  damage = 0;
  discardedPreResolution = false;
  // A revived card starts from its base values: permanent changes are dropped along with temporary
  // ones, unlike in OnRestoration.
  attackChanges.clear();
  durabilityChanges.clear();
  cultureChanges.clear();
  UnblockAbilities();
  ClearBonusStats();
  undraftable = false;
  free = false;
  // Lowers the base armor by one but not below 1: 3 becomes 2, 1 stays 1.
  if (removeArmor && durability > 1) --durability;
  RefreshUI(invoker);
}

// ---- Damage ----

void Card::Damage(PendingAction* invoker, int value, bool noDiscard, bool lastInGroup, bool fromCombat) {
  // Kept because a shield lowers value below, while the sound goes by the full hit: a 5 stopped by
  // a shield still plays the bigger clip.
  const int incoming = value;
  if (shieldedStat && value >= GetCurrentDurability()) {
    // The shield takes the blow: the card keeps 1 armor.
    RemoveBonusStat(invoker, BonusStatType::SHIELD);
    // With a current durability of 3 and a hit of 5, value becomes 2 and one point is left. At
    // durability 1 it becomes 0, so neither the shake nor DAMAGED follows.
    value = GetCurrentDurability() - 1;
  }
  if (Player* owner = GetCurrentPlayer())
    MatchMetrics::Game(owner->userID(),
                         fromCombat ? MatchMetrics::GAME_EVENT_CombatCardDamageReceived
                                    : MatchMetrics::GAME_EVENT_NonCombatCardDamageReceived,
                         std::min(value, GetCurrentDurability()), this);
  // A negative value heals, but damage never drops below 0.
  damage = std::max(0, damage + value);
  Ref<Card> self(this);
  // In a group of hits only the last one shakes the card and fires DAMAGED, so the group triggers
  // those abilities once.
  if (value >= 1 && lastInGroup) {
    AnimationManager::AddAction(
        [self, incoming](PendingAction* step) {
          if (!self) return;
          Shake(*self, incoming > kBiggerHit ? &AudioManager::clipDamageBigger : &AudioManager::clipDamageNormal);
          if (GameEngine::instance)
            GameEngine::instance->TriggerAllCardAbilities(step, AbilityTrigger::DAMAGED, self.Get(), nullptr);
        },
        invoker);
  }
  // Queued after the DAMAGED step and reading the durability only when it runs. With noDiscard the
  // card may sit at 0 armor without being knocked out by this call.
  if (!noDiscard) {
    AnimationManager::AddAction(
        [self, fromCombat](PendingAction* step) {
          if (!self) return;
          if (self->GetCurrentDurability() == 0)
            self->DiscardPreResolution(step, true, fromCombat ? "CombatCardDisabled" : "NonCombatCardDisabled");
          self->RefreshUI(step);
        },
        invoker);
  }
  RefreshUI(invoker);
}

// ---- Replacement, waste and ruins ----

void Card::ReplaceWithNew(PendingAction* invoker, const std::string& newCardID, bool fromDrawDeck,
                          bool fromCityDeck, bool destroyOld) {
  Ref<Card> self(this);
  // A placed card first has its effects undone. An unplaced one that survives is reported to its
  // draw pool as discarded, and a destroyed one is not.
  if (placed()) {
    QueueTrigger(invoker, self, AbilityTrigger::UNDO_ALL);
  } else if (!destroyOld) {
    if (DrawPool* pool = drawPool()) pool->OnDiscardDrawnCard(this, GameEngine::instance && GameEngine::instance->cityFull);
  }
  AnimationManager::AddAction(
      [self, newCardID, fromDrawDeck, fromCityDeck, destroyOld](PendingAction* step) {
        Card* old = self.Get();
        if (!old) return;
        Player* player = old->GetCurrentPlayer();
        if (destroyOld) {
          // The destroyed flag stops later redraws and revivals of the old card, which steps still
          // in the queue may ask for.
          old->type.clear();
          old->destroyed = true;
          for (const Ref<Ability>& ability : old->abilities)
            if (ability) old->runtime().Destroy(ability.Get());
          old->abilities.clear();
        }
        Card* fresh = nullptr;
        // From the city the card comes out of the player's own deck, or failing that the discards,
        // as the existing object. Otherwise a new one is created, and with fromDrawDeck a copy
        // also leaves the deck so that the count stays right.
        if (fromCityDeck) {
          if (player) fresh = TakeCard(player->cityDeck, newCardID);
          if (!fresh && player) fresh = TakeCard(player->cityDiscards, newCardID);
          if (fresh) fresh->gameObject().SetActive(true);
        } else if (GameData::instance) {
          fresh = GameData::instance->CreateCard(newCardID);
          if (fresh && fromDrawDeck && DeckManager::instance) DeckManager::instance->RemoveCard(newCardID);
        }
        // Reached when neither city pile holds the id or no card could be created; the swap is
        // then not carried out.
        if (!fresh) {
          LogError::Log("ReplaceWithNew found no card " + newCardID, true);
          return;
        }
        // The icons may hang in the draw pool's grid, so hiding the old card would not take them
        // along.
        old->DestroyCosts();
        // Marks a card that was created straight into a draw pool slot and came from neither deck.
        fresh->destroyIfDiscardedFromDrawPool = !old->placed() && !fromDrawDeck && !fromCityDeck;

        // The new card takes the old card's place, which leaves the scene.
        SceneObject& oldObject = old->gameObject();
        SceneObject& newObject = fresh->gameObject();
        // Place, slot and scale are read before the old object moves away, because its sibling
        // index belongs to the parent it is about to leave.
        SceneObject* parent = oldObject.parent();
        int slot = oldObject.GetSiblingIndex();
        Vec2 position = oldObject.position();
        Vec2 scale = oldObject.localScale;
        newObject.SetParent(parent, false);
        newObject.SetSiblingIndex(slot);
        newObject.SetPosition(position);
        newObject.localScale = scale;
        // A destroyed card leaves the hierarchy and points to its successor through
        // wasReplacedWith; a surviving one waits, hidden, among the player's offscreen cards.
        if (destroyOld) {
          oldObject.SetParent(nullptr, true);
          old->wasReplacedWith = fresh;
        } else {
          oldObject.SetParent(player ? player->offscreenCards.Get() : nullptr, true);
        }
        oldObject.SetActive(false);

        // Carried over before RefreshUI below, which picks the cost grid and the shade by the
        // placed state.
        fresh->SetPlaced(old->placed());
        fresh->hideCost = old->hideCost;
        fresh->roundsPlaced = old->roundsPlaced;
        fresh->SetPlayer(old->_player.Get());
        fresh->originalOwner = old->originalOwner;
        fresh->undraftable = old->undraftable;
        fresh->free = old->free;
        fresh->turnBought = GameEngine::instance ? GameEngine::instance->turnsTaken : -1;
        fresh->costDiscounted = false;
        fresh->RefreshUI(step);

        Ref<Card> replacement(fresh);
        if (old->placed()) {
          QueueTrigger(step, replacement, AbilityTrigger::PLACE);
          QueueTrigger(step, replacement, AbilityTrigger::EACH_PLACE);
          return;
        }
        // An unplaced card may cost less for this player, so the discounts are worked out again;
        // costDiscounted was cleared above for that reason.
        AnimationManager::AddAction(
            [replacement](PendingAction* node) {
              Player* current = replacement ? replacement->GetCurrentPlayer() : nullptr;
              if (current) current->DiscountCosts(node);
            },
            step);
      },
      invoker);
}

void Card::TurnToWasteOrRuins(PendingAction* invoker, bool animateFromSky, const std::string& newType) {
  if (animateFromSky) {
    // The icon flies whatever happens next; whether a shield stops the change is decided only in
    // the step queued after it.
    Stat* icon = Stat::AddStat(nullptr, std::nullopt, SpriteReferences::GetSpriteKeyForType(newType), std::nullopt, "",
                               StatSize::SIZE_LARGE);
    FlyingIconManager::FlyIcon(invoker, icon, gameObject().position(), PositionOf(typeStat, *this), 0,
                               AnimationManager::MOVE_DURATION(), nullptr);
  }
  Ref<Card> self(this);
  AnimationManager::AddAction(
      [self, newType](PendingAction* step) {
        if (!self) return;
        // The shield of a placed card is used up in place of the change, and the card stays as it
        // is. Off the table a shield does not protect it.
        if (self->placed() && self->shieldedStat)
          self->RemoveBonusStat(step, BonusStatType::SHIELD);
        else if (newType == TYPE_WASTE)
          self->ReplaceWithNew(step, ID_WASTE, false, false, true);
        else if (newType == TYPE_RUINS)
          self->Ruin(step);
      },
      invoker);
}

void Card::Ruin(PendingAction* invoker) {
  gettingRuined = true;
  // Saved before type is overwritten in the next line.
  preRuinedType = type;
  type = TYPE_RUINS;
  // Taken before the knock-out and the later step that sets the base attack and culture anew.
  attackBeforeRuined = GetCurrentAttack();
  cultureBeforeRuined = GetCurrentCulture();
  shortSpecial.clear();
  longSpecial.clear();
  undraftable = free = unbreakable = false;
  ClearBonusStats();
  SetResourceCosts({});
  SetGoldCost(0);
  combosWith.clear();
  worksAgainst.clear();
  auto quietStats = [](Card& card) {
    for (const Ref<Stat>& stat : {card.costStat, card.durStat, card.attStat, card.culStat})
      if (stat) stat->noPop = true;
  };
  quietStats(*this);
  // Guarantees the card is knocked out, whether or not it already was, so that
  // UndiscardPreResolution in the later step passes its guard and clears damage and stat changes.
  // No discard triggers fire and no metric is logged.
  DiscardPreResolution(invoker, false, "");

  Ref<Card> self(this);
  AnimationManager::AddAction(
      [self](PendingAction* step) {
        if (!self) return;
        Shake(*self, &AudioManager::clipDamageDeath);
        if (GameEngine::instance)
          GameEngine::instance->TriggerAllCardAbilities(step, AbilityTrigger::PRE_DESTROYED, self.Get(), nullptr);
      },
      invoker);
  // PRE_DESTROYED and UNDO_ALL are queued while the abilities are still attached; the step after
  // them takes the abilities away.
  QueueTrigger(invoker, self, AbilityTrigger::UNDO_ALL);
  AnimationManager::AddAction(
      [self, quietStats](PendingAction* step) {
        Card* card = self.Get();
        if (!card) return;
        // Needed a second time, because the redraw during the knock-out has switched noPop off
        // again.
        quietStats(*card);
        card->UndiscardPreResolution(step, false);
        // The base values now: culture keeps at most 1 and costs the armor its second point.
        card->durability = card->culture > 0 ? 1 : (card->durability >= 2 ? 2 : 1);
        // Armor 3 and culture 2 end as armor 1, culture 1; armor 3 without culture ends as armor
        // 2, culture 0. Attack is 0 in both cases.
        card->attack = 0;
        card->culture = card->culture > 0 ? 1 : 0;
        card->gettingRuined = false;
        // Passes false because UNDO_ALL has already run, so blocking first would queue it again.
        card->RemoveAbilities(step, false);
        card->RefreshUI(step);
        // Queued behind the removal step, so the card is placed as ruins without its former
        // abilities.
        QueueTrigger(step, self, AbilityTrigger::PLACE);
        QueueTrigger(step, self, AbilityTrigger::EACH_PLACE);
      },
      invoker);
}

// ---- Rounds ----

void Card::OnRestoration(PendingAction* invoker) {
  // Drops the temporary changes and keeps the permanent ones. Damage is not touched here, and
  // neither is a knock-out.
  RemoveStatChanges(attackChanges, false, true);
  RemoveStatChanges(durabilityChanges, false, true);
  RemoveStatChanges(cultureChanges, false, true);
  UnblockAbilities();
  ClearBonusStats();
  RefreshUI(invoker);
}

// Resets the flags that belong to one round's draft and placement. It does not redraw, so the
// change shows at the next RefreshUI.
void Card::OnEndOfRound() {
  turnBought = -1;
  SetPlaced(false);
  hideCost = false;
  undraftable = false;
  free = false;
}

}  // namespace korvath
