/*
 * Drives one side of a match through its public calls and flags: setup at the match start, the
 * name, pointer and rival card on screen, the schedule of pinned rival cards, the routing of
 * swipes and the attached computer player. The fixture supplies an engine, a menu, card data and
 * two players. Tables set the match state and the choice flags by hand and then call a single
 * method, so whatever a case does not set carries over from the case before. Tests that depend on
 * chance seed the shared random generator first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "cards/Card.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/GameRandom.h"
#include "opponents/AIPlayer.h"
#include "platform/ui/Image.h"
#include "tests/scene/MatchSceneFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

class PlayerTest : public MatchSceneFixture {
 protected:
  // This is a static member, so its value outlives a single test. The fixture sets it again for
  // each one.
  PlayerTest() { NetworkPlayer::userIDOfNetPlayer0 = "alice"; }

  // The first draftable card of the table with that draft phase.
  std::string CardOfPhase(PhaseEnum phase, int skip = 0) const {
    // skip is counted down only for cards of the right phase, because && stops before it
    // otherwise. With skip 1 the second match is returned, and too few matches give an empty ID.
    for (const std::string& id : data->allDraftableCardIDs)
      if (data->GetCardPhase(id) == phase && skip-- == 0) return id;
    return "";
  }

  // A card of the table in the slot of the player's current pool.
  Card* PutInPool(Player& player, Direction slot) {
    Card* card = data->CreateCard(data->allDraftableCardIDs.front());
    // The slot finds its card through the parent, so parenting alone is enough to put the card on
    // offer.
    card->gameObject().SetParent(player.currentDrawPool->GetSlot(slot), false);
    return card;
  }

  bool PointerShown(const Player& player) const { return player.cursor->activeSelf(); }
};

TEST_F(PlayerTest, TheNameReadsAsItsFirstFifteenCharacters) {
  // The limit counts characters and not bytes: the last name is cut to 15 characters that take 17
  // bytes in UTF-8. Its literal is split before "de" because these letters are hex digits and
  // would otherwise be read as part of the escape.
  const struct {
    std::string stored, shown;
  } cases[] = {
      {"", ""},
      {"Alice", "Alice"},
      {"FifteenLetters!", "FifteenLetters!"},
      {"TwentyCharactersLong", "TwentyCharacter"},
      {"\xC3\x9Cnic\xC3\xB8" "deNamesAreLong", "\xC3\x9Cnic\xC3\xB8" "deNamesAre"},  // never half a character
  };
  for (const auto& c : cases) {
    top()->SetPlayerName(c.stored);
    EXPECT_EQ(top()->playerName(), c.shown) << c.stored;
    EXPECT_EQ(top()->GetPlayerName(), c.shown);
  }
}

TEST_F(PlayerTest, TheMatchStartSetsEachSideUp) {
  // Leftovers of an earlier match.
  Card* cityCard = data->CreateCard(data->allDraftableCardIDs.front());
  cityCard->gameObject().SetParent(bottom()->offscreenCards.Get(), false);
  bottom()->cityDiscards.emplace_back(cityCard);
  bottom()->leftGame = true;
  bottom()->purchasedCards = {"iron"};
  bottom()->alwaysPayBank = bottom()->noRuins = true;
  // Points the bottom side at the other side's pool, as swapped pools would leave it. The start
  // has to bring it back to its own.
  bottom()->currentDrawPool = top()->originalDrawPool;

  engine->StartGame();

  for (Player* player : {top(), bottom()}) {
    SCOPED_TRACE(engine->GetPlayerLocation(player));
    EXPECT_EQ(player->gold->amount(), 20);
    // Both the number and the engine's field are checked, so a change of the starting gold shows
    // up here.
    EXPECT_EQ(player->gold->amount(), engine->initialGold);
    EXPECT_EQ(player->vp->amount(), 0);
    EXPECT_EQ(player->resourcePool->GetIncome(), 8);
    EXPECT_EQ(player->currentDrawPool, player->originalDrawPool);
    EXPECT_FALSE(player->leftGame || player->alwaysPayBank || player->noRuins);
    EXPECT_TRUE(player->purchasedCards.empty() && player->cityDiscards.empty() && player->cityDeck.empty());
    EXPECT_EQ(player->pendingCardSelection, Direction::NONE);
    // The large rival card shows until the first round shrinks it onto the portrait.
    EXPECT_TRUE(player->rivalFaceLargeParent->activeSelf());
    EXPECT_FALSE(player->rivalFaceImage->gameObject().activeSelf());
  }
  // A card left over from a city has to be released and not just dropped from the list, or it
  // would stay under the offscreen parent.
  EXPECT_FALSE(cityCard->gameObject().activeSelf());  // back in the card pool
  EXPECT_EQ(cityCard->gameObject().parent(), &rt.root());
  EXPECT_EQ(top()->playerSummary->localPosition().y, 0);
  EXPECT_EQ(bottom()->playerSummary->localPosition().y, 4);
}

TEST_F(PlayerTest, TheEmoteButtonIsTheLocalSidesInMatchesThatLookNetworked) {
  // The button needs an opponent who appears to be remote: either the match is online or an
  // offline match is disguised as one. The bottom side shows none in any of the cases.
  const struct {
    bool offline, disguised, topShown;
  } cases[] = {{false, false, true}, {true, true, true}, {true, false, false}};
  for (const auto& c : cases) {
    menu->isOfflineGame = c.offline;
    menu->isFakeMPGame = c.disguised;
    engine->StartGame();
    EXPECT_EQ(top()->emoteButton->activeSelf(), c.topShown) << c.offline << c.disguised;
    EXPECT_FALSE(bottom()->emoteButton->activeSelf());
  }
}

TEST_F(PlayerTest, ThePointerShowsWhileThisSideHasToPickAndInputIsOpen) {
  // The choice below is UP, and a choice counts as ready only while its slot holds a card. Without
  // this card the second case could not hide the pointer.
  PutInPool(*top(), Direction::UP);
  const struct {
    StateEnum state;
    bool inputBlocked, selectionReady, shown;
  } cases[] = {
      {StateEnum::STATE_PLACING, false, false, true},  {StateEnum::STATE_PLACING, false, true, false},
      {StateEnum::STATE_PLACING, true, false, false},  {StateEnum::STATE_COMBAT, false, false, false},
      {StateEnum::STATE_PREGAME, false, false, false},
  };
  for (const auto& c : cases) {
    engine->state = c.state;
    // Catching up to the server is used here as the way to close input.
    engine->catchingUpToServer = c.inputBlocked;
    top()->pendingCardSelection = Direction::UP;
    top()->selectionReady = c.selectionReady;
    top()->RefreshUI();
    EXPECT_EQ(PointerShown(*top()), c.shown) << static_cast<int>(c.state) << c.inputBlocked << c.selectionReady;
  }
  // A confirmed choice whose card has left the slot is no longer ready.
  engine->catchingUpToServer = false;
  engine->state = StateEnum::STATE_PLACING;
  top()->currentDrawPool->GetCardByDirection(Direction::UP)->Release();
  top()->RefreshUI();
  EXPECT_FALSE(top()->IsSelectionReady());
  EXPECT_TRUE(PointerShown(*top()));
}

TEST_F(PlayerTest, TheLargeRivalCardIsMadeOnceAndOnlyForARival) {
  top()->rivalID = "ziana";
  top()->RefreshUI();
  // The repeated refresh must find the card it already made. Otherwise each refresh would stack
  // another one under the same parent.
  top()->RefreshUI();
  EXPECT_EQ(top()->rivalFaceLargeParent->ChildCount(), 1);
  bottom()->rivalID = "";
  bottom()->RefreshUI();
  EXPECT_EQ(bottom()->rivalFaceLargeParent->ChildCount(), 0);
}

TEST_F(PlayerTest, ThePinnedCardScheduleFollowsTheCardsPhases) {
  // The turns that each phase may draw from. Phases overlap, as early and medium share 4 and 6,
  // which is what makes collisions possible.
  const std::map<PhaseEnum, std::set<int>> candidates = {
      {PhaseEnum::PHASE_EARLY, {2, 4, 6}},
      {PhaseEnum::PHASE_MEDIUM, {4, 6, 8, 10}},
      {PhaseEnum::PHASE_LATE, {12, 14}},
      {PhaseEnum::PHASE_ANY, {2, 4, 6, 8, 10, 12, 14}},
  };
  using P = PhaseEnum;
  const struct {
    std::vector<PhaseEnum> phases;
    // The number of different turns expected. It is capped by the candidates: four early cards
    // have only 2, 4 and 6 to go to, so two of them share a turn.
    size_t distinctTurns;
  } cases[] = {
      {{}, 0},
      {{P::PHASE_LATE, P::PHASE_LATE, P::PHASE_LATE}, 2},  // the third shares 12 or 14
      {{P::PHASE_EARLY, P::PHASE_EARLY, P::PHASE_EARLY, P::PHASE_EARLY}, 3},
      {{P::PHASE_EARLY, P::PHASE_MEDIUM, P::PHASE_LATE}, 3},
      {{P::PHASE_ANY, P::PHASE_MEDIUM}, 2},
  };
  for (const auto& c : cases) {
    std::map<PhaseEnum, int> used;
    top()->pinnedRivalCards.clear();
    // The counter hands CardOfPhase 0, 1, 2 and so on for each phase, so cards of one phase get
    // different IDs and can be told apart in the schedule.
    for (PhaseEnum phase : c.phases) top()->pinnedRivalCards.push_back(CardOfPhase(phase, used[phase]++));
    // The rules have to hold for any draw, so each case is repeated with twenty seeds.
    for (int seed = 1; seed <= 20; ++seed) {
      GameRandom::SetSeed(seed, true);
      top()->SetRivalCardTurns();
      ASSERT_EQ(top()->rivalCardTurns.size(), c.phases.size());
      std::set<int> turns;
      for (const Player::RivalCardTurn& entry : top()->rivalCardTurns) {
        auto pinned = std::find(top()->pinnedRivalCards.begin(), top()->pinnedRivalCards.end(), entry.cardID);
        ASSERT_NE(pinned, top()->pinnedRivalCards.end());
        EXPECT_TRUE(candidates.at(data->GetCardPhase(entry.cardID)).count(entry.turn)) << entry.cardID << entry.turn;
        turns.insert(entry.turn);
      }
      // A turn may be shared only when a card has no free candidate left. An early and a medium
      // card could both draw 4, yet the case with three phases expects 3 turns for every seed, so
      // turns taken by other phases are avoided too.
      EXPECT_EQ(turns.size(), c.distinctTurns);
    }
  }
  // Both devices build the same schedule from the same seed.
  GameRandom::SetSeed(7, true);
  top()->SetRivalCardTurns();
  std::vector<Player::RivalCardTurn> first = top()->rivalCardTurns;
  // The first call has used up random numbers, so the seed must be set again for the second to
  // start from the same point.
  GameRandom::SetSeed(7, true);
  top()->SetRivalCardTurns();
  EXPECT_EQ(top()->rivalCardTurns, first);
}

TEST_F(PlayerTest, ADueRivalCardIsHandedOutOnce) {
  engine->turnsTaken = 4;
  top()->rivalCardTurns = {{4, "a"}, {6, "b"}, {4, "c"}};
  // Each call takes one entry of the current turn out of the schedule, in list order: "a", then
  // "c", then nothing. Entry "b" of turn 6 has to stay for later.
  EXPECT_EQ(top()->TurnHasRivalCard(), "a");
  EXPECT_EQ(top()->TurnHasRivalCard(), "c");
  EXPECT_EQ(top()->TurnHasRivalCard(), "");
  EXPECT_EQ(top()->rivalCardTurns, (std::vector<Player::RivalCardTurn>{{6, "b"}}));
}

TEST_F(PlayerTest, SwipesAreRoutedByTheMatchState) {
  PutInPool(*top(), Direction::UP);
  using D = Direction;
  const struct {
    StateEnum state;
    Direction direction;
    bool accepted, selectionCleared;
  } cases[] = {
      {StateEnum::STATE_PREGAME, D::TAP, true, false},  {StateEnum::STATE_PLACING, D::TAP, true, false},
      {StateEnum::STATE_COMBAT, D::TAP, true, false},   {StateEnum::STATE_PLACING, D::LONG_TAP, true, true},
      {StateEnum::STATE_PREGAME, D::LONG_TAP, false, false}, {StateEnum::STATE_POSTGAME, D::UP, true, false},
  };
  for (const auto& c : cases) {
    engine->state = c.state;
    // Input starts out suspended in every case. An accepted swipe ends the queueing and a refused
    // one leaves it on, which is how the check below tells them apart.
    engine->SuspendInput();
    top()->pendingCardSelection = Direction::UP;
    top()->selectionReady = true;
    top()->HandleSwipeInput(c.direction);
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.state) << " " << static_cast<int>(c.direction));
    EXPECT_EQ(engine->inputShouldBeQueued(), !c.accepted);
    // Only the long tap while placing withdraws the choice. The other swipes, even accepted ones,
    // must leave it alone.
    EXPECT_EQ(top()->pendingCardSelection == Direction::NONE, c.selectionCleared);
  }
}

TEST_F(PlayerTest, ASideHasMovesToMakeOnlyWhileItStillHasToPick) {
  PutInPool(*top(), Direction::LEFT);
  top()->pendingCardSelection = Direction::LEFT;
  // An open choice counts as a move only while placing and before it is confirmed. The pending
  // direction is the same in all cases, so it alone decides nothing.
  const struct {
    StateEnum state;
    bool selectionReady, moves;
  } cases[] = {{StateEnum::STATE_PLACING, false, true},
               {StateEnum::STATE_PLACING, true, false},
               {StateEnum::STATE_PREGAME, false, false},
               {StateEnum::STATE_POSTGAME, false, false}};
  for (const auto& c : cases) {
    engine->state = c.state;
    top()->selectionReady = c.selectionReady;
    EXPECT_EQ(top()->HasMovesToMake(), c.moves) << static_cast<int>(c.state) << c.selectionReady;
  }
}

TEST_F(PlayerTest, TheComputerPlayerIsAttachedOnceAndRemoved) {
  bottom()->AddAI(0.4f, std::nullopt);
  // The second call must reuse the component and take over the new difficulty. Two components
  // would mean two computer players acting for one side.
  bottom()->AddAI(1.0f, "AI_AGGRESSIVE");
  ASSERT_EQ(bottom()->gameObject().GetComponents<AIPlayer>().size(), 1u);
  EXPECT_EQ(bottom()->GetComponent<AIPlayer>()->difficulty, 1.0f);
  bottom()->RemoveAI();
  EXPECT_EQ(bottom()->GetComponent<AIPlayer>(), nullptr);
}

}  // namespace
