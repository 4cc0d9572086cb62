#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/HeadlessHost.h"
#include "platform/web/PageScript.h"
#include "services/MetricsManager.h"
#include "services/Plavora.h"
#include "shell/MainMenuManager.h"

using namespace korvath;

namespace {

// The page stand-in: keeps what the game evaluates and sends messages as the page would.
class TestPage : public IPageScript {
 public:
  std::vector<std::string> scripts;
  MessageHandler handler;
  void Evaluate(const std::string& script) override { scripts.push_back(script); }
  void SetMessageHandler(MessageHandler h) override { handler = std::move(h); }
  // Calls the handler directly, so one must have been set before the first message is sent.
  void Send(const std::string& method, const std::string& argument) { handler("Plavora", method, argument); }
};

struct Lines {
  std::vector<std::string> all;
  // The callback keeps this object's address, so a Lines must stay where it was built. `all` is
  // declared first so that it exists before a line can arrive.
  int id = Log::AddCallback([this](LogLevel, const std::string& m, const std::string&) { all.push_back(m); });
  ~Lines() { Log::RemoveCallback(id); }
  int Count(const std::string& part) const {
    int n = 0;
    // Adds 0 or 1 per line: a line holding the text twice still counts once.
    for (const auto& line : all) n += line.find(part) != std::string::npos;
    return n;
  }
};

struct PortalScene {
  TestPage page;  // outlives the scene, as the page outlives the game
  HeadlessHost host;
  Plavora* bridge = host.runtime().CreateObject("Plavora")->AddComponent<Plavora>(page);
  PortalScene() {
    host.runtime().CreateObject("MainMenuManager")->AddComponent<MainMenuManager>();
    host.runtime().CreateObject("Metrics")->AddComponent<MetricsManager>();
    host.RunFrames(1);
  }
};

TEST(PlavoraTest, NothingReachesThePageBeforeItIsReady) {
  PortalScene scene;
  EXPECT_EQ(scene.bridge->userId(), "0");
  scene.bridge->SubmitStat(Plavora::PLAVORA_STAT_Initialize, 1);
  EXPECT_TRUE(scene.page.scripts.empty());
  scene.page.Send("OnLoaded", "");
  scene.bridge->SubmitStat(Plavora::PLAVORA_STAT_Initialize, 1);
  // Exactly one script shows that the call made before OnLoaded was dropped, not held back and
  // sent later.
  EXPECT_EQ(scene.page.scripts, std::vector<std::string>{"kvhPlavora.submitStat('initialized', 1)"});
}

TEST(PlavoraTest, ScriptArgumentsCannotLeaveTheirLiteral) {
  PortalScene scene;
  scene.page.Send("OnLoaded", "");
  scene.bridge->SubmitStat("x'); steal('", 2);
  ASSERT_EQ(scene.page.scripts.size(), 1u);
  EXPECT_EQ(scene.page.scripts[0], "kvhPlavora.submitStat('x\\u0027); steal(\\u0027', 2)");
  EXPECT_EQ(ScriptString("a\\b\"c\n</script>"), "'a\\\\b\\\"c\\n\\u003c/script>'");
}

TEST(PlavoraTest, GuestAndPortalUsers) {
  PortalScene scene;
  Lines lines;
  scene.page.Send("SetUsername", "old");
  scene.page.Send("OnPlavoraUserInfo", "0|bob|tok");
  EXPECT_TRUE(scene.bridge->isGuest());
  EXPECT_EQ(scene.bridge->username(), "");
  EXPECT_EQ(lines.Count("LogUserMetric PlavoraGuest Google"), 1);

  // The first bar ends the id and the last one starts the token, so a name may hold bars itself:
  // here "bo|b".
  scene.page.Send("OnPlavoraUserInfo", "42|bo|b|secret-token");
  EXPECT_FALSE(scene.bridge->isGuest());
  EXPECT_EQ(scene.bridge->username(), "bo|b");
  EXPECT_EQ(scene.bridge->userId(), "42");
  scene.host.RunSeconds(0.2);
  EXPECT_EQ(lines.Count("MainMenuManager HandlePlavoraAuthentication userID: 42"), 1);
  EXPECT_EQ(lines.Count("secret-token"), 0);  // the token is never written
}

TEST(PlavoraTest, SignInBoxOnceUntilUserInfoArrives) {
  PortalScene scene;
  scene.page.Send("OnLoaded", "");
  scene.bridge->ShowSignInBox();
  scene.bridge->ShowSignInBox();
  EXPECT_EQ(scene.page.scripts, std::vector<std::string>{"kvhPlavora.showSignInBox()"});
  // Even a guest's answer with empty name and token lets the box be shown again.
  scene.page.Send("OnPlavoraUserInfo", "0||");
  scene.bridge->ShowSignInBox();
  EXPECT_EQ(scene.page.scripts.size(), 2u);
}

TEST(PlavoraTest, GuestFlagParsing) {
  PortalScene scene;
  for (auto [text, guest] : std::vector<std::pair<std::string, bool>>{{"True", true}, {"FALSE", false}, {"yes", false}, {"tRuE", true}}) {
    scene.page.Send("SetIsGuest", text);
    EXPECT_EQ(scene.bridge->isGuest(), guest) << text;
  }
}

}  // namespace
