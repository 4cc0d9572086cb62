#pragma once

#include <string>
#include <vector>

#include "engine/InlineList.h"
#include "engine/RemoteCallData.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Card;
class GridLayoutGroup;
class PendingAction;
class Player;
class SceneObject;

// A player's four-slot draft pool: top, right, bottom and left (UP, RIGHT, DOWN, LEFT), each
// holding at most one card as its first child, with the card's cost icons in a grid beside it.
// It passes between the players; its cards are always listed right, top, bottom, left.
class DrawPool : public Component {
 public:
  // Set on the scene.
  Ref<SceneObject> topCardTransform;
  Ref<SceneObject> bottomCardTransform;
  Ref<SceneObject> leftCardTransform;
  Ref<SceneObject> rightCardTransform;
  Ref<GridLayoutGroup> topCosts;
  Ref<GridLayoutGroup> bottomCosts;
  Ref<GridLayoutGroup> leftCosts;
  Ref<GridLayoutGroup> rightCosts;
  Ref<Player> originalPlayer;  // the owner, never changed

  Ref<Player> currentPlayer;  // who drafts from the pool now

  DrawPool();
  ~DrawPool() override;

  // The draw pool on object or the nearest of its parents (inactive ones included), or none;
  // the same as GetComponentInParent<DrawPool>(true), without casting every component on the way.
  static DrawPool* Holding(const SceneObject& object);

  void Start() override { Init(); }
  void Init();
  void Restart();

  // Lookups.
  std::vector<Card*> GetCards() const;  // right, top, bottom, left; occupied slots only
  InlineList<Card*, 4> Cards() const;   // the same, without a heap list
  std::vector<Card*> GetDraftableDrawnCards() const;
  Card* GetCardByDirection(Direction direction) const;  // none for an empty slot or another direction
  Direction GetDirectionOfCard(const Card* card) const;  // searched top, right, bottom, left
  Card* FindCardByCardID(const std::string& cardID) const;
  // The first card whose resource costs hold resource, and in index that entry's position.
  Card* FindCardWithDiscount(const std::string& resource, int& index) const;
  SceneObject* GetSlot(Direction direction) const;  // none for a direction that names no slot
  // The object of the cost display beside that slot, where the card puts its cost icons.
  SceneObject* GetCostsGrid(Direction direction) const;

  // Filling: an empty pool is dealt 4 cards (3 in the final round, from the owner's city).
  void DrawCards(PendingAction* invoker);
  void DrawSingleCard(PendingAction* invoker, Card* card, SceneObject* sourceTransform, SceneObject* destinationParent,
                      int delayIndex);
  // The pool's part of a pass, once it has reached its new holder: marks go, pinned rival cards
  // and cards marked replaceIfPassed are replaced by deck cards of their phase.
  void HandleSwapDecks(PendingAction* invoker);

  // Discarding.
  void DiscardDrawnCards(PendingAction* invoker, bool toCityDiscards);
  void DiscardFromDrawnCards(PendingAction* invoker, Card* card, bool toCityDiscards, int delayIndex);
  void OnDiscardDrawnCard(Card* card, bool toCityDiscards);

  // Display.
  void RemoveAllCosts();
  // Releases the cost icons in the grids that are not the intact icons of the card in that
  // slot: a card that stays where it was keeps its icons.
  void RemoveStrayCosts();
  void RefreshUI();
  void RefreshCardAbilityVisibility();

 private:
  SceneObject* DealSource() const;  // the current player's off-screen card area

  static std::vector<DrawPool*>& Existing();  // every pool not yet deleted, in order of making
};

}  // namespace korvath
