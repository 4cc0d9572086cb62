#include <gtest/gtest.h>

#include "platform/console/DevConsole.h"
#include "tests/scene/MatchSceneFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

// The console is the host's; it is there before the scene registers its commands.
struct HostConsole {
  DevConsole console;
  HostConsole() { DevConsole::SetCurrent(&console); }
  ~HostConsole() { DevConsole::SetCurrent(nullptr); }
};

class ConsoleCommandsTest : public HostConsole, public MatchSceneFixture {
 protected:
  void StartDrafting() {
    StartOfflineMatch();
    for (int frame = 0; frame < 400 && (engine->state != StateEnum::STATE_PLACING || engine->inputBlocked()); ++frame)
      host.RunSeconds(0.25);
    ASSERT_EQ(engine->state, StateEnum::STATE_PLACING);
  }
  bool LastLineIsError() const {
    return !console.output().empty() && console.output().back().kind == ConsoleLineKind::Error;
  }
};

TEST_F(ConsoleCommandsTest, CommandsThatChangeTheMatchAreCheatsAndNeverRunOnline) {
  StartDrafting();
  for (const char* command : {"HandleNewTurn", "LeaveGame", "AIPlayerForfeit"}) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(console.Execute(command));  // not in developer mode
    EXPECT_TRUE(LastLineIsError());
  }
  EXPECT_FALSE(engine->inputBlocked());  // the round goes on as it was
  EXPECT_FALSE(AnimationManager::FORFEITING);

  console.SetDeveloperMode(true);
  menu->isOfflineGame = false;  // as in an online match
  for (const char* command : {"HandleNewTurn", "LeaveGame", "AIPlayerForfeit"}) {
    SCOPED_TRACE(command);
    console.Execute(command);
    EXPECT_TRUE(LastLineIsError());
    EXPECT_NE(console.output().back().text.find("online"), std::string::npos);
  }
  EXPECT_FALSE(engine->inputBlocked());
  EXPECT_FALSE(AnimationManager::FORFEITING);

  menu->isOfflineGame = true;
  EXPECT_TRUE(console.Execute("HandleNewTurn"));  // a developer's cheat on this device alone
  EXPECT_FALSE(LastLineIsError());
  EXPECT_TRUE(engine->inputBlocked());  // the end of the round has begun
}

}  // namespace
