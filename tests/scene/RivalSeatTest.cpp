// The computer's rival in a one-device match against it is drawn for each match, and the large
// rival cards show the seats' rivals.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/AutoSeats.h"
#include "app/HeadlessMatch.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "metagame/RivalCard.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/host/HeadlessHost.h"
#include "platform/sprites/SpriteRegistry.h"
#include "scene/LocalMatch.h"
#include "tests/SourceTables.h"

using namespace korvath;

namespace {

TEST(RivalSeatTest, TheComputersRivalIsDrawnForEachMatchAndItsLargeCardShowsIt) {
  const MatchTables* tables = test::SourceTables();
  ASSERT_TRUE(tables);
  std::set<std::string> computerRivals;
  for (int seed = 1; seed <= 12; ++seed) {
    HeadlessHost host;
    SilentAudioDevice audio{host.clock()};
    IAudioDevice::SetCurrent(&audio);
    SpriteRegistry sprites;
    LocalMatch::Options options;
    options.kind = LocalMatchKind::VsComputer;  // as the window's "vs Computer" road makes it
    options.tables = tables->cardsAndRivals;
    options.botNamesTable = tables->botNames;
    options.seed = seed;
    auto match = std::make_unique<LocalMatch>(host.runtime(), sprites, options);
    GameEngine& engine = match->engine();
    AutoSeats::AddComputerPlayers(engine, {SeatKind::Random, SeatKind::Normal});
    match->Start();
    for (int frame = 0; frame < 40 && engine.GetPlayerByLocation(1)->rivalID.empty(); ++frame) host.RunFrame();
    for (int location = 0; location < 2; ++location) {
      Player& player = *engine.GetPlayerByLocation(location);
      ASSERT_FALSE(player.rivalID.empty());
      EXPECT_EQ(player.rivalFaceLargeParent->GetComponentInChildren<RivalCard>(true)->GetRivalID(), player.rivalID);
    }
    computerRivals.insert(engine.GetPlayerByLocation(1)->rivalID);
    match.reset();
    IAudioDevice::SetCurrent(nullptr);
  }
  EXPECT_GT(computerRivals.size(), 1u);  // one rival twelve times out of twelve: about one in 10^12
}

}  // namespace
