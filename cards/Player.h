#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cards/IDeckPlayer.h"
#include "engine/IInputPlayer.h"
#include "engine/RemoteCallData.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"
#include "platform/tween/Tween.h"

namespace korvath {

class Ability;
class Card;
class District;
class DrawPool;
class Image;
class NetworkPlayer;
class PendingAction;
class ResourcePool;
class SceneObject;
class Stat;
class Text;

// One side of a match: its gold, victory points, income and resources, district, city, the
// pool it drafts from, its draft choice, its damage assignment, its rival and pinned rival
// cards, and their display. The engine makes two from the player template at every Init.
class Player : public Component, public IInputPlayer, public IDeckPlayer {
 public:
  static constexpr int MAX_NAME_LENGTH = 15;  // characters

  // The turn at which a pinned rival card enters this side's pool.
  struct RivalCardTurn {
    int turn = 0;  // a value of GameEngine::turnsTaken
    std::string cardID;
    bool operator==(const RivalCardTurn&) const = default;
  };

  Ref<DrawPool> currentDrawPool;   // the pool this side drafts from now
  Ref<DrawPool> originalDrawPool;  // set on the scene: the side's own pool
  Ref<District> district;          // set on the scene
  Ref<Text> playerNameText;        // set on the scene
  std::string rivalID;
  // Set on the scene: the small rival portrait and its frame, the holder of the large rival
  // card and the large card's template.
  Ref<Image> rivalFaceImage;
  Ref<Image> rivalFaceBGImage;
  Ref<SceneObject> rivalFaceLargeParent;
  std::string rivalCardTemplate;
  Ref<Stat> vp;  // made by Init under vpParent
  Ref<SceneObject> vpParent;
  Ref<Stat> gold;  // made by Init under goldParent
  Ref<SceneObject> goldParent;
  Ref<SceneObject> playerSummary;  // the block with name, gold and VP; placed by Init
  Ref<ResourcePool> resourcePool;  // set on the scene
  // The war phase's damage assignment.
  std::vector<Ref<Card>> cardsSacrificed;
  int damageToAbsorb = 0;
  int damageIndex = 0;
  std::vector<Ref<Stat>> conquestAttackers;
  std::vector<int> damageValues;
  std::vector<Ref<Stat>> damageStats;
  std::vector<int> originalDamageValues;
  TweenPtr damagePulseTween;
  Ref<SceneObject> cursor;     // set on the scene: the pointer shown while this side has to act
  Ref<SceneObject> damagePos;  // set on the scene: where the damage widgets are laid out
  Ref<NetworkPlayer> networkPlayer;
  // The draft choice.
  Direction pendingCardSelection = Direction::NONE;
  bool selectionReady = false;
  Ref<Card> pendingCard;
  bool leftGame = false;
  Ref<SceneObject> offscreenCards;  // set on the scene: hidden holder of city cards
  std::vector<Ref<Card>> cityDeck;     // the final round's draw pile of the side's own city cards
  std::vector<Ref<Card>> cityDiscards;  // the city: bought cards that are not in the district
  // A round start's city draw, made for both sides at once (GameEngine::MakeCityDraws): the city
  // cards going back into the district, or in the final round the order of the city's draw pile.
  std::vector<Ref<Card>> cityDraw;
  std::vector<int> cityDeckOrder;
  bool alwaysPayBank = false;
  bool noRuins = false;
  // The abilities holding a rule property of this player, per target, in the order they took
  // it, each with the value it found; kept by SetPlayerProperty, cleared with the properties.
  struct PropertyHold {
    std::string name;
    Ref<Ability> holder;
    Ref<Card> target;
    bool found = false;
  };
  std::vector<PropertyHold> propertyHolds;
  std::vector<std::string> unlockedCards;
  std::vector<std::string> pinnedRivalCards;
  std::vector<RivalCardTurn> rivalCardTurns;
  Ref<SceneObject> emoteButton;  // set on the scene
  std::vector<std::string> purchasedCards;

  // The stored name cut to its first 15 characters; writing keeps it unchanged.
  std::string playerName() const;
  void SetPlayerName(const std::string& name) { _playerName = name; }
  // The signed-in user's id for the local side, the opponent's for the other.
  std::string userID() const;
  // The side's place in the input road: 0 for the user id of net player 0, else 1.
  int netID() const;

  // Life cycle.
  void Init();
  void ResetSelection();
  void OnGameStarted();
  void OnDestroy() override;

  // Display.
  void RefreshUI();
  void ToggleLargeRivalFace(bool large);
  void AnimateFaceLargeToSmall(PendingAction* invoker);
  void AnimateFaceSmallToLarge(PendingAction* invoker);

  // The computer player on this side's object; aiType none means "AI_BALANCED".
  void AddAI(float difficulty, const std::optional<std::string>& aiType);
  void RemoveAI();

  // The pinned-card schedule, drawn with the replayable generator.
  void SetRivalCardTurns();
  std::string TurnHasRivalCard() override;  // the id due at this turn, taken off; "" for none

  // Drafting.
  bool IsSelectionReady() const;  // confirmed, and the chosen slot still holds a card
  // Takes over a pool: with move it flies to where this side's pool was, and passes on landing.
  void SetDrawPool(PendingAction* invoker, DrawPool* drawPool, bool move);

  // ---- Drafting and purchase ----
  bool pendingCardPurchased = false;  // the pending card was bought this turn and may be placed
  // The cost entries this side does not produce, in order; the covered ones go to
  // generatedResources when given.
  std::vector<std::string> GetResourcesNeeded(const std::vector<std::string>& resources,
                                              std::vector<std::string>* generatedResources) const;
  std::vector<std::string> GetResourcesNeeded(const std::vector<std::string>& resources) const;
  int CountResourcesNeeded(const std::vector<std::string>& resources) const;  // the size of the above
  // The turn's purchase, in this order: the choice becomes pendingCard (waste for gold when the
  // district cannot take it), is paid for with the tax to the opponent, and is placed.
  void CheckPurchaseAndWaste(PendingAction* invoker);
  void PurchasePendingCard(PendingAction* invoker);
  void PlacePendingCard(PendingAction* invoker);
  // Shows which resource costs of the current pool's cards this side covers.
  void DiscountCosts(PendingAction* invoker);
  // The time-out pick: a random draftable card of the current pool, sent as an input.
  void BuyRandomCard();
  // Between rounds, in three steps: the district goes into the city, which is shown; then, for
  // both sides at one point in net-id order (the draws use the replayable generator), up to 4 city
  // cards come back (or, in the final round, the whole city becomes the draw pile); then the rest
  // of the city is hidden again.
  void DiscardDistrictAndShowCity(PendingAction* invoker);
  void DrawFromCity(PendingAction* invoker);
  void HideCityAfterDraw(PendingAction* invoker);

  // The input road.
  NetworkPlayer* GetNetworkPlayer() const override;
  void SetNetworkPlayer(NetworkPlayer* player) override;
  std::string GetPlayerName() const override { return playerName(); }
  void HandleSwipeInput(Direction direction) override;
  void HandleLeaveGame() override;
  bool HasMovesToMake() const override;

  // The draw deck.
  const std::vector<std::string>& GetUnlockedCards() const override { return unlockedCards; }
  const std::vector<std::string>& GetPinnedRivalCards() const override { return pinnedRivalCards; }

  // ---- The city deck and the final round ----
  // Round start: revive the knocked-out district cards, then end their temporary effects.
  void UndiscardAllCards(PendingAction* invoker);
  void RestoreAllCards(PendingAction* invoker);
  // The city cards that may go back into the district: none for a third round in a row.
  std::vector<Card*> GetEligibleCityCardsForCurrentRound() const;
  int NumWasteDeckCards() const;
  int NumRuinedDeckCards() const;
  std::vector<Card*> GetDeckCards() const;  // a new list: cityDiscards, then cityDeck
  // Chooses up to 4 city cards to go back into the district and takes them out of the city.
  std::vector<Ref<Card>> ChooseCityCards();
  // Puts the round's chosen city cards back into the district, at no cost.
  void DrawCityCards(PendingAction* invoker);
  void DisplayAllCityCards(PendingAction* invoker, bool slowOverlapDelay, bool sorted);
  void HideUnusedCityCards(PendingAction* invoker, bool slowOverlapDelay, bool sorted);
  // The city becomes the final round's draw pile; the side's own pool is emptied into the deck.
  void PrepareCityForFinalTurn(PendingAction* invoker);

  // ---- Combat: damage placed by sacrifices, and the conquest's attackers ----
  // (bodies in cards/PlayerCombat.cpp)
  void StartCombat(PendingAction* invoker, const std::vector<Card*>& opposingCards);
  void SetupDamages(PendingAction* invoker, bool initialSetup, const std::vector<Card*>& opposingCards);
  void LayoutDamages();
  void HighlightCurrentDamageStat();
  void StopDamagePulse();
  int GetCurrentDamageValue() const;  // -1 when nothing is left to place
  Stat* GetCurrentDamageStat() const;
  void HandleCombatInput(Direction direction);
  // Places the current damage value on the card of the direction's slot (or cardOverride);
  // simulateAI changes only the values and the cards' pending damage.
  void TrySacrificeCard(Direction direction, Card* cardOverride, bool simulateAI);
  bool DoneWithCombat() const;
  bool EnoughCardsSacrificed() const;
  void ResetCombat();
  void AIResetSacrifices();
  void SacrificeRandomCards();  // sends one random sacrifice as an input
  void StopCombat(PendingAction* invoker);
  void AutoSacrificeCards();
  int GetDurabilitySacrificed() const;
  void AnimateDamage(PendingAction* invoker);
  static void RemoveStat(Stat* stat);
  void AdjustDamageToAbsorb(int delta);
  bool AllCardsMustBeSacrificed() const;
  void StartConquests(PendingAction* invoker, SceneObject* attackersParent);
  void StopConquests();

 private:
  void HandlePlacementInput(Direction direction);
  Vec2 LargeToSmallScale() const;  // the portrait's size over the large card's
  SceneObject* LargeRivalCard() const;

  std::string _playerName;
};

}  // namespace korvath
