/*
 * Exercises a match's draw pools: listing and finding their cards, dealing, swapping, discarding
 * and hiding them, and finding the pool that holds an object. Most tests put cards into slots by
 * hand or ask a pool to deal, then run the host until the queued steps are over before they look
 * at slots, deck and city piles, since that work is not finished when the call returns. The cases
 * of a looping test share one scene, so each loop that fills a pool restarts it first. The last
 * test needs no match and builds a bare object tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "cards/Card.h"
#include "engine/GameRandom.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/CardEffects.h"
#include "presentation/FloatingText.h"
#include "scripted/Tutorial.h"
#include "tests/scene/MatchSceneFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

using D = Direction;

// Adds shorthands to the match scene for placing cards, waiting out animations and telling where a
// card has ended up.
class DrawPoolTest : public MatchSceneFixture {
 protected:
  DrawPoolTest() {
    NetworkPlayer::userIDOfNetPlayer0 = "alice";
    // The deck has to be filled before a test starts, because Put takes ids out of it and a deal
    // draws from it.
    scene.deck->LoadDeck();
  }

  // Goes through originalDrawPool rather than currentDrawPool, which SwapDrawPools exchanges
  // between the two players.
  DrawPool& pool(Player* player) const { return *player->originalDrawPool; }

  // A card of the table (taken out of the deck) in a slot of the pool.
  Card* Put(DrawPool& drawPool, Direction slot, int tableIndex = 0) {
    const std::string& id = data->allDraftableCardIDs.at(static_cast<size_t>(tableIndex));
    // With the id out of the deck, a later InDeck check tells whether a discard really brought it
    // back.
    scene.deck->RemoveCard(id);
    Card* card = data->CreateCard(id);
    // Parenting to the slot is all it takes to make this a pool card; nothing is registered with
    // the pool itself.
    card->gameObject().SetParent(drawPool.GetSlot(slot), false);
    return card;
  }

  // Lets every queued step and flight finish.
  void Settle() { host.RunSeconds(6); }

  std::string CardOfType(const std::string& type) const {
    for (const std::string& id : data->allDraftableCardIDs)
      if (data->GetCardType(id) == type) return id;
    return "";
  }

  // Compares ids, not card objects, so the answer holds for a card whose object has already been
  // released.
  bool InDeck(const std::string& id) const {
    const auto& deck = scene.deck->fullDeck;
    return std::find(deck.begin(), deck.end(), id) != deck.end();
  }

  // A released card is switched off and hangs directly under the runtime root. The object still
  // exists, which is why tests may go on reading a released card's id and flags.
  bool Released(Card* card) { return !card->gameObject().activeSelf() && card->gameObject().parent() == &rt.root(); }
};

// Positions are compared with a small tolerance, because a flight reaches its goal through float
// arithmetic.
void ExpectAt(const SceneObject& object, Vec2 position) {
  EXPECT_NEAR(object.position().x, position.x, 0.01f);
  EXPECT_NEAR(object.position().y, position.y, 0.01f);
}

TEST_F(DrawPoolTest, CardsAreListedRightTopBottomLeft) {
  // The occupied slots are given in the order they are filled and the listed ones in the order
  // expected back. Filling LEFT before DOWN must still list DOWN first, so the order comes from
  // the slots and not from insertion.
  const struct {
    std::vector<Direction> occupied, listed;
  } cases[] = {
      {{}, {}},
      {{D::LEFT, D::DOWN}, {D::DOWN, D::LEFT}},
      {{D::LEFT, D::UP}, {D::UP, D::LEFT}},
      {{D::UP, D::LEFT, D::RIGHT, D::DOWN}, {D::RIGHT, D::UP, D::DOWN, D::LEFT}},  // stays for the lookups below
  };
  for (const auto& c : cases) {
    DrawPool& drawPool = pool(top());
    drawPool.Restart();
    // The loop index doubles as the table index, so the cards of one case have different ids.
    for (size_t i = 0; i < c.occupied.size(); ++i) Put(drawPool, c.occupied[i], static_cast<int>(i));
    std::vector<Direction> listed;
    for (Card* card : drawPool.GetCards()) listed.push_back(drawPool.GetDirectionOfCard(card));
    EXPECT_EQ(listed, c.listed);
  }
  DrawPool& drawPool = pool(top());
  // Index 5 keeps this card apart from indices 0 to 3, which the last case has put into the top
  // pool.
  Card* foreign = Put(pool(bottom()), D::UP, 5);
  EXPECT_EQ(drawPool.GetDirectionOfCard(foreign), D::NONE);
  // These directions have no slot in a pool, and asking for them yields null rather than an error.
  for (Direction none : {D::TAP, D::NONE, D::LOWER_LEFT, D::TRASH}) EXPECT_EQ(drawPool.GetCardByDirection(none), nullptr);

  Card* left = drawPool.GetCardByDirection(D::LEFT);
  // With the UP card barred, the draftable list is the usual order without it: RIGHT, DOWN, LEFT.
  drawPool.GetCardByDirection(D::UP)->undraftable = true;
  EXPECT_EQ(drawPool.GetDraftableDrawnCards(), (std::vector<Card*>{drawPool.GetCardByDirection(D::RIGHT),
                                                                   drawPool.GetCardByDirection(D::DOWN), left}));
  EXPECT_EQ(drawPool.FindCardByCardID(left->cardID), left);
  EXPECT_EQ(drawPool.FindCardByCardID("nosuchcard"), nullptr);

  left->SetResourceCosts({"Wood", "Iron", "Iron"});  // sorted: Iron, Iron, Wood
  // Starting at -1 makes both writes visible: a hit stores the position within the sorted costs,
  // here 2 for Wood after two Irons, and a miss stores 0. A caller must therefore test the
  // returned card, because 0 is also a valid position.
  int index = -1;
  EXPECT_EQ(drawPool.FindCardWithDiscount("Wood", index), left);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(drawPool.FindCardWithDiscount("Unobtainium", index), nullptr);
  EXPECT_EQ(index, 0);
}

TEST_F(DrawPoolTest, APoolThatStillHoldsACardDrawsNothing) {
  // One card is enough to block the whole deal, even though the three other slots are free.
  Put(pool(top()), D::LEFT);
  size_t deckSize = scene.deck->fullDeck.size();
  pool(top()).DrawCards(AnimationManager::GetNewRootAction());
  Settle();
  EXPECT_EQ(pool(top()).GetCards().size(), 1u);
  EXPECT_EQ(scene.deck->fullDeck.size(), deckSize);
}

TEST_F(DrawPoolTest, TheFirstRoundDealsFourWithTheGeneratorInAnySlot) {
  // Collects the slot the Generator lands in for each seed, to show that it varies.
  std::set<Direction> generatorSlots;
  for (int seed = 1; seed <= 12; ++seed) {
    GameRandom::SetSeed(seed, true);
    // Reloading brings back the cards dealt for the previous seed, so every seed starts from a
    // full deck.
    scene.deck->LoadDeck();
    pool(top()).Restart();
    pool(top()).DrawCards(AnimationManager::GetNewRootAction());
    Settle();
    std::vector<Card*> cards = pool(top()).GetCards();
    ASSERT_EQ(cards.size(), 4u);
    for (Card* card : cards) {
      EXPECT_EQ(card->originalOwner.Get(), top());
      EXPECT_FALSE(InDeck(card->cardID));
    }
    auto generator = std::find_if(cards.begin(), cards.end(),
                                  [](const Card* card) { return card->type == Card::TYPE_GENERATOR; });
    // Must be an assertion that stops the test, since the iterator is dereferenced on the next
    // line.
    ASSERT_NE(generator, cards.end());
    generatorSlots.insert(pool(top()).GetDirectionOfCard(*generator));
  }
  // A Generator with a fixed slot would leave one entry after all twelve seeds; two different
  // slots already prove the shuffle.
  EXPECT_GT(generatorSlots.size(), 1u);

  // A tutorial deals in order: the guaranteed Generator lands top.
  Tutorial tutorial;
  // The manager is given the address of a local, so ClearTutorial has to run before this test
  // returns.
  TutorialManager::instance->SetCurrentTutorial(&tutorial);
  for (int seed = 1; seed <= 4; ++seed) {
    GameRandom::SetSeed(seed, true);
    scene.deck->LoadDeck();
    pool(top()).Restart();
    pool(top()).DrawCards(AnimationManager::GetNewRootAction());
    Settle();
    EXPECT_EQ(pool(top()).GetCardByDirection(D::UP)->type, Card::TYPE_GENERATOR);
  }
  TutorialManager::instance->ClearTutorial();
}

TEST_F(DrawPoolTest, APinnedRivalCardIsDealtAsGuaranteedAndRevealed) {
  std::string pinnedID = data->allDraftableCardIDs.at(3);
  // Schedules the card under 0, and the deal uses the entry up: the list is empty afterwards, so
  // the same card is not guaranteed a second time.
  top()->rivalCardTurns = {{0, pinnedID}};
  pool(top()).DrawCards(AnimationManager::GetNewRootAction());
  Settle();
  Card* pinned = pool(top()).FindCardByCardID(pinnedID);
  // The lookup gives null when the card was not dealt, and the lines below dereference it.
  ASSERT_TRUE(pinned);
  EXPECT_TRUE(pinned->drawnAsPinnedCard);
  EXPECT_TRUE(top()->rivalCardTurns.empty());
  CardEffects& effects = *pinned->GetComponent<CardEffects>();
  EXPECT_FALSE(effects._glow);  // the reveal has ended the pinned-card glow
  EXPECT_FALSE(effects.IsCardBackImageActive());
  bool announced = false;
  for (FloatingText* text : rt.root().GetComponentsInChildren<FloatingText>(true))
    announced = announced || text->text->text == "Guaranteed Card!";
  EXPECT_TRUE(announced);
}

TEST_F(DrawPoolTest, TheFinalRoundDealsThreeFromTheCityOrWhatIsLeft) {
  engine->cityFull = true;
  engine->currentRound = 3;
  // Three slots are dealt at most and DOWN stays empty. Five city cards fill UP, LEFT and RIGHT
  // and leave two behind, two cards fill only UP and LEFT, and none leaves the pool empty without
  // failing.
  const struct {
    int cityCards;
    std::vector<Direction> filled;
  } cases[] = {{5, {D::UP, D::LEFT, D::RIGHT}}, {2, {D::UP, D::LEFT}}, {0, {}}};
  for (const auto& c : cases) {
    pool(bottom()).Restart();
    // The first case leaves two cards in the city deck, which would otherwise be dealt in the
    // second.
    bottom()->cityDeck.clear();
    bottom()->cityDiscards.clear();
    for (int i = 0; i < c.cityCards; ++i) {
      Card* card = data->CreateCard(data->allDraftableCardIDs.at(static_cast<size_t>(i)));
      card->gameObject().SetParent(bottom()->offscreenCards.Get(), false);
      // All cards start among the discards while the city deck is empty, so the deal has to bring
      // the discards back into play before it can draw anything.
      bottom()->cityDiscards.emplace_back(card);
    }
    pool(bottom()).DrawCards(AnimationManager::GetNewRootAction());
    Settle();
    std::vector<Direction> filled;
    // Looks the slots up in the order the expected lists are written in, and includes DOWN to
    // catch a fourth card.
    for (Direction slot : {D::UP, D::LEFT, D::RIGHT, D::DOWN})
      if (pool(bottom()).GetCardByDirection(slot)) filled.push_back(slot);
    EXPECT_EQ(filled, c.filled) << c.cityCards;
    EXPECT_TRUE(bottom()->cityDiscards.empty());
    // What was not dealt waits in the city deck: 5 - 3 = 2, 2 - 2 = 0 and 0 - 0 = 0.
    EXPECT_EQ(bottom()->cityDeck.size(), static_cast<size_t>(c.cityCards) - c.filled.size());
  }
}

// Gives each slot of the passed pool a different fate: UP and RIGHT are replaced, DOWN keeps its
// card but loses its marks, and LEFT is untouched.
TEST_F(DrawPoolTest, APassedPoolLosesItsMarksAndItsPinnedAndReplaceableCards) {
  DrawPool& passed = pool(top());
  DrawPool& received = pool(bottom());
  Card* pinned = Put(passed, D::UP, 0);
  pinned->drawnAsPinnedCard = true;
  Card* replaceable = Put(passed, D::RIGHT, 1);
  replaceable->replaceIfPassed = true;
  replaceable->phase = PhaseEnum::PHASE_NONE;  // replaced by a card of the first other card's phase
  Card* discounted = Put(passed, D::DOWN, 2);
  discounted->costDiscounted = true;
  discounted->free = true;
  Card* plain = Put(passed, D::LEFT, 3);
  Card* other = Put(received, D::UP, 4);
  // Read before the swap, which releases this card. RIGHT and UP come first in listing order, so
  // the first card other than the replaceable one is the pinned one, and both newcomers are
  // expected to have its phase.
  PhaseEnum pinnedPhase = pinned->phase;
  // Both places are noted before the flight, because afterwards each pool should stand where the
  // other one was.
  Vec2 topPoolPosition = passed.gameObject().position();
  Vec2 bottomPoolPosition = received.gameObject().position();

  engine->SwapDrawPools(AnimationManager::GetNewRootAction(), true);
  EXPECT_EQ(top()->currentDrawPool.Get(), &received);  // handed over at once, flown on landing
  EXPECT_EQ(passed.currentPlayer.Get(), bottom());
  Settle();

  EXPECT_EQ(bottom()->currentDrawPool.Get(), &passed);
  EXPECT_EQ(passed.gameObject().parent(), &bottom()->gameObject());
  EXPECT_EQ(received.gameObject().parent(), &top()->gameObject());
  ExpectAt(passed.gameObject(), bottomPoolPosition);
  ExpectAt(received.gameObject(), topPoolPosition);
  EXPECT_EQ(received.GetCardByDirection(D::UP), other);

  Card* newUp = passed.GetCardByDirection(D::UP);
  Card* newRight = passed.GetCardByDirection(D::RIGHT);
  ASSERT_TRUE(newUp && newRight);
  EXPECT_NE(newUp, pinned);
  EXPECT_NE(newRight, replaceable);
  EXPECT_TRUE(Released(pinned));
  EXPECT_TRUE(Released(replaceable));
  EXPECT_EQ(newUp->phase, pinnedPhase);
  EXPECT_EQ(newRight->phase, pinnedPhase);
  for (Card* card : {newUp, newRight}) {
    EXPECT_FALSE(card->drawnAsPinnedCard || card->undraftable);
    // The newcomers belong to the player who received the pool, not to the one who passed it on.
    EXPECT_EQ(card->originalOwner.Get(), bottom());
    EXPECT_FALSE(InDeck(card->cardID));
  }
  EXPECT_EQ(passed.GetCardByDirection(D::DOWN), discounted);
  EXPECT_FALSE(discounted->costDiscounted || discounted->free || discounted->undraftable);
  EXPECT_EQ(passed.GetCardByDirection(D::LEFT), plain);
}

TEST_F(DrawPoolTest, DiscardedCardsGoBackToTheDeckOrToTheCity) {
  for (bool toCity : {false, true}) {
    SCOPED_TRACE(toCity);
    DrawPool& drawPool = pool(top());
    drawPool.Restart();
    top()->cityDiscards.clear();
    Card* kept = Put(drawPool, D::UP, 0);
    Card* leaving = Put(drawPool, D::DOWN, 1);
    // This flag keeps the card out of the deck and out of the city alike, so it is released
    // whichever way the pool is discarded.
    leaving->destroyIfDiscardedFromDrawPool = true;
    kept->undraftable = kept->free = true;
    drawPool.DiscardDrawnCards(AnimationManager::GetNewRootAction(), toCity);
    Settle();
    EXPECT_TRUE(drawPool.GetCards().empty());
    EXPECT_FALSE(kept->undraftable || kept->free);
    // Put took the id out of the deck, so it is back only when the discard went there.
    EXPECT_EQ(InDeck(kept->cardID), !toCity);
    EXPECT_FALSE(InDeck(leaving->cardID));
    if (toCity) {
      EXPECT_EQ(top()->cityDiscards, (std::vector<Ref<Card>>{kept}));
      EXPECT_EQ(kept->gameObject().parent(), top()->offscreenCards.Get());
      EXPECT_FALSE(kept->gameObject().activeSelf());
    } else {
      EXPECT_TRUE(Released(kept) && Released(leaving));
    }
  }
  // A card that is not in the pool is left alone.
  Card* elsewhere = Put(pool(bottom()), D::LEFT, 2);
  pool(top()).DiscardFromDrawnCards(AnimationManager::GetNewRootAction(), elsewhere, false, 0);
  Settle();
  EXPECT_EQ(pool(bottom()).GetCardByDirection(D::LEFT), elsewhere);
}

TEST_F(DrawPoolTest, HidingMovesThePoolsOutOfViewOnce) {
  float y = pool(top()).gameObject().localPosition().y;
  engine->ShowDrawPool();  // not hidden: nothing
  EXPECT_EQ(pool(top()).gameObject().localPosition().y, y);
  engine->HideDrawPool();
  // The second call must change nothing. If it moved the pools again, the offset below would be
  // 2000 instead of 1000 and one toggle could not restore the start position.
  engine->HideDrawPool();
  EXPECT_TRUE(engine->drawPoolHidden);
  EXPECT_EQ(pool(top()).gameObject().localPosition().y, y + 1000);
  EXPECT_GT(pool(bottom()).gameObject().position().y, Canvas::kReferenceHeight);  // off the screen
  engine->ToggleDrawPool();
  EXPECT_FALSE(engine->drawPoolHidden);
  EXPECT_EQ(pool(top()).gameObject().localPosition().y, y);
}

TEST_F(DrawPoolTest, TheDrawAreaMaskShowsAndFades) {
  Image& mask = *engine->drawAreaBG;
  SceneObject& object = mask.gameObject();
  // The first argument says whether to show the mask, the second whether to skip the fade. During
  // a fade-out the object has to stay active, or there would be nothing to see fading.
  engine->ShowOrHideDrawAreaMask(false, false);  // a fade to 0, then hidden
  EXPECT_TRUE(object.activeSelf());
  Settle();
  EXPECT_FALSE(object.activeSelf());
  EXPECT_EQ(mask.color.a, 0);
  engine->ShowOrHideDrawAreaMask(true, true);
  EXPECT_TRUE(object.activeSelf());
  EXPECT_EQ(mask.color.a, 1);
  engine->ShowOrHideDrawAreaMask(false, true);
  EXPECT_FALSE(object.activeSelf());
  EXPECT_EQ(mask.color.a, 0);
  engine->ShowOrHideDrawAreaMask(true, false);  // fades in
  EXPECT_TRUE(object.activeSelf());
  Settle();
  EXPECT_EQ(mask.color.a, 1);
}

}  // namespace

// The pool lookup walks the parents on every call, so it follows moves, activity, destruction
// and pools added later exactly as a component search would.
TEST(DrawPoolHoldingTest, FindsTheNearestLivePoolAmongTheParents) {
  HeadlessHost host;
  Runtime& rt = host.runtime();
  SceneObject* outerObject = rt.CreateObject("Outer");
  DrawPool* outer = outerObject->AddComponent<DrawPool>();
  SceneObject* innerObject = outerObject->CreateChild("Inner");
  SceneObject* slot = innerObject->CreateChild("Slot");
  SceneObject* card = slot->CreateChild("Card");
  SceneObject* elsewhere = rt.CreateObject("Elsewhere");

  // Neither Slot nor Inner has a pool yet, so the walk goes on up to Outer.
  EXPECT_EQ(DrawPool::Holding(*card), outer);
  EXPECT_EQ(DrawPool::Holding(*outerObject), outer);  // the object itself counts
  EXPECT_EQ(DrawPool::Holding(*elsewhere), nullptr);

  innerObject->SetActive(false);  // inactive parents count too
  EXPECT_EQ(DrawPool::Holding(*card), outer);

  DrawPool* inner = innerObject->AddComponent<DrawPool>();  // added after a lookup
  // Inner is nearer to the card than Outer and now wins, though it is still inactive.
  EXPECT_EQ(DrawPool::Holding(*card), inner);

  rt.Destroy(inner);  // gone at once, before the frame ends
  EXPECT_EQ(DrawPool::Holding(*card), outer);
  // Running a frame completes the destruction, and the answer must be the same before and after
  // it.
  host.RunFrames(1);
  EXPECT_EQ(DrawPool::Holding(*card), outer);

  card->SetParent(elsewhere, false);
  EXPECT_EQ(DrawPool::Holding(*card), nullptr);
  card->SetParent(slot, false);
  // Destroying the parent takes Inner, Slot and the card with it. No frame may run before the next
  // lookup, because slot is still read there.
  rt.Destroy(outerObject);
  EXPECT_EQ(DrawPool::Holding(*slot), nullptr);
}
