#include <gtest/gtest.h>

#include "app/AutoSeats.h"
#include "app/MatchSummary.h"
#include "cards/GameData.h"
#include "shell/MainMenuManager.h"
#include "tests/scene/LocalMatchFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

// A watched match played by the automatic seats, in frames of the given length. When the first war
// starts, net player 0's city gets extra cards, so that its city takes longer to show at the next
// round start than the other side's.
class CityDrawOrderTest : public LocalMatchFixture {
 protected:
  uint64_t PlayWithALongerCityOnOneSide(int32_t seed, double frameSeconds) {
    step = frameSeconds;
    Make(LocalMatchKind::Watch, seed);
    match->menu().gameObject().AddComponent<AutoSeats>();
    match->Start();
    bool added = false;
    for (int frame = 0; frame < 200000 && !match->ended(); ++frame) {
      Step();
      if (added || engine().state != StateEnum::STATE_COMBAT) continue;
      added = true;
      Player& first = *engine().netPlayer0();
      for (const char* id : {"theatre", "stone", "wood", "iron", "crafts", "gems"}) {
        Card* card = GameData::instance->CreateCard(id);
        card->SetPlayer(&first);
        card->roundsPlaced = {0};
        card->gameObject().SetParent(first.offscreenCards.Get(), false);
        first.cityDiscards.emplace_back(card);
      }
    }
    EXPECT_TRUE(match->ended());
    uint64_t hash = MatchSummary::StateHash(engine());
    match.reset();
    return hash;
  }
};

TEST_F(CityDrawOrderTest, TheCityDrawsOfBothSidesComeInOneOrderWhateverTheFrameLength) {
  for (int32_t seed : {3, 8, 21}) {
    SCOPED_TRACE(seed);
    uint64_t longFrames = PlayWithALongerCityOnOneSide(seed, 60);
    uint64_t shortFrames = PlayWithALongerCityOnOneSide(seed, 0.05);
    EXPECT_EQ(longFrames, shortFrames);
  }
}

}  // namespace
