// Kinds with short rules of their own: blocking abilities, gold, war damage, player properties
// and the marker that lends its targets to the card's other abilities.
#include <algorithm>

#include "abilities/BlockAbility.h"
#include "abilities/DoNothing.h"
#include "abilities/ModifyDamage.h"
#include "abilities/SetPlayerProperty.h"
#include "cards/Card.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "platform/ui/Text.h"
#include "presentation/FocusManager.h"

namespace korvath {
namespace {

constexpr const char* kAlwaysPayBank = "alwaysPayBank";
constexpr const char* kNoRuins = "noRuins";

Component* SpecialText(const Card& card) { return card.specialText.Get(); }

// Compares the card objects, so two copies with the same card ID count as different cards.
bool Listed(const CardList& cards, const Card* card) {
  return std::any_of(cards.begin(), cards.end(), [card](const Ref<Card>& listed) { return listed.Get() == card; });
}

// Every damage value above 1 moves by amount, never below 1.
void Raise(std::vector<int>& values, int amount) {
  // With amount -3 the values 1, 2, 5 become 1, 1, 2; with amount 2 they become 1, 4, 7. A value
  // that has dropped to 1 is not lifted by a later raise.
  for (int& v : values)
    if (v > 1) v = std::max(1, v + amount);
}

// A name accepted by ParseCustom must have its field here: SetPlayerPropertyCallback uses the
// pointer without a null check.
bool* PropertyOf(Player& player, const std::string& name) {
  if (name == kAlwaysPayBank) return &player.alwaysPayBank;
  if (name == kNoRuins) return &player.noRuins;
  return nullptr;
}

}  // namespace

// ---- BlockAbility ----

void BlockAbility::Init() {
  Ability::Init();
  target.excludeNoAbilities = true;
  // Removing abilities for good is still worth doing to a card that is already blocked, so the two
  // filters below apply only to the temporary block.
  if (permanent) return;
  target.excludeBlocked = true;
  target.excludeNoMoreAbilitiesThisRound = true;
}

void BlockAbility::DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger) {
  // Copied so that the callback depends on this one flag and not on the ability still existing.
  bool removes = permanent;
  AnimateOntoEachTarget(invoker, targetCards, "BLOCK", StatSize::SIZE_FLYING, SpecialText,
                        [removes](PendingAction* node, Card* target) {
                          if (removes)
                            target->RemoveAbilities(node, true);
                          else
                            target->BlockAbilities(node);
                        });
}

// ---- ModifyDamage ----

void ModifyDamage::DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger) {
  // The damaged player comes from the ability's side, not from the targets; the targets only set
  // how many times the change is made and which cards are focused.
  Player* player = target.enemyPlayer ? opponent() : owner();
  if (!player) return;
  Ref<ModifyDamage> self(this);
  Ref<Player> playerRef(player);
  int totalAnimations = static_cast<int>(targetCards.size());
  for (const Ref<Card>& targetRef : targetCards) {
    AnimationManager::AddAction(
        [self, targetRef](PendingAction* node) {
          Card* own = self ? self->card() : nullptr;
          if (own && targetRef && FocusManager::instance)
            FocusManager::instance->FocusCards(node, own, {targetRef.Get()},
                                               AnimationManager::ABILITY_FOCUS_PAUSE_DELAY(), false);
        },
        invoker);
    AnimationManager::AddAction(
        [self, playerRef, totalAnimations](PendingAction* node) {
          ModifyDamage* ability = self.Get();
          Player* damaged = playerRef.Get();
          if (!ability || !damaged) return;
          // Read when this action runs, then handed by value to the flights, so one round of icons
          // and stored values uses the same amount.
          int amount = ability->value.damage;
          for (const Ref<Stat>& widgetRef : damaged->damageStats) {
            AnimationManager::AddAction(
                [self, widgetRef, amount, totalAnimations](PendingAction* flight) {
                  Stat* widget = widgetRef.Get();
                  // Checked as the flight starts: a widget showing 1 or less gets no icon, in line
                  // with Raise leaving such values alone.
                  if (!self || !widget || widget->amount() < 2) return;
                  GainFunction land = [widgetRef, amount](PendingAction* landed, int) {
                    if (!widgetRef) return;
                    int shown = widgetRef->amount();
                    // Add takes a difference, so the floor is worked out from what the widget
                    // shows at landing. Showing 3 with amount -5 gives max(1, -2) - 3 = -2, and
                    // the widget ends at 1.
                    widgetRef->Add(landed, std::max(1, shown + amount) - shown);
                  };
                  Vec2 start = self->GetAnimationSourcePosition(self->card(), "", std::nullopt);
                  AnimateStatAndCallback(flight, self.Get(), amount, "ATTACK", start, widget->gameObject().position(),
                                         land, false, false, false, "", StatSize::SIZE_FLYING, totalAnimations);
                },
                node);
          }
          // Both lists change in this action itself, while the widgets follow as their icons land.
          Raise(damaged->originalDamageValues, amount);
          Raise(damaged->damageValues, amount);
        },
        invoker, true);
  }
}

// ---- SetPlayerProperty ----

bool SetPlayerProperty::ParseCustom(const std::string& custom, std::string& name, bool& word) {
  // "noRuins|true" gives the name "noRuins" and the word true. Only the first bar splits, so
  // "noRuins|true|x" leaves "true|x" as the text and is refused. The outputs may be written even
  // when the result is false; use them only on true.
  size_t bar = custom.find('|');
  if (bar == std::string::npos) return false;
  name = custom.substr(0, bar);
  std::string text = custom.substr(bar + 1);
  if (text != "true" && text != "false") return false;
  word = text == "true";
  return name == kAlwaysPayBank || name == kNoRuins;
}

void SetPlayerProperty::SetPlayerPropertyFromValue(PendingAction*, const CardList& targetCards, bool undo) {
  for (const Ref<Card>& targetRef : targetCards)
    if (Card* targetCard = targetRef.Get()) SetPlayerPropertyCallback(targetCard, undo);
}

// Taking a property notes the value found; letting go hands it to the next holder, or restores
// it when none is left, so two holders keep the property until both are gone.
void SetPlayerProperty::SetPlayerPropertyCallback(Card* card, bool undo) {
  std::string name;
  bool word = false;
  GameEngine* engine = GameEngine::instance;
  if (!engine || !ParseCustom(value.custom, name, word)) {
    LogError::Log("SetPlayerProperty without a known property: " + value.custom, false);
    return;
  }
  std::vector<Player*> players;
  // Letting go searches the ordered players rather than the card's present one, because the card
  // may have changed owner since the hold was taken.
  if (undo) {
    for (Player* player : engine->orderedPlayers()) players.push_back(player);
  } else if (Player* player = card->GetCurrentPlayer()) {
    players.push_back(player);
    // This property is taken for both sides, each with its own hold and its own found value.
    if (name == kNoRuins)
      if (Player* other = engine->GetOtherPlayer(player)) players.push_back(other);
  }
  for (Player* player : players) {
    bool* property = PropertyOf(*player, name);
    std::vector<Player::PropertyHold>& holds = player->propertyHolds;
    if (!undo) {
      // The value is saved before it is overwritten on the next line; holds are appended, so their
      // order in the list is the order of taking.
      holds.push_back({name, Ref<Ability>(this), Ref<Card>(card), *property});
      *property = word;
      continue;
    }
    // Name, ability and card must all match, so one ability holding a property through two targets
    // releases them one at a time. A player without such a hold is passed over.
    auto mine = std::find_if(holds.begin(), holds.end(), [&](const Player::PropertyHold& hold) {
      return hold.name == name && hold.holder.Get() == this && hold.target.Get() == card;
    });
    if (mine == holds.end()) continue;
    // Say the property is false and A, then B, set it to true: A found false, B found true. When A
    // goes first, B's found becomes false and the property stays true; when B goes, it returns to
    // false.
    auto later = std::find_if(mine + 1, holds.end(), [&](const Player::PropertyHold& hold) { return hold.name == name; });
    if (later != holds.end())
      later->found = mine->found;
    else
      *property = mine->found;
    // Erased last, since erasing invalidates both iterators used above.
    holds.erase(mine);
  }
  // Runs after taking as well as after letting go, once the players' properties are settled.
  if (name == kNoRuins) engine->RefreshCardAbilityVisibility();
}

// ---- DoNothing ----

void DoNothing::DoAbility(PendingAction*, const CardList& targetCards, AbilityTrigger) {
  // Adds the targets to the condition cards of the card's other abilities and notes them in
  // _addedConditionCards, which UndoAbility uses to take them out.
  Card* own = card();
  if (!own) return;
  for (const Ref<Ability>& sibling : own->abilities) {
    // Other markers of this kind are skipped, so they do not lend targets to one another.
    if (!sibling || dynamic_cast<DoNothing*>(sibling.Get())) continue;
    for (const Ref<Card>& targetRef : targetCards) {
      Card* targetCard = targetRef.Get();
      if (!targetCard || targetCard == own) continue;
      // Firing again with the same target adds no second entry to either list.
      if (!Listed(sibling->extraConditionCards, targetCard)) sibling->extraConditionCards.emplace_back(targetCard);
      if (!Listed(_addedConditionCards, targetCard)) _addedConditionCards.emplace_back(targetCard);
    }
  }
}

// Ignores the targets passed in and goes by the noted cards, so a target that no longer qualifies
// is still taken out.
void DoNothing::UndoAbility(PendingAction*, const CardList&, AbilityTrigger) {
  if (Card* own = card()) {
    for (const Ref<Ability>& sibling : own->abilities) {
      if (!sibling || dynamic_cast<DoNothing*>(sibling.Get())) continue;
      CardList& extra = sibling->extraConditionCards;
      extra.erase(std::remove_if(extra.begin(), extra.end(),
                                 [this](const Ref<Card>& listed) { return Listed(_addedConditionCards, listed.Get()); }),
                  extra.end());
    }
  }
  // Cleared only after the loop, because the removal test reads this list for each sibling.
  _addedConditionCards = CardList();
}

}  // namespace korvath
