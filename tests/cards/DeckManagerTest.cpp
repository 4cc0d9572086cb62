/*
 * Pins down how the deck chooses a card, on a table of thirteen made-up cards that is small enough
 * to work out each result by hand. A draw serves forced cards first, then the player's pinned
 * ones, then a random card of the wanted type or of a phase picked by the quotas of the current
 * turn. The dealt card leaves the deck and lowers the quota of its own phase. Deck, quotas and the
 * global generator are shared state, so SetUp seeds the generator before it loads the deck.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/SubtractiveRandom.h"
#include "tests/cards/CardsTestScene.h"

using namespace korvath;
using namespace korvath::testing;

namespace {

class DeckManagerTest : public ::testing::Test {
 protected:
  CardsScene scene;
  DeckManager& deck = *scene.deck;
  TestPlayer* p0 = scene.rt.CreateObject("P0")->AddComponent<TestPlayer>();
  TestPlayer* p1 = scene.rt.CreateObject("P1")->AddComponent<TestPlayer>();

  void SetUp() override {
    // The rows with a 2 are cards a player must have unlocked; the others are starter cards that
    // anyone may draw.
    scene.data->LoadCardData(Table({
        CardRow("any1", "Civic", "Any"),          CardRow("any2", "Arts", "Any"),
        CardRow("early1", "Infantry", "Early"),   CardRow("early2", "Infantry", "Early"),
        CardRow("early3", "Holy", "Early"),       CardRow("gen", "Generator", "Early"),
        CardRow("rareEarly", "Mounted", "Early", 2), CardRow("med1", "Ranged", "Medium"),
        CardRow("med2", "Civic", "Medium"),       CardRow("rareMed", "Ranged", "Medium", 2),
        CardRow("late1", "Fortified", "Late"),    CardRow("late2", "Holy", "Late"),
        CardRow("waste", "Waste", ""),
    }));
    scene.engine->SetOrderedPlayers({p0, p1});
    GameRandom::SetSeed(1234, true);
    deck.LoadDeck();
  }

  std::string Draw(TestPlayer* player, const std::string& guarantee = "") {
    Card* card = deck.DrawCard(player, guarantee);
    // The id is copied out first, since the card must not be read after its release.
    std::string id = card->cardID;
    card->Release();
    return id;
  }
  int Count(int row, PhaseEnum phase) { return deck.phaseCountsByTurn[row][phase]; }
};

TEST_F(DeckManagerTest, LoadDeckSetsTheQuotaRowsAndBucketsByPhase) {
  // The columns are any, early, medium and late. Each row adds up to 8, the two pools of four
  // cards dealt at one refill.
  const int rows[8][4] = {{1, 7, 0, 0}, {1, 7, 0, 0}, {1, 1, 6, 0}, {1, 1, 6, 0},
                          {1, 0, 7, 0}, {1, 0, 7, 0}, {1, 0, 3, 4}, {1, 0, 3, 4}};
  ASSERT_EQ(deck.phaseCountsByTurn.size(), 8u);
  for (int r = 0; r < 8; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(Count(r, PhaseEnum::PHASE_ANY), rows[r][0]);
    EXPECT_EQ(Count(r, PhaseEnum::PHASE_EARLY), rows[r][1]);
    EXPECT_EQ(Count(r, PhaseEnum::PHASE_MEDIUM), rows[r][2]);
    EXPECT_EQ(Count(r, PhaseEnum::PHASE_LATE), rows[r][3]);
  }
  EXPECT_EQ(deck.decksByPhase.at(PhaseEnum::PHASE_ANY), (std::vector<std::string>{"any1", "any2"}));
  EXPECT_EQ(deck.decksByPhase.at(PhaseEnum::PHASE_LATE), (std::vector<std::string>{"late1", "late2"}));
  EXPECT_EQ(deck.decksByPhase.count(PhaseEnum::PHASE_NONE), 0u);
  EXPECT_EQ(deck.fullDeck.size(), 12u);  // "waste" is not draftable
  // A row covers two turns, so turn 5 reads row 5 / 2 = 2.
  scene.engine->turnsTaken = 5;
  EXPECT_EQ(deck.GetCurrentPhaseCounts(), &deck.phaseCountsByTurn[2]);
}

TEST_F(DeckManagerTest, PinnedRivalCardsLeaveTheDeckUntilTheirTurn) {
  p1->pinned = {"rareMed", "late2"};
  // SetUp built the deck before anything was pinned, so it has to be built again for the pinned
  // ids to be left out.
  deck.InitDrawDeck(false);
  EXPECT_EQ(std::count(deck.fullDeck.begin(), deck.fullDeck.end(), "rareMed"), 0);
  EXPECT_EQ(deck.decksByPhase.at(PhaseEnum::PHASE_LATE), (std::vector<std::string>{"late1"}));
}

TEST_F(DeckManagerTest, ThePhaseIsPickedByTheRowsCountsInPhaseOrder) {
  for (int seed : {1, 2, 3, 7, 99, 4242}) {
    SCOPED_TRACE(seed);
    GameRandom::SetSeed(seed, true);
    // With the same seed the mirror predicts the deck's first roll. Row 0 holds 1 any and 7 early,
    // so of the rolls 0 to 7 only 0 falls to any and the rest fall to early.
    SubtractiveRandom mirror(seed);
    int r = mirror.Range(0, 8);
    EXPECT_EQ(deck.GetNextPhaseToDraw(), r == 0 ? PhaseEnum::PHASE_ANY : PhaseEnum::PHASE_EARLY);
  }
  // Phases with a count of 0 can never be picked, which leaves late as the sole choice.
  deck.phaseCountsByTurn[0] = {{PhaseEnum::PHASE_ANY, 0}, {PhaseEnum::PHASE_EARLY, 0},
                               {PhaseEnum::PHASE_MEDIUM, 0}, {PhaseEnum::PHASE_LATE, 2}};
  EXPECT_EQ(deck.GetNextPhaseToDraw(), PhaseEnum::PHASE_LATE);
  deck.phaseCountsByTurn[0][PhaseEnum::PHASE_LATE] = 0;
  // A row that is used up entirely has nothing to roll for: the answer is the any phase, and the
  // log gets an error.
  EXPECT_EQ(deck.GetNextPhaseToDraw(), PhaseEnum::PHASE_ANY);
  EXPECT_TRUE(scene.Logged("phaseCounts config error"));
  // Turn 16 would read row 8, while the table ends at row 7, so there is no row and the pick again
  // ends at the any phase.
  scene.engine->turnsTaken = 16;  // past the table
  EXPECT_EQ(deck.GetCurrentPhaseCounts(), nullptr);
  EXPECT_EQ(deck.GetNextPhaseToDraw(), PhaseEnum::PHASE_ANY);
}

TEST_F(DeckManagerTest, ForcedCardsComeFirstInOrderThenPinnedThenRandom) {
  // The empty entry is used up by the second draw, which then moves on to the pinned rareMed, so
  // any1 is not served until the third.
  deck.forceDrawDeck = {"late1", "", "any1"};
  p0->rivalCardsByDraw = {"rareMed", "rareEarly"};
  EXPECT_EQ(Draw(p0), "late1");
  // Row 0 has no late cards to give; the count stays at 0 and does not go to -1.
  EXPECT_EQ(Count(0, PhaseEnum::PHASE_LATE), 0);  // no quota to lower
  Card* pinned = deck.DrawCard(p0, "");  // the none entry is dropped and the draw goes on
  EXPECT_EQ(pinned->cardID, "rareMed");
  EXPECT_TRUE(pinned->drawnAsPinnedCard);
  EXPECT_TRUE(pinned->destroyIfDiscardedFromDrawPool);
  pinned->Release();
  EXPECT_EQ(Draw(p0), "any1");
  EXPECT_EQ(Count(0, PhaseEnum::PHASE_ANY), 0);
  EXPECT_EQ(p0->rivalCardsByDraw, (std::vector<std::string>{"rareEarly"}));
  // A guaranteed type skips the pinned card.
  EXPECT_EQ(Draw(p0, "Generator"), "gen");
  EXPECT_EQ(p0->rivalCardsByDraw.size(), 1u);
  // gen is an early card, so the 7 drops to 6, and the pinned rareEarly brings it to 5: guaranteed
  // and pinned cards count against the quota like random ones.
  EXPECT_EQ(Count(0, PhaseEnum::PHASE_EARLY), 6);
  EXPECT_EQ(Draw(p0), "rareEarly");
  EXPECT_EQ(Count(0, PhaseEnum::PHASE_EARLY), 5);
  EXPECT_TRUE(deck.forceDrawDeck.empty());
  for (const char* gone : {"late1", "rareMed", "any1", "gen", "rareEarly"})
    EXPECT_EQ(std::count(deck.fullDeck.begin(), deck.fullDeck.end(), gone), 0) << gone;
}

TEST_F(DeckManagerTest, OnlyOwnedOrStarterCardsAreDealt) {
  p0->unlocked = {"rareMed"};
  std::set<std::string> toP0, toP1;
  // The sets are compared whole, so sixty draws must hit each candidate at least once. The seed is
  // fixed in SetUp, so the outcome does not change between runs.
  for (int i = 0; i < 60; ++i) {
    std::string forP0 = deck.GetRandomCardIDOfPhase(PhaseEnum::PHASE_MEDIUM, p0);
    std::string forP1 = deck.GetRandomCardIDOfPhase(PhaseEnum::PHASE_MEDIUM, p1);
    toP0.insert(forP0);
    toP1.insert(forP1);
  }
  EXPECT_EQ(toP0, (std::set<std::string>{"med1", "med2", "rareMed"}));
  EXPECT_EQ(toP1, (std::set<std::string>{"med1", "med2"}));
  // Given a list without a card for the player, this call returns an empty string; falling back to
  // the whole deck is left to the phase lookup tested below.
  EXPECT_EQ(deck.GetRandomCardFromListForPlayer({"rareEarly", "rareMed"}, p1), "");
  // A bucket with nothing the player may draw falls back to the whole deck.
  deck.RemoveCard("med1");
  deck.RemoveCard("med2");
  std::string fallback = deck.GetRandomCardIDOfPhase(PhaseEnum::PHASE_MEDIUM, p1);
  EXPECT_NE(fallback, "rareMed");
  EXPECT_EQ(scene.data->GetCardRarity(fallback), RarityEnum::RARITY_STARTER_CARD);
  // PHASE_NONE reads the any-phase bucket.
  std::string any = deck.GetRandomCardIDOfPhase(PhaseEnum::PHASE_NONE, p1);
  EXPECT_TRUE(any == "any1" || any == "any2") << any;
}

TEST_F(DeckManagerTest, AFallbackCardLowersNoUsedUpQuota) {
  deck.phaseCountsByTurn[0] = {{PhaseEnum::PHASE_ANY, 0}, {PhaseEnum::PHASE_EARLY, 0},
                               {PhaseEnum::PHASE_MEDIUM, 1}, {PhaseEnum::PHASE_LATE, 0}};
  deck.RemoveCard("med1");
  deck.RemoveCard("med2");  // only the rare medium card is left, which p1 does not own
  std::string id = Draw(p1);
  EXPECT_NE(scene.data->GetCardPhase(id), PhaseEnum::PHASE_MEDIUM);
  // The quota follows the phase of the card dealt, not the phase asked for. The medium 1 is
  // therefore still open, and the early count at 0 is not pushed below it.
  EXPECT_EQ(Count(0, PhaseEnum::PHASE_MEDIUM), 1);
  EXPECT_EQ(Count(0, PhaseEnum::PHASE_EARLY), 0);
}

TEST_F(DeckManagerTest, AGuaranteeWithNothingLeftOfItsTypeEndsWithTheLastTry) {
  // gen is the one generator in the table. The draw still has to deal a card, so it ends with one
  // of another type.
  deck.RemoveCard("gen");
  std::string id = Draw(p0, "Generator");
  EXPECT_NE(scene.data->GetCardType(id), "Generator");
}

TEST_F(DeckManagerTest, CardsOfATypeAndRunningOut) {
  EXPECT_EQ(deck.GetRandomCardIDOfType("Fortified", p0), "late1");
  // The one mounted card is not open to p1, so a card of some other type comes back and the
  // shortage is logged.
  EXPECT_NE(deck.GetRandomCardIDOfType("Mounted", p1), "rareEarly");  // not p1's, and no starter
  EXPECT_TRUE(scene.Logged("Ran out of cards of that type!!! Mounted"));
  p0->unlocked = {"rareEarly"};
  EXPECT_EQ(deck.GetRandomCardIDOfType("Mounted", p0), "rareEarly");
  // Taking out the ten starter cards leaves rareEarly and rareMed. p0 has unlocked the first and
  // gets it; p1 may draw neither, which is a fatal error and not an empty id.
  for (const char* id : {"any1", "any2", "early1", "early2", "early3", "gen", "med1", "med2", "late1", "late2"})
    deck.RemoveCard(id);
  EXPECT_EQ(deck.GetRandomCardID(p0), "rareEarly");
  EXPECT_THROW(deck.GetRandomCardID(p1), FatalError);
  EXPECT_TRUE(scene.Logged("Ran out of cards!!!"));
}

TEST_F(DeckManagerTest, AddingAndRemovingKeepTheBucketsAndTheFullDeckInStep) {
  deck.RemoveCard("early2");
  deck.RemoveCard("early2");  // absent: nothing
  EXPECT_EQ(std::count(deck.fullDeck.begin(), deck.fullDeck.end(), "early2"), 0);
  deck.AddCard("early2");
  // A second add must not leave two copies, or the card could be dealt twice.
  deck.AddCard("early2");  // present: nothing
  EXPECT_EQ(std::count(deck.fullDeck.begin(), deck.fullDeck.end(), "early2"), 1);
  const auto& early = deck.decksByPhase.at(PhaseEnum::PHASE_EARLY);
  EXPECT_EQ(std::count(early.begin(), early.end(), "early2"), 1);
  EXPECT_EQ(deck.fullDeck.back(), "early2");
}

TEST_F(DeckManagerTest, TheSameSeedDealsTheSameCards) {
  auto deal = [&] {
    // Seeding and loading again undoes the draws of an earlier call, so both calls start from the
    // same generator, deck and quotas.
    GameRandom::SetSeed(77, true);
    deck.LoadDeck();
    std::vector<std::string> ids;
    for (int i = 0; i < 8; ++i) ids.push_back(Draw(i % 2 ? p1 : p0, i == 0 ? "Generator" : ""));
    return ids;
  };
  std::vector<std::string> first = deal();
  EXPECT_EQ(first.front(), "gen");
  EXPECT_EQ(deal(), first);
}

TEST_F(DeckManagerTest, WeightedTurnsFollowTheQuotas) {
  for (int i = 0; i < 30; ++i) {
    int turn = deck.GetRandomTurnForPhaseWithWeighting(PhaseEnum::PHASE_LATE);
    // Late cards have a quota in rows 6 and 7 alone, and a row's first turn is twice its number:
    // 12 and 14. A phase without a quota gives -1.
    EXPECT_TRUE(turn == 12 || turn == 14) << turn;
  }
  EXPECT_EQ(deck.GetRandomTurnForPhaseWithWeighting(PhaseEnum::PHASE_NONE), -1);
}

TEST(PhaseTextTest, PhaseWordsAndCodes) {
  const std::tuple<const char*, const char*, PhaseEnum> cases[] = {
      {"Any", "A", PhaseEnum::PHASE_ANY},
      {"Early", "E", PhaseEnum::PHASE_EARLY},
      {"Medium", "M", PhaseEnum::PHASE_MEDIUM},
      {"Late", "L", PhaseEnum::PHASE_LATE},
  };
  for (auto [word, code, phase] : cases) {
    EXPECT_EQ(DeckManager::StringToPhaseEnum(word), phase);
    EXPECT_EQ(DeckManager::StringCodeToPhaseEnum(code), phase);
    EXPECT_EQ(DeckManager::PhaseEnumToString(phase), word);
  }
  // Both lookups want the exact text: a word in lower case, or a full word where a code is
  // expected, gives PHASE_NONE.
  EXPECT_EQ(DeckManager::StringToPhaseEnum("late"), PhaseEnum::PHASE_NONE);
  EXPECT_EQ(DeckManager::StringCodeToPhaseEnum("Late"), PhaseEnum::PHASE_NONE);
  EXPECT_EQ(DeckManager::PhaseEnumToString(PhaseEnum::PHASE_NONE), "");
}

}  // namespace

// Refused ids leave the draw one copy at a time, the first copy first: a list with repeated
// refused entries must consume the generator exactly as drawing from a shrinking copy does.
TEST_F(DeckManagerTest, RepeatedRefusedEntriesDrawLikeAShrinkingCopy) {
  // For p1, who has unlocked nothing, the five rare entries are refused and med1 and med2 are
  // accepted.
  const std::vector<std::string> choices{"rareEarly", "med1", "rareEarly", "rareMed", "rareEarly", "rareMed", "med2"};
  for (int seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    GameRandom::SetSeed(seed, true);
    std::string expected;
    for (std::vector<std::string> copy = choices; !copy.empty();) {
      std::string id = copy[static_cast<size_t>(GameRandom::Range(0, static_cast<int>(copy.size()), true))];
      if (scene.data->GetCardRarity(id) == RarityEnum::RARITY_STARTER_CARD) {
        expected = id;
        break;
      }
      // find returns the first copy, not the one that was rolled: a roll of 4 on the full list
      // hits the third rareEarly, yet the entry at index 0 is removed, which shifts what later
      // rolls point to.
      copy.erase(std::find(copy.begin(), copy.end(), id));
    }
    // The next number shows how many rolls were used. The same card reached with one roll more or
    // less would still change each draw that follows.
    const int32_t nextExpected = GameRandom::Range(0, 1000, true);

    GameRandom::SetSeed(seed, true);
    EXPECT_EQ(deck.GetRandomCardFromListForPlayer(choices, p1), expected);
    EXPECT_EQ(GameRandom::Range(0, 1000, true), nextExpected);
  }
}
