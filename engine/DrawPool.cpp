/*
 * Fills, passes on and empties a pool of up to four cards, each lying in one of four directional
 * slots with a cost grid beside it. The slots themselves are the record of which cards are in the
 * pool: lookups read the first child of a slot, and no separate list is kept. Drawing, replacing
 * and discarding choose cards at once but queue the visible moves on the action tree, so those
 * steps hold Ref handles and check them again when they run. RefreshUI brings cost widgets back in
 * line with the cards after such changes.
 */
#include "engine/DrawPool.h"

#include <algorithm>
#include <optional>

#include "cards/Card.h"
#include "cards/DeckManager.h"
#include "cards/GameData.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "engine/GameRandom.h"
#include "engine/MatchTutorial.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "presentation/AudioManager.h"
#include "presentation/CardEffects.h"
#include "presentation/FloatingText.h"

namespace korvath {
namespace {

// Cards() lists the cards in this order, so it decides which card is found first by the ID and
// discount searches.
constexpr Direction kCardOrder[] = {Direction::RIGHT, Direction::UP, Direction::DOWN, Direction::LEFT};
// The drawn card at position i goes to slot i of this order; with three cards the DOWN slot stays
// empty.
constexpr Direction kDealOrder[] = {Direction::UP, Direction::LEFT, Direction::RIGHT, Direction::DOWN};
constexpr Direction kSearchOrder[] = {Direction::UP, Direction::RIGHT, Direction::DOWN, Direction::LEFT};

AudioClipPtr DealClip() { return AudioManager::instance ? AudioManager::instance->clipDeal : nullptr; }

}  // namespace

std::vector<DrawPool*>& DrawPool::Existing() { return MatchContext::Current().drawPools; }

DrawPool::DrawPool() { Existing().push_back(this); }

DrawPool::~DrawPool() { std::erase(Existing(), this); }

DrawPool* DrawPool::Holding(const SceneObject& object) {
  const std::vector<DrawPool*>& pools = Existing();
  // The search climbs from the object itself through its parents, so the nearest enclosing pool
  // wins. Pools that are no longer alive are passed over.
  for (const SceneObject* o = &object; o; o = o->parent())
    for (const DrawPool* pool : pools)
      if (pool->IsAlive() && &pool->gameObject() == o) return o->GetComponent<DrawPool>();
  return nullptr;
}

void DrawPool::Init() { currentPlayer = originalPlayer; }

void DrawPool::Restart() {
  // Cards() returns its own list, so releasing cards does not disturb the loop.
  for (Card* card : Cards()) card->Release();
  currentPlayer = originalPlayer;
  RefreshUI();
}

SceneObject* DrawPool::GetSlot(Direction direction) const {
  switch (direction) {
    case Direction::UP: return topCardTransform.Get();
    case Direction::RIGHT: return rightCardTransform.Get();
    case Direction::DOWN: return bottomCardTransform.Get();
    case Direction::LEFT: return leftCardTransform.Get();
    default: return nullptr;
  }
}

SceneObject* DrawPool::GetCostsGrid(Direction direction) const {
  GridLayoutGroup* grid = nullptr;
  switch (direction) {
    case Direction::UP: grid = topCosts.Get(); break;
    case Direction::RIGHT: grid = rightCosts.Get(); break;
    case Direction::DOWN: grid = bottomCosts.Get(); break;
    case Direction::LEFT: grid = leftCosts.Get(); break;
    default: break;
  }
  return grid ? &grid->gameObject() : nullptr;
}

Card* DrawPool::GetCardByDirection(Direction direction) const {
  SceneObject* slot = GetSlot(direction);
  // Only the first child of a slot counts as its card; an empty or unassigned slot gives null.
  return slot && slot->ChildCount() > 0 ? slot->GetChild(0)->GetComponent<Card>() : nullptr;
}

InlineList<Card*, 4> DrawPool::Cards() const {
  InlineList<Card*, 4> cards;
  for (Direction direction : kCardOrder)
    if (Card* card = GetCardByDirection(direction)) cards.push_back(card);
  return cards;
}

std::vector<Card*> DrawPool::GetCards() const {
  InlineList<Card*, 4> cards = Cards();
  return {cards.begin(), cards.end()};
}

std::vector<Card*> DrawPool::GetDraftableDrawnCards() const {
  std::vector<Card*> cards;
  for (Card* card : Cards())
    if (!card->undraftable) cards.push_back(card);
  return cards;
}

Direction DrawPool::GetDirectionOfCard(const Card* card) const {
  // A null card matches no slot, not even an empty one, and yields NONE.
  for (Direction direction : kSearchOrder)
    if (card && GetCardByDirection(direction) == card) return direction;
  return Direction::NONE;
}

Card* DrawPool::FindCardByCardID(const std::string& cardID) const {
  for (Card* card : Cards())
    if (card->cardID == cardID) return card;
  return nullptr;
}

Card* DrawPool::FindCardWithDiscount(const std::string& resource, int& index) const {
  for (Card* card : Cards()) {
    std::vector<std::string> costs = card->resourceCosts();
    auto found = std::find(costs.begin(), costs.end(), resource);
    if (found != costs.end()) {
      // The index is the position in this card's cost list. A match can also be at 0, so callers
      // must tell success from failure by the returned card.
      index = static_cast<int>(found - costs.begin());
      return card;
    }
  }
  index = 0;
  return nullptr;
}

SceneObject* DrawPool::DealSource() const { return currentPlayer ? currentPlayer->offscreenCards.Get() : nullptr; }

// ---- Filling ----

void DrawPool::DrawCards(PendingAction* invoker) {
  // Filling needs an empty pool; a repeated call while cards remain changes nothing.
  if (!Cards().empty()) return;
  GameEngine& engine = *GameEngine::instance;
  Player& owner = *originalPlayer;
  int n = engine.cityFull ? 3 : 4;

  std::vector<Ref<Card>> drawn;
  bool holdsRivalCard = false;
  if (!engine.cityFull) {
    for (int i = 0; i < n; ++i) {
      // The first card of round 0 is requested as a generator. Outside the tutorial, the shuffle
      // below then makes its slot unpredictable; in the tutorial it stays first and lands in the
      // UP slot.
      std::string guaranteeType = i == 0 && engine.currentRound == 0 ? Card::TYPE_GENERATOR : "";
      Card* card = DeckManager::instance->DrawCard(&owner, guaranteeType);
      holdsRivalCard = holdsRivalCard || card->drawnAsPinnedCard;
      drawn.emplace_back(card);
    }
  } else {
    for (int i = 0; i < n; ++i) {
      // An empty city deck is refilled from the discards in the middle of the draw. With one card
      // in the deck and two discards, the first pass takes the deck's card, the second turns the
      // discards into the deck and the third takes what is left. If both run out, fewer than three
      // cards are dealt.
      if (owner.cityDeck.empty()) {
        if (owner.cityDiscards.empty()) break;
        GameEngine::Shuffle(owner.cityDiscards, true);
        owner.cityDeck = std::move(owner.cityDiscards);
        // A moved-from vector has no guaranteed content, so it is cleared explicitly to keep cards
        // from being in both piles.
        owner.cityDiscards.clear();
      }
      int index = GameRandom::Range(0, static_cast<int>(owner.cityDeck.size()), true);
      drawn.push_back(owner.cityDeck[index]);
      owner.cityDeck.erase(owner.cityDeck.begin() + index);
    }
  }
  bool inTutorial = MatchTutorial::Running();
  if (engine.currentRound == 0 && !inTutorial) GameEngine::Shuffle(drawn, true);

  Ref<DrawPool> self = this;
  // Children of this node run in parallel, and each card's index staggers its start: at multiplier
  // 1 the four moves begin after 0, 0.1, 0.2 and 0.3 seconds.
  PendingAction* deal = AnimationManager::AddAction(nullptr, invoker, true);
  for (int i = 0; i < static_cast<int>(drawn.size()); ++i) {
    AnimationManager::AddAction(
        [self, card = drawn[i], i](PendingAction* node) {
          if (self && card)
            self->DrawSingleCard(node, card.Get(), self->DealSource(), self->GetSlot(kDealOrder[i]), i);
        },
        deal);
  }
  AnimationManager::AddAction(
      [self, drawn, holdsRivalCard](PendingAction* node) {
        if (!self) return;
        self->RefreshUI();
        self->RefreshCardAbilityVisibility();
        if (!holdsRivalCard) return;
        // Pinned cards are collected when this step runs, and cards destroyed since the draw are
        // left out.
        std::vector<Ref<Card>> pinned;
        for (const Ref<Card>& card : drawn)
          if (card && card->drawnAsPinnedCard) pinned.push_back(card);
        for (const Ref<Card>& card : pinned) {
          if (CardEffects* effects = card->GetComponent<CardEffects>()) effects->StartGlow(true);
          FloatingText::Show(card->gameObject().position(), "Guaranteed Card!", ColorEnum::Gold);
        }
        // The pause is queued between the glow and the reveal steps, so the player sees which
        // cards are special before they are turned over. The reveal steps check their card again
        // because it may be gone after the wait.
        AnimationManager::AddPause(AnimationManager::REVEAL_RIVAL_CARD_PAUSE(), node);
        for (const Ref<Card>& card : pinned) {
          AnimationManager::AddAction(
              [card](PendingAction* reveal) {
                if (!card) return;
                CardEffects* effects = card->GetComponent<CardEffects>();
                if (effects) effects->SetCardBackImageActive(false, "", std::nullopt);
                card->RefreshUI(reveal);
                if (!effects) return;
                effects->StopGlow(true);
                effects->Explode();
                effects->GlowBurst(true);
              },
              node);
        }
      },
      invoker);
}

void DrawPool::DrawSingleCard(PendingAction* invoker, Card* card, SceneObject* sourceTransform,
                              SceneObject* destinationParent, int delayIndex) {
  card->originalOwner = currentPlayer;
  // The card is put at the deal source first, so that the move below starts there and not from
  // wherever the card was.
  card->gameObject().SetParent(sourceTransform, false);
  card->gameObject().SetLocalPosition({0, 0});
  card->costDiscounted = false;
  card->RefreshUI(nullptr);
  // One deal sound for both pools: only the pool of net player 0 plays it.
  AudioClipPtr endSound = currentPlayer && currentPlayer->netID() == 0 ? DealClip() : nullptr;
  card->MoveToNewParent(invoker, destinationParent, std::nullopt, false, false, endSound, nullptr,
                        AnimationManager::FAST_OVERLAP_DELAY() * static_cast<float>(delayIndex));
  Ref<DrawPool> self = this;
  AnimationManager::AddAction(
      [self](PendingAction*) {
        if (self) self->RefreshUI();
      },
      invoker);
}

// ---- Passing ----

void DrawPool::HandleSwapDecks(PendingAction* invoker) {
  // Cards to be replaced are marked undraftable right away, while the replacement itself waits for
  // the queued step. Cards that stay are made draftable again.
  std::vector<Ref<Card>> toReplace;
  for (Card* card : Cards()) {
    card->undraftable = false;
    if (card->drawnAsPinnedCard || card->replaceIfPassed) {
      card->undraftable = true;
      toReplace.emplace_back(card);
    }
    // Discounts belong to the player who received them.
    card->costDiscounted = false;
    card->free = false;
    card->RefreshUI(invoker);
  }

  Ref<DrawPool> self = this;
  AnimationManager::AddAction(
      [self, toReplace](PendingAction* node) {
        if (!self) return;
        for (int i = 0; i < static_cast<int>(toReplace.size()); ++i) {
          Card* replaced = toReplace[i].Get();
          Direction direction = self->GetDirectionOfCard(replaced);
          if (direction == Direction::NONE) continue;  // it has left the pool meanwhile
          Ref<SceneObject> slot = self->GetSlot(direction);
          // A card without a phase borrows that of the first other card in the pool that has one,
          // so the replacement fits its neighbours. If none has one, PHASE_NONE is passed on.
          PhaseEnum phase = replaced->phase;
          if (phase == PhaseEnum::PHASE_NONE) {
            for (Card* other : self->Cards()) {
              if (other != replaced && other->phase != PhaseEnum::PHASE_NONE) {
                phase = other->phase;
                break;
              }
            }
          }
          DeckManager& deck = *DeckManager::instance;
          std::string id = deck.GetRandomCardIDOfPhase(phase, self->currentPlayer.Get());
          Ref<Card> replacement = GameData::instance->CreateCard(id);
          // The ID leaves the deck before the next turn of the loop, so the same deck entry cannot
          // serve two replacements.
          deck.RemoveCard(id);
          AnimationManager::AddAction(
              [self, slot, replacement, old = toReplace[i], i](PendingAction* child) {
                if (!self || !replacement) return;
                // The old card gives up its place only once the new one's move has been set up.
                // The slot was looked up beforehand, so this step does not depend on the old card
                // still being in it.
                self->DrawSingleCard(child, replacement.Get(), self->DealSource(), slot.Get(), i);
                if (old) old->Release();
              },
              node);
        }
      },
      invoker, true);
}

// ---- Discarding ----

void DrawPool::DiscardDrawnCards(PendingAction* invoker, bool toCityDiscards) {
  // Costs go first, while the cards are still in their slots; afterwards Cards() might no longer
  // reach them to clear their references.
  RemoveAllCosts();
  InlineList<Card*, 4> cards = Cards();
  for (int i = 0; i < static_cast<int>(cards.size()); ++i) DiscardFromDrawnCards(invoker, cards[i], toCityDiscards, i);
}

void DrawPool::DiscardFromDrawnCards(PendingAction* invoker, Card* card, bool toCityDiscards, int delayIndex) {
  // Cards outside this pool, and null, are ignored, so a card that has already left is not added
  // to a pile twice.
  if (GetDirectionOfCard(card) == Direction::NONE) return;
  card->undraftable = false;
  card->free = false;
  // The pile is updated immediately, while the move away is only queued. Its delay grows with the
  // index: at multiplier 1 the fourth card starts after 0.6 seconds.
  OnDiscardDrawnCard(card, toCityDiscards);
  card->MoveToNewParent(invoker, DealSource(), std::nullopt, !toCityDiscards, false, nullptr, DealClip(),
                        AnimationManager::OVERLAP_DELAY() * static_cast<float>(delayIndex));
}

void DrawPool::OnDiscardDrawnCard(Card* card, bool toCityDiscards) {
  if (card->destroyIfDiscardedFromDrawPool) return;  // it leaves the game
  // City discards keep the card object itself, so it can be drawn again later. The general deck
  // gets back only the card ID.
  if (toCityDiscards) {
    if (Player* player = card->GetCurrentPlayer()) player->cityDiscards.emplace_back(card);
  } else {
    DeckManager::instance->AddCard(card->cardID);
  }
}

// ---- Display ----

void DrawPool::RemoveAllCosts() {
  for (Direction direction : kCardOrder) {
    SceneObject* grid = GetCostsGrid(direction);
    if (!grid) continue;
    for (SceneObject* child : grid->Children())
      if (Stat* stat = child->GetComponent<Stat>()) stat->Release();
  }
  // Stat widgets are pooled and may be reused elsewhere, so the cards must forget the ones just
  // released.
  for (Card* card : Cards()) {
    card->currentCostsGrid.Reset();
    card->currentCostStats.clear();
  }
}

void DrawPool::RemoveStrayCosts() {
  for (Direction direction : kCardOrder) {
    SceneObject* grid = GetCostsGrid(direction);
    if (!grid) continue;
    Card* owner = GetCardByDirection(direction);
    // A widget survives only if the card in this slot points at this very grid, its cost stats are
    // intact and the widget is among them. Anything else in the grid, such as costs left by a
    // previous card, is released.
    bool ownerKeeps = owner && owner->currentCostsGrid.Get() == grid && owner->CostStatsIntact();
    auto kept = [owner, ownerKeeps](const Stat* stat) {
      return ownerKeeps && std::any_of(owner->currentCostStats.begin(), owner->currentCostStats.end(),
                                       [stat](const Ref<Stat>& shown) { return shown.Get() == stat; });
    };
    for (SceneObject* child : grid->Children())
      if (Stat* stat = child->GetComponent<Stat>(); stat && !kept(stat)) stat->Release();
  }
  // The second pass covers the other side: a card that changed slots or lost some widgets drops
  // its whole record, so that no stale reference to a grid or widget remains.
  for (Card* card : Cards())
    if (card->currentCostsGrid.Get() != GetCostsGrid(GetDirectionOfCard(card)) || !card->CostStatsIntact()) {
      card->currentCostsGrid.Reset();
      card->currentCostStats.clear();
    }
}

void DrawPool::RefreshUI() {
  // Stray widgets are removed before the cards refresh, so the cards start from records that match
  // their slots.
  RemoveStrayCosts();
  for (Card* card : Cards()) card->RefreshUI(nullptr);
}

void DrawPool::RefreshCardAbilityVisibility() {
  for (Card* card : Cards()) card->RefreshAbilityVisibility();
}

}  // namespace korvath
