// Whole matches with every card of the table in play, on the real scene: they end, they replay,
// and abilities that hold over a match keep to their rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "abilities/Generator.h"
#include "cards/District.h"
#include "cards/GameData.h"
#include "tests/SourceTables.h"
#include "tests/abilities/WholeTableMatch.h"

namespace korvath::scenetest {
namespace {

// 120 matches with computer seats, 40 for each pairing, in blocks of 10 that run side by side:
// each ends (a computer whose pick an ability took back picks again) and its record replays to
// the same state.
class ComputerSeatsTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(ComputerSeatsTest, EveryMatchEndsAndReplaysToTheSameState) {
  constexpr int kBlock = 10;
  const SeatKinds pairings[] = {{SeatKind::Hard, SeatKind::Hard},
                                {SeatKind::Random, SeatKind::Hard},
                                {SeatKind::Normal, SeatKind::Random}};
  const auto [pairing, block] = GetParam();
  for (int32_t seed = 1 + block * kBlock; seed <= (block + 1) * kBlock; ++seed) {
    SCOPED_TRACE(seed);
    std::string summary, record;
    {
      HeadlessMatch match(test::SourceTablesOrEmpty());
      match.allCardsUnlocked = true;
      ASSERT_TRUE(match.Play(seed, pairings[pairing])) << match.error();
      summary = match.Summary().ToJson();
      record = match.Record().ToJson();
    }
    HeadlessMatch replay(test::SourceTablesOrEmpty());
    ASSERT_TRUE(replay.Replay(record)) << replay.error();
    EXPECT_EQ(replay.Summary().ToJson(), summary);
  }
}

INSTANTIATE_TEST_SUITE_P(HundredTwenty, ComputerSeatsTest,
                         ::testing::Combine(::testing::Range(0, 3), ::testing::Range(0, 4)));

class WholeTableMatchTest : public WholeTableMatch {
 protected:
  // Plays until the first pick of the draft (no seat picks before Drive).
  void StepUntilDrafting() {
    for (int frame = 0; frame < 400 && (engine().state != StateEnum::STATE_PLACING || engine().inputBlocked()); ++frame)
      Step();
    ASSERT_EQ(engine().state, StateEnum::STATE_PLACING);
  }
  // Cards of the table standing in the player's district from now on, after those it has.
  std::vector<Card*> Stand(Player& player, const std::vector<std::string>& cardIDs) {
    District& district = *player.district;
    std::vector<Card*> stood;
    for (const std::string& id : cardIDs) {
      Card* card = stood.emplace_back(GameData::instance->CreateCard(id));
      card->gameObject().SetParent(&district.gameObject(), false);
      card->SetPlaced(true);
      card->roundsPlaced = {0};
      card->SetPlayer(&player);
      card->originalOwner = &player;
    }
    district.UpdateCardPositions();
    return stood;
  }
  // Plays through the first rounds; game metrics are uploaded at the end of each.
  void PlayRounds(int rounds) {
    for (int frame = 0; frame < 4000 && engine().currentRound < rounds && !match->ended(); ++frame) Step();
    ASSERT_GE(engine().currentRound, rounds);
  }
};

// A Generator swapped to the other seat or blocked for a round gives its yield again once it is
// back in force: whenever a seat may pick, every Generator standing unblocked in a district holds.
// These seeds swap or block Generators.
class GeneratorsTest : public WholeTableMatch, public ::testing::WithParamInterface<std::tuple<int, int32_t>> {};

TEST_P(GeneratorsTest, AGeneratorBackInForceGivesAgain) {
  const SeatKinds pairings[] = {{SeatKind::Hard, SeatKind::Hard}, {SeatKind::Random, SeatKind::Hard}};
  const auto [pairing, seed] = GetParam();
  Open(seed, pairings[pairing]);
  std::vector<Ref<Card>> held, withdrawn;  // Generators seen holding, and those seen withdrawn since
  std::vector<std::pair<Ref<Card>, Player*>> seats;  // the seat each Generator was last seen on
  auto listed = [](const std::vector<Ref<Card>>& cards, const Card* card) {
    return std::any_of(cards.begin(), cards.end(), [card](const Ref<Card>& c) { return c.Get() == card; });
  };
  int backInForce = 0;
  ASSERT_TRUE(PlayToTheEnd([&] {
    bool picking = engine().state == StateEnum::STATE_PLACING && !engine().inputBlocked();
    for (Player* player : engine().orderedPlayers())
      for (Card* card : player->district->GetCards())
        for (const Ref<Ability>& ability : card->abilities) {
          const Generator* generator = dynamic_cast<const Generator*>(ability.Get());
          if (!generator || card->destroyed) continue;
          bool holds = !generator->activeCardTargets.empty();
          auto seat = std::find_if(seats.begin(), seats.end(), [card](const auto& seen) { return seen.first.Get() == card; });
          if (seat == seats.end()) seat = seats.insert(seats.end(), {Ref<Card>(card), player});
          if (seat->second != player && holds) ++backInForce;  // swapped, and giving to its new seat
          seat->second = player;
          if (holds && listed(withdrawn, card)) {
            ++backInForce;
            std::erase_if(withdrawn, [card](const Ref<Card>& c) { return c.Get() == card; });
          }
          if (holds && !listed(held, card)) held.emplace_back(card);
          if (!holds && listed(held, card) && !listed(withdrawn, card)) withdrawn.emplace_back(card);
          if (picking && !card->abilitiesBlockedForRound) {
            EXPECT_TRUE(holds) << card->cardID << " of " << player->playerName() << " at turn " << engine().turnsTaken;
          }
        }
  }));
  EXPECT_GT(backInForce, 0);
}

INSTANTIATE_TEST_SUITE_P(SwappedAndBlocked, GeneratorsTest,
                         ::testing::Values(std::tuple{0, 3}, std::tuple{0, 19}, std::tuple{1, 1}, std::tuple{1, 2}, std::tuple{1, 28}));

// Stronghold gives its armor to the other card with the least armor once, and keeps it there while
// that card, without the armor it was given, still has the least: it does not take the armor back
// and give it again at every pass.
TEST_F(WholeTableMatchTest, StrongholdGivesItsArmorOnceAndKeepsItOnTheWeakestCard) {
  Open(5, {SeatKind::Random, SeatKind::Random}, false);
  StepUntilDrafting();
  Card* weakest = Stand(*engine().netPlayer0(), {"stronghold", "iron", "shadowdancers"})[1];  // armor 6, 1 and 2
  Drive();
  for (int frame = 0; frame < 2000 && engine().state != StateEnum::STATE_COMBAT; ++frame) Step();
  ASSERT_EQ(engine().state, StateEnum::STATE_COMBAT);
  int changes = 0;
  for (const StatChange& change : weakest->durabilityChanges)
    if (change.source && change.source->card()->cardID == "stronghold") {
      ++changes;
      EXPECT_EQ(change.value, 2);
    }
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(weakest->GetCurrentDurability(), 3);
}

// Shadow Society pays 1 gold for each other Underworld card, up to 2, at the end of each turn.
TEST_F(WholeTableMatchTest, ShadowSocietyPaysForTwoOtherUnderworldCardsAtMost) {
  Open(5, {SeatKind::Random, SeatKind::Random}, false);
  StepUntilDrafting();
  Stand(*engine().netPlayer0(), {"shadowsociety", "lordofdecay", "lordofdecay", "lordofdecay", "lordofdecay"});
  Drive();
  PlayRounds(2);  // the first pay comes at the end of the first round, its upload at the end of the next
  std::vector<nlohmann::json> paid = Events("GoldFromAbility", "shadowsociety");

  ASSERT_FALSE(paid.empty());
  EXPECT_EQ(paid.front()["value"], 2);  // with four other Underworld cards standing
  for (const nlohmann::json& pay : paid) EXPECT_LE(pay["value"].get<int>(), 2);
}

}  // namespace
}  // namespace korvath::scenetest
