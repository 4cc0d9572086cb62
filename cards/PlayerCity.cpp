// The side's city: every card it bought in the match. Between rounds some city cards go back
// into the district; in the final round the whole city becomes the side's draw pile.
#include <algorithm>

#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"

#include <utility>
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/MatchCampaign.h"
#include "platform/runtime/SceneObject.h"
#include "presentation/AudioManager.h"

namespace korvath {
namespace {

// Both the most cards drawn per round and the number ChooseCityCards needs before it keeps to its
// filtered list.
constexpr int kCityCardsPerRound = 4;

GameEngine& Engine() { return *GameEngine::instance; }

// Turns plain pointers into Refs, so that a queued action can tell whether a card still exists
// when it runs.
std::vector<Ref<Card>> Listed(const std::vector<Card*>& cards) { return {cards.begin(), cards.end()}; }

// Waste and ruins sort after every standard type.
std::string TypeSortText(const Card& card) {
  return card.type == Card::TYPE_RUINS || card.type == Card::TYPE_WASTE ? "z" + card.type : card.type;
}

// The city as shown: in city order, or by type, then by id and the rounds the card was placed.
std::vector<Card*> CityList(const Player& player, bool sorted) {
  std::vector<Card*> cards;
  for (const Ref<Card>& card : player.cityDiscards)
    if (card) cards.push_back(card.Get());
  // The sort is stable, so cards equal in type, id and round count keep their city order. Showing
  // and hiding with the same sorted value therefore walk the cards in the same sequence while the
  // city is unchanged.
  if (sorted)
    std::stable_sort(cards.begin(), cards.end(), [](const Card* a, const Card* b) {
      std::string typeA = TypeSortText(*a), typeB = TypeSortText(*b);
      if (typeA != typeB) return typeA < typeB;
      return a->cardID + std::to_string(a->roundsPlaced.size()) < b->cardID + std::to_string(b->roundsPlaced.size());
    });
  return cards;
}

float OverlapDelay(int index, bool slowOverlapDelay) {
  // Card 0 starts at once; card 3 waits three delays, or eighteen when slow.
  return static_cast<float>(index) * AnimationManager::FAST_OVERLAP_DELAY() * (slowOverlapDelay ? 6.0f : 1.0f);
}

AudioClipPtr DealClip() { return AudioManager::instance ? AudioManager::instance->clipDeal : nullptr; }

}  // namespace

void Player::UndiscardAllCards(PendingAction* invoker) {
  // The district is listed now but the cards are revived later: one that enters in between is not
  // touched, while discardedPreResolution is read only when the action runs.
  std::vector<Ref<Card>> cards = Listed(district->GetCards());
  AnimationManager::AddAction(
      [cards](PendingAction* node) {
        for (const Ref<Card>& card : cards)
          if (card && card->discardedPreResolution) card->UndiscardPreResolution(node, true);
      },
      invoker);
}

void Player::RestoreAllCards(PendingAction* invoker) {
  // Also a list taken at call time, but here each card still alive is restored, knocked out or
  // not.
  std::vector<Ref<Card>> cards = Listed(district->GetCards());
  AnimationManager::AddAction(
      [cards](PendingAction* node) {
        for (const Ref<Card>& card : cards)
          if (card) card->OnRestoration(node);
      },
      invoker);
}

std::vector<Card*> Player::GetEligibleCityCardsForCurrentRound() const {
  int round = Engine().currentRound;
  auto placedIn = [](const Card& card, int r) {
    return std::find(card.roundsPlaced.begin(), card.roundsPlaced.end(), r) != card.roundsPlaced.end();
  };
  std::vector<Card*> eligible;
  for (const Ref<Card>& card : cityDiscards) {
    if (!card) continue;
    // In round 3, a card placed in rounds 1 and 2 is held back, while one placed only in round 1
    // or only in round 2 may return. Below round 2 the test is always false, so the whole city is
    // eligible.
    bool twoRoundsInARow = round >= 2 && placedIn(*card, round - 1) && placedIn(*card, round - 2);
    if (!twoRoundsInARow) eligible.push_back(card.Get());
  }
  return eligible;
}

// Counts the city and the draw pile together but not the district. Waste is recognised by card id,
// ruins by type.
int Player::NumWasteDeckCards() const {
  std::vector<Card*> cards = GetDeckCards();
  return static_cast<int>(
      std::count_if(cards.begin(), cards.end(), [](const Card* c) { return c->cardID == Card::ID_WASTE; }));
}

int Player::NumRuinedDeckCards() const {
  std::vector<Card*> cards = GetDeckCards();
  return static_cast<int>(
      std::count_if(cards.begin(), cards.end(), [](const Card* c) { return c->type == Card::TYPE_RUINS; }));
}

std::vector<Card*> Player::GetDeckCards() const {
  std::vector<Card*> cards;
  for (const auto* list : {&cityDiscards, &cityDeck})
    for (const Ref<Card>& card : *list)
      if (card) cards.push_back(card.Get());
  return cards;
}

std::vector<Ref<Card>> Player::ChooseCityCards() {
  GameEngine& engine = Engine();
  const Player* opponent = engine.GetOtherPlayer(this);
  // A side may bring back one more waste or ruined card than the opponent holds, no more.
  int wasteAllowance = opponent && NumWasteDeckCards() > opponent->NumWasteDeckCards() ? 1 : 0;
  int ruinsAllowance = opponent && NumRuinedDeckCards() > opponent->NumRuinedDeckCards() ? 1 : 0;
  std::vector<Card*> eligible = GetEligibleCityCardsForCurrentRound();
  std::vector<Card*> filtered;
  // The list is still in city order here, so an allowance goes to the first waste or ruined card
  // in the city, not to a random one.
  for (Card* card : eligible) {
    if (card->cardID == Card::ID_WASTE) {
      if (wasteAllowance == 0) continue;
      --wasteAllowance;
    }
    if (card->type == Card::TYPE_RUINS) {
      if (ruinsAllowance == 0) continue;
      --ruinsAllowance;
    }
    filtered.push_back(card);
  }
  // With fewer than four cards left, the filter is dropped and the whole eligible list is used.
  // Five eligible cards, two of them waste with no allowance, leave three, so the draw is made
  // from all five.
  std::vector<Card*> draw = static_cast<int>(filtered.size()) >= kCityCardsPerRound ? filtered : eligible;
  GameEngine::Shuffle(draw, true);
  // The campaign level reorders after the shuffle, so its order decides which cards are among the
  // first four.
  if (engine.campaignLevel) draw = engine.campaignLevel->ReorderCityRedrawCards(draw);
  std::vector<Ref<Card>> chosen;
  for (int i = 0; i < kCityCardsPerRound && i < static_cast<int>(draw.size()); ++i) {
    chosen.emplace_back(draw[i]);
    // A chosen card leaves the city at once, so the waste and ruins counts no longer include it if
    // the opponent chooses afterwards. A short list simply gives fewer than four cards.
    std::erase(cityDiscards, chosen.back());
  }
  return chosen;
}

void Player::DrawCityCards(PendingAction* invoker) {
  Engine().MakeCityDraws(false);
  // The exchange empties cityDraw while taking its cards, so a repeated call cannot place the same
  // ones twice.
  for (Ref<Card>& card : std::exchange(cityDraw, {})) {
    Ref<District> target = district;
    AnimationManager::AddAction(
        [card, target](PendingAction* node) {
          if (card && target) target->PlaceCard(node, card.Get(), false);
        },
        invoker);
  }
}

void Player::DisplayAllCityCards(PendingAction* invoker, bool slowOverlapDelay, bool sorted) {
  std::vector<Card*> cards = CityList(*this, sorted);
  // Also keeps the spacing below from dividing by zero.
  if (cards.empty()) return;
  bool finalRound = Engine().cityFull;
  float width = gameObject().size().x;
  float n = static_cast<float>(cards.size());
  // The row fills 0.8 of the player's width. At width 1000, five cards are 160 apart, from x -320
  // to 320; in the final round eight cards make two rows of four, 200 apart, from -300 to 300.
  float spacing = finalRound ? 0.8f * width / (n * 0.5f) : 0.8f * width / n;
  // Rounded down, so an odd city puts the extra card in the second row: seven cards split into
  // three and four.
  int half = static_cast<int>(cards.size()) / 2;
  auto slotHeight = [this](int slot) { return district->gameObject().TransformPoint(district->GetPosForSlot(slot)).y; };
  SceneObject* parent = gameObject().parent();
  for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
    float y = slotHeight(4);
    float x;
    if (finalRound) {  // two rows of half the city each
      int j = i;
      if (i >= half) {
        y = slotHeight(0);
        j = i - half;
      }
      x = spacing * (static_cast<float>(j) + 0.5f - n * 0.25f);
    } else {  // one row centred on the player
      x = spacing * (static_cast<float>(i) + 0.5f - n * 0.5f);
    }
    Vec2 target = parent ? parent->TransformPoint({x, 0}) : Vec2{x, 0};
    // Only x goes through the parent. The height comes from slotHeight, which has already
    // transformed it, so it replaces the y computed above.
    target.y = y;
    cards[i]->MoveToNewParent(invoker, &gameObject(), target, false, false, DealClip(), nullptr,
                              OverlapDelay(i, slowOverlapDelay));
  }
}

// Moves the cards to the hidden holder without taking them out of cityDiscards, so they can still
// be counted and chosen later.
void Player::HideUnusedCityCards(PendingAction* invoker, bool slowOverlapDelay, bool sorted) {
  std::vector<Card*> cards = CityList(*this, sorted);
  for (int i = 0; i < static_cast<int>(cards.size()); ++i)
    cards[i]->MoveToNewParent(invoker, offscreenCards.Get(), std::nullopt, false, false, nullptr, DealClip(),
                              OverlapDelay(i, slowOverlapDelay));
}

void Player::PrepareCityForFinalTurn(PendingAction* invoker) {
  Engine().MakeCityDraws(true);
  cityDeck.clear();
  // The order holds positions in cityDiscards, so the pile must be built before that list is
  // cleared. A city of A, B, C with the order 2, 0, 1 becomes the pile C, A, B; a position past
  // the end is skipped.
  for (int index : std::exchange(cityDeckOrder, {}))
    if (index < static_cast<int>(cityDiscards.size())) cityDeck.push_back(cityDiscards[index]);
  cityDiscards.clear();
  if (originalDrawPool) originalDrawPool->DiscardDrawnCards(invoker, false);
}

}  // namespace korvath
