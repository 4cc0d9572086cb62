/*
 * Works out a card's present stats and price, and keeps the changes behind them. A stat is a base
 * value plus an ordered list of changes, replayed on each read; durability also subtracts damage,
 * which is stored apart. Code that adds or removes durability changes therefore has to adjust the
 * damage with them, and ends in RefreshUI so that the widgets follow. A price starts from the
 * stored costs, passes through the free flag, the round's discount and the extra attacker cost,
 * and ends as the gold the draw pool's current player must pay.
 */
#include "cards/Card.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "abilities/Ability.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "engine/MatchProfile.h"
#include "engine/MatchMetagame.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Text.h"

namespace korvath {
namespace {

constexpr float kDisabledAbilityAlpha = 0.8f;  // faded, and still legible (contrast above 4.5:1)

}  // namespace

const std::array<std::string, 9> Card::STANDARD_TYPES = {TYPE_INFANTRY, TYPE_MOUNTED, TYPE_RANGED,
                                                         TYPE_UNDERWORLD, TYPE_ARTS, TYPE_HOLY,
                                                         TYPE_CIVIC, TYPE_FORTIFIED, TYPE_GENERATOR};
// Copies STANDARD_TYPES during static initialisation, so it must stay below it in this file.
const std::vector<std::string> Card::ORDERED_TYPES(STANDARD_TYPES.begin(), STANDARD_TYPES.end());

void Card::SetPlayer(Player* player) { _player = player; }

// The owner comes first; a card without one counts as belonging to the player whose turn it is in
// its draw pool, if it lies in one.
Player* Card::GetCurrentPlayer() const {
  if (Player* owner = _player.Get()) return owner;
  DrawPool* pool = drawPool();
  return pool ? pool->currentPlayer.Get() : nullptr;
}

// Applies the changes in list order, which matters: from 1, ADD 2 then MULTIPLY 3 gives 9, the
// other way round 5. A SET discards what came before it. Sums and products are formed in 64 bits,
// since overflow of a signed 32-bit value is undefined.
int Card::GetChangedStat(int startValue, const std::vector<StatChange>& changes) {
  int32_t value = startValue;
  for (const StatChange& change : changes) {
    switch (change.type) {
      case StatChangeType::ADD: value = static_cast<int32_t>(int64_t{value} + change.value); break;
      case StatChangeType::MULTIPLY: value = static_cast<int32_t>(int64_t{value} * change.value); break;
      case StatChangeType::SET: value = change.value; break;
      case StatChangeType::INIT: break;
      case StatChangeType::DIVIDE:
        if (change.value != 0) {  // a division by 0 leaves the value (logged when it was added)
          // Rounds towards zero, so -7 divided by 2 gives -3. The clamp is needed because the
          // lowest int divided by -1 is one more than an int can hold.
          double quotient = std::trunc(static_cast<float>(value) / static_cast<float>(change.value));
          value = static_cast<int32_t>(std::clamp<double>(quotient, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max()));
        }
        break;
    }
  }
  return value;
}

// With allowNegative the result shows how far damage exceeds durability; AddStatChange needs that
// unclamped value for its sums.
int Card::GetCurrentDurability(bool allowNegative) const {
  int value = GetChangedStat(durability, durabilityChanges) - damage;
  return allowNegative ? value : std::max(value, 0);
}

int Card::GetCurrentAttack(bool allowNegative) const {
  int value = GetChangedStat(attack, attackChanges);
  return allowNegative ? value : std::max(value, 0);
}

// Unlike attack and durability, culture is not held at 0 and can be negative.
int Card::GetCurrentCulture() const { return GetChangedStat(culture, cultureChanges); }

// Damage has no list, as it is a plain number; callers get null for it and must check.
std::vector<StatChange>* Card::StatTypeToChangeList(StatType type) {
  switch (type) {
    case StatType::ATTACK: return &attackChanges;
    case StatType::CULTURE: return &cultureChanges;
    case StatType::DURABILITY: return &durabilityChanges;
    default: return nullptr;
  }
}

Stat* Card::StatTypeToStat(StatType type) const {
  switch (type) {
    case StatType::ATTACK: return attStat.Get();
    case StatType::CULTURE: return culStat.Get();
    case StatType::DURABILITY:
    // Damage has no widget of its own and shares the one for durability.
    case StatType::DAMAGE: return durStat.Get();
    default: return nullptr;
  }
}

int Card::StatTypeToCurrentValue(StatType type, bool allowNegative) const {
  switch (type) {
    case StatType::ATTACK: return GetCurrentAttack(allowNegative);
    case StatType::CULTURE: return GetCurrentCulture();
    case StatType::DURABILITY: return GetCurrentDurability(allowNegative);
    case StatType::DAMAGE: return damage;
    default: return 0;
  }
}

// Sets a new base value and drops the permanent changes made to the old one. Temporary changes
// stay and apply on top of the new base. A new durability also clears the damage.
void Card::InitStatByType(PendingAction* invoker, StatType type, int value) {
  switch (type) {
    case StatType::ATTACK:
      attack = value;
      RemoveStatChanges(attackChanges, true, false);
      break;
    case StatType::CULTURE:
      culture = value;
      RemoveStatChanges(cultureChanges, true, false);
      break;
    case StatType::DURABILITY:
      damage = 0;
      durability = value;
      RemoveStatChanges(durabilityChanges, true, false);
      break;
    case StatType::DAMAGE: damage = value; break;
    case StatType::NONE: break;
  }
  RefreshUI(invoker);
}

void Card::AddStatChange(PendingAction* invoker, StatType statType, StatChangeType changeType, int value,
                         bool permanent, Ability* source) {
  std::vector<StatChange>* list = StatTypeToChangeList(statType);
  Card* sourceCard = source ? source->card() : nullptr;
  std::string sourceName = sourceCard ? sourceCard->cardName : std::string();
  // Durability takes only ADD, because the damage is balanced against the amount added or taken
  // back, and the other kinds have no fixed amount.
  if (!list || (statType == StatType::DURABILITY && changeType != StatChangeType::ADD)) {
    LogError::Log("bad arguments to AddStatChange from " + (sourceCard ? sourceCard->cardID : std::string()), false);
    return;
  }
  if (changeType == StatChangeType::DIVIDE && value == 0)
    LogError::Log("AddStatChange: a division by 0 on " + cardID + " leaves the stat unchanged", false);
  // Example: durability 3 with a bonus of 2 and damage 3 stands at 2. Adding -2 lowers the damage
  // to 1, and 5 - 2 - 1 is 2 again, so the card loses nothing it had not already lost.
  if (statType == StatType::DURABILITY && value < 0 && GetCurrentDurability() > 0) {
    // Taking durability back first removes the damage it had absorbed, and never knocks out.
    int startingDurability = GetCurrentDurability(true);
    while (GetCurrentDurability(true) + value < startingDurability && damage > 0) --damage;
    // Limits the loss so that 1 remains: at 3 without damage, -5 becomes -2. The limited value is
    // the one stored, so removing the change later gives back just that much.
    value = std::max(value, 1 - GetCurrentDurability(true));
  }
  list->push_back({changeType, permanent, value, source, sourceName});
  RefreshUI(invoker);
}

void Card::RemoveStatChanges(std::vector<StatChange>& changeList, bool permanent, bool temporary) {
  // Recognises the durability list by its address, so callers must pass the member itself and not
  // a copy.
  bool isDurability = &changeList == &durabilityChanges;
  // Runs backwards so that erasing an entry does not shift those still to be visited.
  for (size_t i = changeList.size(); i-- > 0;) {
    const StatChange& change = changeList[i];
    if (!(change.permanent ? permanent : temporary)) continue;
    // The damage falls with the bonus, but not below 0: durability 3 plus 2 with damage 3 stands
    // at 2, and without the bonus has damage 1 and still stands at 2. With damage 1 it goes from 4
    // to 3.
    if (isDurability && change.type == StatChangeType::ADD && damage >= 1)
      damage = std::max(0, static_cast<int>(int64_t{damage} - change.value));
    changeList.erase(changeList.begin() + static_cast<std::ptrdiff_t>(i));
  }
  RefreshUI(nullptr);
}

// Temporary reductions are negative entries and lower the sum.
int Card::GetCurrentTemporaryHealthBuff() const {
  int sum = 0;
  for (const StatChange& change : durabilityChanges)
    if (!change.permanent && change.type == StatChangeType::ADD) sum += change.value;
  return sum;
}

// Returns a reference so that callers can replace or clear the field itself.
Ref<Stat>& Card::BonusStatField(BonusStatType type) {
  switch (type) {
    case BonusStatType::SHIELD: return shieldedStat;
    case BonusStatType::DAMAGE_MAGNET: return damageMagnetStat;
    default: return abilityBonusStat;
  }
}

void Card::AddBonusStat(PendingAction* invoker, BonusStatType type, std::optional<int> value) {
  // Indexed by the number of the enum value, so the order here must match the order of
  // BonusStatType.
  static constexpr const char* kKeys[] = {"shield", "damageMagnet", "abilityBonus"};
  // A card holds one widget per kind: a second one of a kind replaces the first.
  Ref<Stat>& field = BonusStatField(type);
  if (field) field->Release();
  Stat* stat = Stat::AddStat(bonusStatsGrid.Get(), value, kKeys[static_cast<int>(type)], std::nullopt, "",
                             StatSize::SIZE_CARD_STAT);
  stat->Pop(invoker);
  field = stat;
}

void Card::RemoveBonusStat(PendingAction* invoker, BonusStatType type) {
  Ref<Stat>& field = BonusStatField(type);
  Ref<Stat> stat = field;
  // The field is emptied at once while the local reference keeps hold of the widget. A new widget
  // of this kind can then be added before the queued steps run, and they still act on the old one.
  field.Reset();
  if (!stat) return;
  if (!invoker) {
    stat->Release();
    return;
  }
  // Queued steps run later, when the widget may be gone, so each checks its reference again.
  AnimationManager::AddAction(
      [stat](PendingAction* node) {
        if (stat) stat->Pop(node);
      },
      invoker);
  AnimationManager::AddAction(
      [stat](PendingAction*) {
        if (stat) stat->Release();
      },
      invoker);
}

void Card::ClearBonusStats() {
  RemoveBonusStat(nullptr, BonusStatType::SHIELD);
  RemoveBonusStat(nullptr, BonusStatType::DAMAGE_MAGNET);
  RemoveBonusStat(nullptr, BonusStatType::ABILITY_BONUS);
}

int Card::goldCost() const {
  if (free) return 0;
  GameEngine* engine = GameEngine::instance;
  if (!engine) return _goldCost;
  const std::string& discounted = engine->round.cardTypeWithDiscount;
  // The round's discount returns before the extra attacker cost is looked at, so a discounted
  // attacker costs no gold either.
  if (!discounted.empty() && type == discounted) return 0;
  return PaysExtraAttackerCost() ? _goldCost + engine->extraAttackerCost : _goldCost;
}

// Applies to one side only, the engine's netPlayer0, and goes by the current attack: a card whose
// attack has been reduced to 0 does not pay.
bool Card::PaysExtraAttackerCost() const {
  const GameEngine* engine = GameEngine::instance;
  Player* player = GetCurrentPlayer();
  return engine && engine->extraAttackerCost > 0 && player && player == engine->netPlayer0() && GetCurrentAttack() > 0;
}

const std::vector<std::string>& Card::resourceCosts() const {
  static const std::vector<std::string> kNone;
  return free ? kNone : _resourceCosts;
}

// Drops empty and "0" entries and sorts the rest, so {"b", "0", "a"} is kept as {"a", "b"} and
// fullBaseCost counts two.
void Card::SetResourceCosts(const std::vector<std::string>& costs) {
  std::vector<std::string> kept;
  for (const std::string& cost : costs)
    if (!cost.empty() && cost != "0") kept.push_back(cost);
  std::sort(kept.begin(), kept.end());
  _resourceCosts = std::move(kept);
}

// Counts each resource as one gold and ignores the free flag, discounts and the extra attacker
// cost.
int Card::fullBaseCost() const { return _goldCost + static_cast<int>(_resourceCosts.size()); }

int Card::GetDiscountedCost() const { return DiscountedCostIn(drawPool()); }

int Card::DiscountedCostIn(const DrawPool* pool) const {
  // In a draw pool only the entries its current player does not produce cost a gold each.
  Player* player = pool ? pool->currentPlayer.Get() : nullptr;
  const std::vector<std::string>& costs = resourceCosts();
  return goldCost() + (player ? player->CountResourcesNeeded(costs) : static_cast<int>(costs.size()));
}

bool Card::CanAfford() const { return CanAffordIn(drawPool()); }

bool Card::CanAffordToCraft() const {
  // Rarities count from 1 and the cost table from 0; a rarity outside the table cannot be crafted.
  int rarityIndex = static_cast<int>(rarity) - 1;
  if (!cardPackAvailability || rarityIndex < 0 || rarityIndex >= static_cast<int>(MatchMetagame::scienceCostPerRarity.size()))
    return false;
  MatchProfile* profile = MatchProfile::instance;
  return profile && profile->science() >= MatchMetagame::scienceCostPerRarity[rarityIndex];
}

// A card already placed, or one outside a pool, has nothing left to pay. In a pool without a
// current player, no card is affordable.
bool Card::CanAffordIn(const DrawPool* pool) const {
  if (placed() || !pool) return true;
  Player* player = pool->currentPlayer.Get();
  return player && player->gold && player->gold->amount() >= DiscountedCostIn(pool);
}

void Card::DoRemoveAbilitiesAndSpecialStats() {
  for (const Ref<Ability>& ability : abilities)
    if (ability) runtime().Destroy(ability.Get());
  abilities.clear();
  worksAgainst.clear();
  combosWith.clear();
  for (const Ref<Stat>& stat : specialStats)
    if (stat) stat->Release();
  specialStats.clear();
}

// Fades the ability text and the generator grid through an AlphaGroup and switches off their text
// outlines. Only outlines found on are remembered, so repeated disabling adds no duplicates and
// enabling does not switch on one that was off before.
void Card::SetAbilityDisabled(bool disabled) {
  for (SceneObject* part : {specialText ? &specialText->gameObject() : nullptr, generatorGrid.Get()}) {
    if (!part) continue;
    AlphaGroup* group = part->GetComponent<AlphaGroup>();
    if (!disabled) {
      if (group) runtime().Destroy(group);
      continue;
    }
    if (!group) group = part->AddComponent<AlphaGroup>();
    group->alpha = kDisabledAbilityAlpha;
    for (Text* text : part->GetComponentsInChildren<Text>(true)) {
      if (!text->outline.enabled) continue;
      text->outline.enabled = false;
      outlinesSwitchedOff_.emplace_back(text);
    }
  }
  if (disabled) return;
  // A text may have been destroyed in the meantime, hence the check on each reference.
  for (const Ref<Text>& text : outlinesSwitchedOff_)
    if (text) text->outline.enabled = true;
  outlinesSwitchedOff_.clear();
}

}  // namespace korvath
