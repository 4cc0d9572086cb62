#include <gtest/gtest.h>

#include "cards/GameData.h"
#include "metagame/User.h"
#include "platform/console/DevConsole.h"
#include "tests/scene/LocalMatchFixture.h"

namespace korvath::scenetest {
namespace {

// The console is the host's; it is there before the scene registers its commands.
struct HostConsole {
  DevConsole console;
  HostConsole() { DevConsole::SetCurrent(&console); }
  ~HostConsole() { DevConsole::SetCurrent(nullptr); }
};

class UnlockAllCardsCheatTest : public HostConsole, public LocalMatchFixture {};

// The developer's cheat deals both seats from the whole table: the person's as well as the computer's.
TEST_F(UnlockAllCardsCheatTest, BothSeatsOfAMatchAgainstTheComputerOwnEveryCard) {
  User profile;
  profile.loaded = true;
  profile.userID = "me";
  profile.displayName = "Me";
  profile.completedSoloGames = 20;
  Make(LocalMatchKind::VsComputer, 5, &profile);
  console.SetDeveloperMode(true);
  ASSERT_TRUE(console.Execute("UnlockAllCardsCheat"));
  match->Start();
  for (int frame = 0; frame < 400 && engine().state != StateEnum::STATE_PLACING; ++frame) Step();
  ASSERT_EQ(engine().state, StateEnum::STATE_PLACING);
  ASSERT_FALSE(GameData::instance->allDraftableCardIDs.empty());
  for (Player* player : engine().orderedPlayers())
    EXPECT_EQ(player->unlockedCards, GameData::instance->allDraftableCardIDs) << player->playerName();
}

}  // namespace
}  // namespace korvath::scenetest
