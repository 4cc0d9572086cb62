// Pin changes go to the backend until it has them: a failed save keeps the mark and is sent
// again, a change made while a save is on its way stays marked, and other answers that carry the
// rival records leave unsaved pins alone.
#include <gtest/gtest.h>

#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "shell/RivalPins.h"
#include "tests/presentation/PresentationScene.h"
#include "tests/services/ScriptedBackendService.h"

namespace korvath::test {
namespace {

using nlohmann::json;
using Scripted = ScriptedBackendService;

class RivalPinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject* managers = scene.rt.CreateObject("Backend");
    managers->AddComponent<MetricsManager>();
    gs = managers->AddComponent<BackendClient>();
    gs->SetBackend(&service);
    scene.menu->isOffline = false;
    user().loaded = true;
    User::RivalData& ziana = user().GetRivalData("ziana");
    ziana.xp = 5;
    ziana.pinnedCards = {"phalanx", "archers"};
    ziana.dirty = true;
  }
  // The service is declared after the scene and so is destroyed before it, while the client lives
  // on in the scene. Detaching here keeps the client from holding a pointer to a destroyed
  // service.
  void TearDown() override { gs->SetBackend(nullptr); }
  // The service holds its answers until it is polled, so a request stays on its way until a frame
  // runs. Tests use that gap to change pins in between.
  void Answer() { scene.host.RunFrame(); }
  User& user() { return scene.menu->user; }
  // Relies on the record made in SetUp; without it this would dereference null.
  const User::RivalData& ziana() { return *user().FindRivalData("ziana"); }
  int RivalSaves() {
    int count = 0;
    for (const auto& sent : service.sent) count += sent.kind == "SetRivalData";
    return count;
  }
  static json Rivals(const std::vector<std::string>& pins) {
    return json::array({{{"rivalID", "ziana"}, {"xp", 5}, {"pinnedCards", pins}}});
  }

  presentationtest::PresentationScene scene;
  Scripted service;
  BackendClient* gs = nullptr;
};

TEST_F(RivalPinsTest, AFailedSaveKeepsTheMarkAndTheNextCallSendsItAgain) {
  service.answers.push_back(Scripted::Error({{"error", "Busy"}}));
  RivalPins::SaveDirty(user());
  Answer();
  ASSERT_EQ(RivalSaves(), 1);
  EXPECT_EQ(service.sent.back().attributes["data"]["pinnedCards"], json({"phalanx", "archers"}));
  EXPECT_TRUE(ziana().dirty);

  // This answer lists the same two pins that were sent, which lets the mark be cleared.
  service.answers.push_back(Scripted::Ok({{"science", 0}, {"unlockedRivals", Rivals({"phalanx", "archers"})}}));
  RivalPins::SaveDirty(user());
  Answer();
  EXPECT_EQ(RivalSaves(), 2);
  EXPECT_FALSE(ziana().dirty);
  RivalPins::SaveDirty(user());  // nothing left to send
  // No frame is needed before this check, since the service records a request as soon as it is
  // made.
  EXPECT_EQ(RivalSaves(), 2);
}

TEST_F(RivalPinsTest, APinChangedWhileTheSaveIsOnItsWayStaysMarked) {
  service.answers.push_back(Scripted::Ok({{"science", 0}, {"unlockedRivals", Rivals({"phalanx", "archers"})}}));
  RivalPins::SaveDirty(user());
  // The answer confirms phalanx and archers, but the user now has phalanx and pikemen. Clearing
  // the mark here would leave pikemen unsent, as SaveDirty skips unmarked rivals.
  user().GetRivalData("ziana").pinnedCards = {"phalanx", "pikemen"};  // the rivals view, meanwhile
  Answer();
  EXPECT_TRUE(ziana().dirty);
  EXPECT_EQ(ziana().pinnedCards, (std::vector<std::string>{"phalanx", "pikemen"}));
}

TEST_F(RivalPinsTest, AnotherAnswerWithTheRivalsLeavesUnsavedPinsAlone) {
  // The pack answer names spearmen, which differs from the unsaved pins, so overwriting them would
  // show.
  service.answers.push_back(Scripted::Ok({{"cardPacks", 0}, {"science", 3}, {"unlockedCards", json::array()},
                                          {"unlockedRivals", Rivals({"spearmen"})}, {"pack", json::object()}}));
  gs->OpenCardPack(User::CardPackData{}, nullptr);
  Answer();
  EXPECT_TRUE(ziana().dirty);
  EXPECT_EQ(ziana().pinnedCards, (std::vector<std::string>{"phalanx", "archers"}));
  // Science taken from the same answer proves that it was applied, so the pins were kept on
  // purpose and not because the whole answer was ignored.
  EXPECT_EQ(user().science, 3);
}

}  // namespace
}  // namespace korvath::test
