#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cards/PhaseEnum.h"
#include "cards/RarityEnum.h"
#include "cards/StatChange.h"
#include "cards/StatSize.h"
#include "engine/RemoteCallData.h"
#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "presentation/IPooledObject.h"

namespace korvath {

class Ability;
class CardPhaseIndicator;
class DrawPool;
class Image;
class PendingAction;
class Player;
class SceneObject;
class Stat;
class Text;
enum class CardView;

// One card of the card table as a pooled scene object: its table data, its live match state
// and the widgets that draw its numbers.
class Card : public Component, public IPooledObject, public IPointerClickHandler {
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
  // Beside the types, combosWith and worksAgainst may name this: any card with attack above 0.
  static constexpr const char* TAG_ATTACKER = "Attacker";
  static constexpr const char* ID_WASTE = "waste";
  static const std::array<std::string, 9> STANDARD_TYPES;
  static const std::vector<std::string> ORDERED_TYPES;
  // Local position of the phase icon on the card; lower while the cards view prints.
  static constexpr Vec2 phaseIndicatorPos{0, -87};
  static constexpr Vec2 phaseIndicatorPrintPos{0, -117};

  bool SHOW_SPLITS = false;  // template setting: the split warning on the armor icon in combat

  // Widgets of the card's template.
  Ref<Text> titleText;
  Ref<Text> specialText;  // carries an IconInText
  Ref<Image> cardImage;
  Ref<Image> bgImage;
  Ref<Image> notAllowedImage;  // the shade over the card
  Ref<Stat> attStat;
  Ref<Stat> culStat;
  Ref<Stat> durStat;
  Ref<Stat> typeStat;
  Ref<Stat> costStat;
  Ref<SceneObject> generatorGrid;
  Ref<SceneObject> bonusStatsGrid;
  Ref<Stat> blockedStat;  // the "BLOCK" marker while abilities are blocked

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
  Ref<SceneObject> cardsViewCostsGrid;  // where the collection views draw the costs
  Ref<SceneObject> specialTextArea;           // where specialText and generatorGrid show
  Ref<SceneObject> cardsViewSpecialTextArea;  // where they show in the collection views, clear of their costs
  std::vector<Ref<Stat>> currentCostStats;
  Ref<SceneObject> currentCostsGrid;
  // What each of currentCostStats shows, so a redraw that changes none of them keeps them.
  struct CostIcon {
    std::string spriteKey;
    const std::string* frame = nullptr;
    StatSize size = StatSize::SIZE_CARD_STAT;
    std::optional<int> gold;
    bool operator==(const CostIcon&) const = default;
  };
  std::vector<CostIcon> shownCostIcons;
  Ref<CardPhaseIndicator> phaseIndicator;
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
  void InitStatByType(PendingAction* invoker, StatType type, int value);
  void AddStatChange(PendingAction* invoker, StatType statType, StatChangeType changeType, int value, bool permanent,
                     Ability* source);
  void RemoveStatChanges(std::vector<StatChange>& changeList, bool permanent, bool temporary);
  int GetCurrentTemporaryHealthBuff() const;

  // Bonus stats.
  void AddBonusStat(PendingAction* invoker, BonusStatType type, std::optional<int> value);
  void RemoveBonusStat(PendingAction* invoker, BonusStatType type);
  void ClearBonusStats();

  // Costs.
  int goldCost() const;
  // A campaign level's extra gold for attackers applies: the card is an attacker of the human's
  // seat (network player 0), on both devices alike; the computer's attackers never pay it.
  bool PaysExtraAttackerCost() const;
  void SetGoldCost(int value) { _goldCost = value; }
  const std::vector<std::string>& resourceCosts() const;
  void SetResourceCosts(const std::vector<std::string>& costs);  // drops "" and "0", sorts the rest
  int fullBaseCost() const;
  int GetDiscountedCost() const;
  bool CanAfford() const;
  // Whether the profile's science pays for crafting this card: only cards that packs can give.
  bool CanAffordToCraft() const;

  // Life cycle.
  bool IsWasteOrRuins() const { return type == TYPE_WASTE || type == TYPE_RUINS; }
  void TurnToWasteOrRuins(PendingAction* invoker, bool animateFromSky, const std::string& newType);
  void DoRemoveAbilitiesAndSpecialStats();
  void SetAbilityDisabled(bool disabled);
  // Card life cycle in a match: blocked and removed abilities, knock-out and revival, damage,
  // replacement, ruins and the round's restoration (bodies in cards/CardLifeCycle.cpp).
  void BlockAbilities(PendingAction* invoker);
  void UnblockAbilities();
  void RemoveAbilities(PendingAction* invoker, bool blockFirst);
  void ToggleBlockedStat(bool show);
  void RefreshAbilityVisibility();  // greys the abilities once they can no longer act this round
  bool HasBlockAbility() const;
  void ResetAbilityTracking();
  bool AbilitiesAreDoneThisRound(bool undoableMeansNotDoneYet) const;
  void BeforeTriggeringAbilities();
  // Knocks the card out; metricToFire "" logs no metric.
  void DiscardPreResolution(PendingAction* invoker, bool trigger, const std::string& metricToFire);
  void UndiscardPreResolution(PendingAction* invoker, bool removeArmor);
  void Damage(PendingAction* invoker, int value, bool noDiscard, bool lastInGroup, bool fromCombat);
  void ReplaceWithNew(PendingAction* invoker, const std::string& newCardID, bool fromDrawDeck, bool fromCityDeck,
                      bool destroyOld);
  void Ruin(PendingAction* invoker);
  void OnRestoration(PendingAction* invoker);
  void OnEndOfRound();

  // Display. The pops and fades of a redraw are queued under the invoker.
  void Start() override { RefreshUI(nullptr); }
  void RefreshUI(PendingAction* invoker);
  void DestroyCosts();
  // Whether currentCostStats are still the icons shownCostIcons describes, in the cost grid.
  bool CostStatsIntact() const;
  Stat* GetGoldCostStat() const { return costStat.Get(); }
  // The cost icon of the resource after `skips` earlier ones; none when there are not enough.
  Stat* GetResourceStat(const std::string& resource, int skips) const;
  void ColorStat(int baseValue, Stat* stat, const std::vector<StatChange>& changes);
  std::vector<std::string> GetStatTooltips(const Stat* stat) const;
  static std::vector<std::string> GetChangedStatTooltips(int startValue, const std::vector<StatChange>& changes);
  void RefreshDurabilityIconForCombat();
  bool IsUnlocked() const;
  static std::string GetTypeDisplayName(const std::string& type);  // by name or icon code; "" otherwise
  int typeSortIndex() const;
  // The views among the card's parents.
  bool inCardsView() const;
  bool inLoadout() const;
  bool inRivalsView() const;
  bool inCampaignsView() const;
  bool inOpenCardPackView() const;
  bool useVerticalCostsDisplay() const;
  DrawPool* drawPool() const;  // the draw pool among the parents, or none

  // Movement. Flies the card under its canvas to position (the new parent's position when none)
  // and puts it under newParent, or back into the pool with destroyAfterMove, as steps under the
  // invoker (none: a new root).
  void MoveToNewParent(PendingAction* invoker, SceneObject* newParent, std::optional<Vec2> position,
                       bool destroyAfterMove, bool landingAnimation, AudioClipPtr endAudioClip,
                       AudioClipPtr startAudioClip, float startDelay);

  // Clicks: a pick while drafting, a sacrifice at war, or the collection view's own reaction.
  void HandleClick();
  void OnPointerClick(const PointerEventData& eventData) override;
  // Offers to unlock a locked collection card for science.
  void HandleCraftClick();

  // Pool.
  void OnGetFromPool() override {}
  void OnReleaseToPool() override;
  void Release() override;
  SceneObject* GetSceneObject() override;
  Component& pooledComponent() override { return *this; }

 private:
  Ref<Stat>& BonusStatField(BonusStatType type);
  CardView view() const;
  bool HasParentObject() const;
  // The same for a card held by pool (none: not in a draw pool), for callers that know it.
  int DiscountedCostIn(const DrawPool* pool) const;
  bool CanAffordIn(const DrawPool* pool) const;
  void FinishMove(PendingAction* node, SceneObject* newParent, Vec2 destination, bool destroyAfterMove);
  void SendSwipe(Player& player, Direction direction, bool clearTooltips);

  int life_ = 0;  // counts the returns to the pool, so a move of an earlier life does not land
  bool statsShown_ = false;  // the face has shown its numbers in this life: a later change pops
  std::vector<Ref<Text>> outlinesSwitchedOff_;  // by SetAbilityDisabled
};

}  // namespace korvath
