#pragma once

#include <vector>

#include "engine/RemoteCallData.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Card;
class PendingAction;
class Player;
class SceneObject;

// The row of cards a player has built. Its cards are its children and a card's slot is its
// child index; slots are laid out as two rows of four (build) or a ring of eight (combat).
class District : public Component {
 public:
  // Set on the scene.
  Vec2 normalPos;   // local position in the build layout
  Vec2 combatPos;   // local position in the combat layout
  Vec2 cellSize{100, 140};
  Vec2 cellSpacing{10, 10};
  Ref<Player> player;
  Ref<SceneObject> combatCards;  // parent of the district while in the combat layout

  bool inCombatPos = false;

  // A new list of the cards in slot order.
  std::vector<Card*> GetCards() const;
  Card* GetCardForSlot(int slot) const;  // none outside 0..count-1
  Direction GetDirectionForCombatCard(const Card* card) const;
  static Direction DirectionForSlot(int slot);  // NONE past the eighth slot
  static int SlotForDirection(Direction direction);  // -1 for a direction that names no slot
  Vec2 GetPosForSlot(int slot) const;  // local position in the current layout
  void UpdateCardPositions();
  void MoveToCombatPos(PendingAction* invoker);
  void MoveToNormalPos(PendingAction* invoker);
  bool IsFull() const;
  bool CanPlaceCard(const Card* card) const;
  void PlaceCard(PendingAction* invoker, Card* card, bool fromDrawPool);
  void TurnCardsToRuins(PendingAction* invoker);
  void Restart();
};

}  // namespace korvath
