#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cards/PhaseEnum.h"
#include "cards/RarityEnum.h"
#include "cards/StatChange.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "presentation/IPooledObject.h"

namespace korvath {

class Ability;
class PendingAction2;
class Player;
class SceneObject;
class Stat;

// One card of the card table as a pooled scene object: its table data, its live match state
// and the widgets that draw its numbers.
class Card : public Component, public IPooledObject {
 public:
  static constexpr const char* TYPE_INFANTRY = "Infantry";
  static constexpr const char* TYPE_MOUNTED = "Mounted";
  static constexpr const char* TYPE_RANGED = "Ranged";
  static constexpr const char* TYPE_FORTIFIED = "Fortified";
  static constexpr const char* TYPE_ARTS = "Arts";
  static constexpr const char* TYPE_HOLY = "Holy";
  static constexpr const char* TYPE_CIVIC = "Civic";
  static constexpr const char* TYPE_UNDERWORLD = "Underworld";
  static constexpr const char* TYPE_GENERATOR = "Generator";
  static constexpr const char* TYPE_WASTE = "Waste";
  static constexpr const char* TYPE_RUINS = "Ruins";
  static constexpr const char* ID_WASTE = "waste";
  static const std::array<std::string, 9> STANDARD_TYPES;
  static const std::vector<std::string> ORDERED_TYPES;

  // Widgets of the card's template.
  Ref<Stat> attStat;
  Ref<Stat> culStat;
  Ref<Stat> durStat;
  Ref<SceneObject> bonusStatsGrid;

  std::string cardName;
  std::string cardID;  // lower case, the table id
  std::string type;
  std::string preRuinedType;  // the type before the card became ruins
  int durability = 0;
  int attack = 0;
  int culture = 0;
  int damage = 0;  // a knocked-out card holds 100
  int pendingDamage = 0;
  int pendingDamageInstances = 0;
  float aiScore = 0;
  std::vector<std::string> aiScoreDetails;
  std::vector<StatChange> durabilityChanges;
  std::vector<StatChange> attackChanges;
  std::vector<StatChange> cultureChanges;
  std::string shortSpecial;
  std::string longSpecial;
  std::string specialTextOverride;
  PhaseEnum phase = PhaseEnum::PHASE_NONE;
  RarityEnum rarity = RarityEnum::RARITY_STARTER_CARD;
  bool cardPackAvailability = false;
  bool replaceIfPassed = false;
  std::vector<std::string> _resourceCosts;
  int _goldCost = 0;
  std::vector<Ref<Stat>> specialStats;
  std::vector<std::string> combosWith;
  std::vector<std::string> worksAgainst;
  int abilityValue = 0;
  int totalValue = 0;
  std::vector<Ref<Ability>> abilities;  // in table order
  bool _placed = false;
  Ref<Player> _player;
  Ref<Player> originalOwner;
  bool discardPending = false;
  bool discardedPreResolution = false;  // knocked out
  bool abilitiesBlockedForRound = false;
  Ref<Stat> shieldedStat;
  Ref<Stat> damageMagnetStat;
  Ref<Stat> abilityBonusStat;
  bool undraftable = false;
  bool free = false;
  int savedAbilityValue = 0;
  bool hideCost = false;
  bool unbreakable = false;
  bool destroyed = false;
  Ref<Card> wasReplacedWith;
  bool destroyIfDiscardedFromDrawPool = false;
  int cultureBeforeRuined = 0;
  int attackBeforeRuined = 0;
  std::vector<int> roundsPlaced;
  int turnBought = -1;
  bool costDiscounted = false;
  bool noClick = false;
  std::vector<Ref<Stat>> currentCostStats;
  bool drawnAsPinnedCard = false;
  bool gettingRuined = false;

  // Identity and ownership.
  bool placed() const { return _placed; }
  void SetPlaced(bool value) { _placed = value; }
  void SetPlayer(Player* player);
  const std::string& special() const { return shortSpecial; }
  Player* GetCurrentPlayer() const;

  // Stats.
  static int GetChangedStat(int startValue, const std::vector<StatChange>& changes);
  int GetCurrentDurability(bool allowNegative = false) const;
  int GetCurrentAttack(bool allowNegative = false) const;
  int GetCurrentCulture() const;
  std::vector<StatChange>* StatTypeToChangeList(StatType type);
  Stat* StatTypeToStat(StatType type) const;
  int StatTypeToCurrentValue(StatType type, bool allowNegative = false) const;
  void InitStatByType(PendingAction2* invoker, StatType type, int value);
  void AddStatChange(PendingAction2* invoker, StatType statType, StatChangeType changeType, int value, bool permanent,
                     Ability* source);
  void RemoveStatChanges(std::vector<StatChange>& changeList, bool permanent, bool temporary);
  int GetCurrentTemporaryHealthBuff() const;

  // Bonus stats.
  void AddBonusStat(PendingAction2* invoker, BonusStatType type, std::optional<int> value);
  void RemoveBonusStat(PendingAction2* invoker, BonusStatType type);
  void ClearBonusStats();

  // Costs.
  int goldCost() const;
  void SetGoldCost(int value) { _goldCost = value; }
  std::vector<std::string> resourceCosts() const;
  void SetResourceCosts(const std::vector<std::string>& costs);  // drops "" and "0", sorts the rest
  int fullBaseCost() const;
  int GetDiscountedCost() const;
  bool CanAfford() const;

  // Redraws the card under the invoker.
  void RefreshUI(PendingAction2* invoker);

  // Pool.
  void OnGetFromPool() override {}
  void OnReleaseToPool() override;
  void Release() override;
  SceneObject* GetSceneObject() override;

 private:
  Ref<Stat>& BonusStatField(BonusStatType type);
};

}  // namespace korvath
