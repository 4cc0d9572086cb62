/*
 * Moves a player's built cards between the build grid and the combat ring, adds new cards and
 * turns a discarded one into ruins. Positions and directions are worked out from the child order
 * at the time of the call, so no slot is stored. GetPosForSlot reads inCombatPos, which is why
 * both move methods flip the flag before they call UpdateCardPositions. Later steps are queued
 * with AnimationManager under the invoker; the queued lambdas hold a Ref and test it, as the
 * object may be gone by then.
 */
#include "cards/District.h"

#include "cards/Card.h"
#include "cards/Player.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "engine/GameRandom.h"
#include "engine/MatchCampaign.h"
#include "engine/MatchMetrics.h"
#include "platform/runtime/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "presentation/AudioManager.h"

namespace korvath {
namespace {

struct SlotCell {
  Direction direction;
  int column;
  int row;
};

// Slot -> combat direction and combat-layout cell; the centre cell stays empty.
constexpr SlotCell kCombatSlots[] = {
    {Direction::UP, 1, 0},         {Direction::DOWN, 1, 2},        {Direction::LEFT, 0, 1},
    {Direction::RIGHT, 2, 1},      {Direction::UPPER_LEFT, 0, 0},  {Direction::UPPER_RIGHT, 2, 0},
    {Direction::LOWER_LEFT, 0, 2}, {Direction::LOWER_RIGHT, 2, 2},
};
// Must equal the number of entries in kCombatSlots, since it bounds the indexing of that table.
constexpr int kCombatSlotCount = 8;

}  // namespace

// Children without a Card are skipped, so an index into this list can differ from the slot.
std::vector<Card*> District::GetCards() const {
  std::vector<Card*> cards;
  const SceneObject& slots = gameObject();
  cards.reserve(static_cast<size_t>(slots.ChildCount()));
  for (int i = 0; i < slots.ChildCount(); ++i)
    if (Card* card = slots.GetChild(i)->GetComponent<Card>()) cards.push_back(card);
  return cards;
}

Card* District::GetCardForSlot(int slot) const {
  SceneObject* child = gameObject().GetChild(slot);
  return child ? child->GetComponent<Card>() : nullptr;
}

Direction District::DirectionForSlot(int slot) {
  if (slot < 0 || slot >= kCombatSlotCount) return Direction::NONE;
  return kCombatSlots[slot].direction;
}

int District::SlotForDirection(Direction direction) {
  for (int slot = 0; slot < kCombatSlotCount; ++slot)
    if (kCombatSlots[slot].direction == direction) return slot;
  return -1;
}

Direction District::GetDirectionForCombatCard(const Card* card) const {
  if (!card || card->gameObject().parent() != &gameObject()) return Direction::NONE;
  return DirectionForSlot(card->gameObject().GetSiblingIndex());
}

// With the default cell and spacing, build slot 5 gives c = 5 % 4 - 2 = -1, so x = -50 - 10 = -60
// and y = -70 - 10 = -80. Combat slot 3 is column 2, row 1: x = 250 + 20 = 270, y = -210 - 10 =
// -220. A slot outside the table shares the lower right cell in combat.
Vec2 District::GetPosForSlot(int slot) const {
  float w = cellSize.x, h = cellSize.y, s = cellSpacing.x, t = cellSpacing.y;
  if (!inCombatPos) {
    float c = static_cast<float>(slot % 4 - 2);
    return {(c + 0.5f) * w + c * s, slot < 4 ? 0.5f * h : -0.5f * h - t};
  }
  SlotCell cell = slot >= 0 && slot < kCombatSlotCount ? kCombatSlots[slot] : SlotCell{Direction::NONE, 2, 2};
  float column = static_cast<float>(cell.column), row = static_cast<float>(cell.row);
  return {(column + 0.5f) * w + column * s, -(row + 0.5f) * h - row * t};
}

void District::UpdateCardPositions() {
  std::vector<SceneObject*> children = gameObject().Children();
  for (int slot = 0; slot < static_cast<int>(children.size()); ++slot)
    Tweens::MoveLocal(children[slot], GetPosForSlot(slot), AnimationManager::COMBAT_POS_DURATION());
}

void District::MoveToCombatPos(PendingAction* invoker) {
  if (inCombatPos) return;
  inCombatPos = true;
  UpdateCardPositions();
  AnimationManager::AddTween(Tweens::MoveLocal(&gameObject(), combatPos, AnimationManager::COMBAT_POS_DURATION()),
                              invoker);
  Ref<District> self(this);
  AnimationManager::AddAction(
      [self](PendingAction*) {
        if (self) self->gameObject().SetParent(self->combatCards.Get(), true);
      },
      invoker);
}

// The parent is restored before the tween is made because normalPos is local to the player's
// object; MoveToCombatPos instead queues its parent change after the tween.
void District::MoveToNormalPos(PendingAction* invoker) {
  if (!inCombatPos) return;
  inCombatPos = false;
  UpdateCardPositions();
  if (player) gameObject().SetParent(&player->gameObject(), true);
  AnimationManager::AddTween(Tweens::MoveLocal(&gameObject(), normalPos, AnimationManager::COMBAT_POS_DURATION()),
                              invoker);
}

// Counts children, with or without a Card; without an engine there is no limit.
bool District::IsFull() const {
  return GameEngine::instance && gameObject().ChildCount() >= GameEngine::instance->maxCardsPerDistrict;
}

// A card already placed is not asked to be affordable again.
bool District::CanPlaceCard(const Card* card) const {
  if (IsFull()) return false;
  return card->placed() || card->CanAfford();
}

// Checks neither room nor cost, so callers ask CanPlaceCard first. The child count before the move
// is the next free slot: with three children the card heads for slot 3.
void District::PlaceCard(PendingAction* invoker, Card* card, bool fromDrawPool) {
  if (!invoker) invoker = AnimationManager::GetNewRootAction();
  Vec2 target = gameObject().TransformPoint(GetPosForSlot(gameObject().ChildCount()));
  AudioClipPtr buildClip = AudioManager::instance ? AudioManager::instance->clipBuild : nullptr;
  card->MoveToNewParent(invoker, &gameObject(), target, false, true, buildClip, nullptr, 0);
  Ref<Card> placed(card);
  AnimationManager::AddAction(
      [placed, fromDrawPool](PendingAction* node) {
        if (!placed) return;
        placed->SetPlaced(true);
        placed->destroyIfDiscardedFromDrawPool = false;
        if (GameEngine* engine = GameEngine::instance) {
          placed->roundsPlaced.push_back(engine->currentRound);
          if (fromDrawPool) placed->turnBought = engine->turnsTaken;
        }
        placed->RefreshUI(node);
      },
      invoker);
}

// Ruins at most one card a call, and returns before drawing a random number when no card
// qualifies.
void District::TurnCardsToRuins(PendingAction* invoker) {
  std::vector<Card*> candidates;
  for (Card* card : GetCards())
    if (card->discardedPreResolution && !card->destroyed && !card->IsWasteOrRuins()) candidates.push_back(card);
  if (candidates.empty()) return;
  if (GameEngine::instance && GameEngine::instance->campaignLevel)
    candidates = GameEngine::instance->campaignLevel->FilterRuinableCards(candidates);
  Card* chosen = candidates[GameRandom::Range(0, static_cast<int>(candidates.size()), true)];
  if (player) MatchMetrics::Game(player->userID(), MatchMetrics::GAME_EVENT_CardRuined, 0, chosen);
  chosen->TurnToWasteOrRuins(invoker, true, Card::TYPE_RUINS);
}

void District::Restart() {
  // GetCards returns a separate list, so a release that detaches children cannot upset this loop.
  for (Card* card : GetCards()) card->Release();
  inCombatPos = false;
}

}  // namespace korvath
