#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <thread>

#include "platform/network/HttpBackendService.h"
#include "platform/network/ServerAddress.h"
#include "platform/network/WebSocketRoomClient.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "tests/presentation/PresentationScene.h"
#include "tests/server/PlayedRecord.h"
#include "tests/server/ServerProcess.h"

namespace korvath::test {
namespace {

// The game's backend client on the real HTTP service, talking to a real korvath-server.
class BackendClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service = std::make_unique<HttpBackendService>("http://127.0.0.1:" + std::to_string(server.Port()));
    SceneObject* backend = scene.rt.CreateObject("Backend");
    backend->AddComponent<MetricsManager>();
    gs = backend->AddComponent<BackendClient>();
    gs->SetBackend(service.get());
  }
  void TearDown() override { gs->SetBackend(nullptr); }

  // Runs frames until done holds, for at most 10 seconds.
  template <typename Done>
  bool RunUntil(Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      scene.host.RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  Dialog* DialogTitled(const std::string& title) {
    for (Dialog* dialog : scene.rt.root().GetComponentsInChildren<Dialog>())
      if (!dialog->gameObject().destroyed() && dialog->titleText && dialog->titleText->text == title) return dialog;
    return nullptr;
  }

  ServerProcess server;
  presentationtest::PresentationScene scene;
  std::unique_ptr<HttpBackendService> service;
  BackendClient* gs = nullptr;
};

TEST_F(BackendClientTest, RegistersDownloadsTheAccountAndShowsTheServersRefusal) {
  std::optional<std::pair<bool, bool>> registered;
  gs->RegisterPlayer("alice", "secret1", "Alice", [&](bool success, bool refused) { registered = {success, refused}; });
  // The authenticated notification downloads the account.
  ASSERT_TRUE(RunUntil([&] { return scene.menu->user.loaded; }));
  EXPECT_EQ(registered, std::make_pair(true, false));
  EXPECT_EQ(scene.menu->user.displayName, "Alice");
  EXPECT_FALSE(scene.menu->user.userID.empty());
  EXPECT_TRUE(scene.Logged("LogUserMetric Register"));
  EXPECT_FALSE(scene.Logged("LogUserMetric Return"));
  EXPECT_TRUE(scene.Logged("adding vendor"));

  std::vector<bool> bought;
  gs->BuyCardPack(100, 1, [&](bool success) { bought.push_back(success); });
  ASSERT_TRUE(RunUntil([&] { return DialogTitled("Error") != nullptr; }));
  EXPECT_EQ(DialogTitled("Error")->contentText->text,
            "Error buying card packs... Not enough coins .\nIf error persists, please quit and restart Korvath.");
  DialogTitled("Error")->HandleButton1();
  EXPECT_EQ(bought, std::vector<bool>{false});
  // No token or password reaches the log.
  for (const auto& line : scene.logLines) EXPECT_EQ(line.find("secret1"), std::string::npos) << line;

  std::optional<std::pair<bool, bool>> again;
  gs->RegisterPlayer("ALICE", "secret1", "Alice", [&](bool success, bool refused) { again = {success, refused}; });
  ASSERT_TRUE(RunUntil([&] { return again.has_value(); }));
  EXPECT_EQ(again, std::make_pair(false, true));
  EXPECT_FALSE(gs->_logUserRegistration);
}

// The service outlives the scenes: an answer to the client of a scene that is gone reaches
// nobody, and the next scene's client goes on with its own.
TEST_F(BackendClientTest, AnAnswerForAClientWhoseSceneIsGoneIsDropped) {
  gs->RegisterPlayer("cleo", "secret1", "Cleo", nullptr);
  ASSERT_TRUE(RunUntil([&] { return scene.menu->user.loaded; }));
  bool oldAnswered = false;
  gs->AddFlag("SeenTheShop", [&](bool) { oldAnswered = true; });
  gs->SetBackend(nullptr);
  scene.rt.Destroy(&gs->gameObject());
  scene.host.RunFrame();  // the scene's objects are freed at the frame's end
  gs = scene.rt.CreateObject("Backend")->AddComponent<BackendClient>();
  gs->SetBackend(service.get());
  // One worker answers in order: once the new client's flag is answered, the old one's was too.
  std::optional<bool> newAnswered;
  gs->AddFlag("SeenTheStore", [&](bool success) { newAnswered = success; });
  ASSERT_TRUE(RunUntil([&] { return newAnswered.has_value(); }));
  EXPECT_TRUE(*newAnswered);
  EXPECT_FALSE(oldAnswered);
}

// What the client asks for is a reward, never an amount: the server's coins reach the profile and
// the coin metric; a player's own amount is refused.
TEST_F(BackendClientTest, RewardsAreBookedByTheServerAndReachTheProfile) {
  gs->RegisterPlayer("bea", "secret1", "Bea", nullptr);
  ASSERT_TRUE(RunUntil([&] { return scene.menu->user.loaded; }));
  User& user = scene.menu->user;

  std::vector<std::pair<bool, int>> rewards;
  auto record = [&](bool success, int granted) { rewards.emplace_back(success, granted); };
  // A tutorial said to be completed, with no tutorial played, books nothing and pays nothing; the
  // claim is refused and says so.
  std::optional<bool> completed;
  gs->SetTutorialCompleted("war", [&](bool success) { completed = success; });
  ASSERT_TRUE(RunUntil([&] { return completed.has_value(); }));
  EXPECT_FALSE(*completed);
  EXPECT_FALSE(user.CompletedTutorial("war"));
  gs->ClaimTutorialReward("war", record);
  ASSERT_TRUE(RunUntil([&] { return DialogTitled("Error") != nullptr; }));
  DialogTitled("Error")->HandleButton1();
  ASSERT_TRUE(RunUntil([&] { return rewards.size() == 1; }));
  EXPECT_EQ(rewards.back(), std::make_pair(false, 0));
  EXPECT_EQ(user.coins(), 0);

  // A match against the computer on the server's ticket: its record books the quest's progress
  // and its chest. (The player's seat is played by the hard computer, so that it wins.)
  User::QuestData won;
  won.questID = "iWin1Normal";
  std::optional<bool> quests;
  gs->SetCurrentQuests({won}, std::nullopt, std::nullopt, std::nullopt, [&](bool success) { quests = success; });
  ASSERT_TRUE(RunUntil([&] { return quests.has_value(); }));
  std::string ticketID, match;
  for (int attempt = 0; attempt < 8 && match.empty(); ++attempt) {
    std::optional<int32_t> seed;
    gs->StartMatch(MetricsManager::GAME_TYPE_SOLO_NORMAL, "", [&](bool dealt, const std::string& id, int32_t s) {
      EXPECT_TRUE(dealt);
      ticketID = id;
      seed = s;
    });
    ASSERT_TRUE(RunUntil([&] { return seed.has_value(); }));
    match = PlayedRecord(*seed);
  }
  ASSERT_FALSE(match.empty());
  std::optional<bool> booked;
  gs->BookMatch(ticketID, MetricsManager::GAME_TYPE_SOLO_NORMAL, "Won", match, [&](bool success) { booked = success; });
  ASSERT_TRUE(RunUntil([&] { return booked.has_value(); }));
  EXPECT_TRUE(*booked);
  gs->ClaimGameReward(ticketID, "Won", 0, record);
  ASSERT_TRUE(RunUntil([&] { return rewards.size() == 2; }));
  EXPECT_TRUE(rewards.back().first);
  const int chest = rewards.back().second;
  EXPECT_TRUE(chest == 20 || chest == 30 || chest == 50) << chest;  // a won match against the normal computer
  EXPECT_EQ(user.coins(), chest);
  quests.reset();
  gs->SetCurrentQuests({}, std::string("iWin1Normal"), std::nullopt, std::nullopt, [&](bool success) { quests = success; });
  ASSERT_TRUE(RunUntil([&] { return quests.has_value(); }));
  gs->ClaimQuestReward(won, [&](bool success, const User::GrantedReward& granted) { record(success, granted.coins); });
  ASSERT_TRUE(RunUntil([&] { return rewards.size() == 3; }));
  EXPECT_EQ(rewards.back(), std::make_pair(true, 100));
  EXPECT_EQ(user.coins(), 100 + chest);
  EXPECT_TRUE(scene.Logged("LogUserMetric AddCoins Quest 100"));

  // No ranked month before: the claim is spent and pays nothing.
  gs->ClaimMonthlyStatsReward(0, record);
  ASSERT_TRUE(RunUntil([&] { return rewards.size() == 4; }));
  EXPECT_EQ(rewards.back(), std::make_pair(true, 0));
  EXPECT_GT(user.lastMonthlyStatsRewardTime, 0);
  EXPECT_EQ(user.coins(), 100 + chest);

  std::vector<bool> added;
  gs->AddCoins(1000, "Cheat", "", [&](bool success) { added.push_back(success); });
  ASSERT_TRUE(RunUntil([&] { return DialogTitled("Error") != nullptr; }));
  DialogTitled("Error")->HandleButton1();
  EXPECT_EQ(added, std::vector<bool>{false});
  EXPECT_EQ(user.coins(), 100 + chest);
}

TEST(HttpBackendServiceTest, ASilentOrMissingServerIsATimeout) {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor silent(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  std::string port = std::to_string(silent.local_endpoint().port());
  for (const std::string& address : {"http://127.0.0.1:" + port, std::string("http://127.0.0.1:1"), std::string("nope")}) {
    SCOPED_TRACE(address);
    HttpBackendService service(address, 0.3);
    std::optional<BackendResponse> answer;
    service.Event("AddFlag", {{"flag", "x"}}, [&](const BackendResponse& response) { answer = response; });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!answer && std::chrono::steady_clock::now() < deadline) {
      service.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->hasErrors);
    EXPECT_NE(answer->errors.dump().find("timeout"), std::string::npos) << answer->errors;
    EXPECT_FALSE(service.available());
  }
}

TEST(ServerAddressTest, WsAndHttpFormsNameOneServer) {
  struct Case {
    std::string url;
    std::optional<std::pair<std::string, uint16_t>> parsed;
  };
  const Case cases[] = {
      {"ws://127.0.0.1:7700", std::pair{"127.0.0.1", 7700}}, {"http://127.0.0.1:7700", std::pair{"127.0.0.1", 7700}},
      {"ws://rooms.example:80/", std::pair{"rooms.example", 80}}, {"https://127.0.0.1:7700", std::nullopt},
      {"ws://127.0.0.1", std::nullopt}, {"ws://:7700", std::nullopt}, {"ws://127.0.0.1:0", std::nullopt},
      {"ws://127.0.0.1:65536", std::nullopt}, {"ws://127.0.0.1:77x", std::nullopt}, {"ws://127.0.0.1:7700/rooms", std::nullopt},
      {"127.0.0.1:7700", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::optional<ServerAddress> address = ServerAddress::Parse(c.url);
    ASSERT_EQ(address.has_value(), c.parsed.has_value());
    if (address) {
      EXPECT_EQ(std::pair(address->host, address->port), *c.parsed);
    }
  }
}

// The backend client and the room client reach one korvath-server port from one address, in
// either form.
TEST(ServerAddressTest, OneAddressServesTheBackendAndTheRooms) {
  ServerProcess server;
  const std::string port = std::to_string(server.Port());
  presentationtest::PresentationScene scene;
  for (std::string scheme : {"ws://", "http://"}) {
    SCOPED_TRACE(scheme);
    const std::string address = scheme + "127.0.0.1:" + port;
    HttpBackendService backend(address);
    std::optional<BackendResponse> answer;
    backend.Register("user" + scheme.substr(0, 2), "secret1", "User",
                     [&](const BackendResponse& response) { answer = response; });
    WebSocketRoomClient rooms(scene.rt, *ServerAddress::Parse(address));
    rooms.Connect("0.1");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((!answer || !rooms.IsConnectedAndReady()) && std::chrono::steady_clock::now() < deadline) {
      backend.Poll();
      rooms.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->hasErrors) << answer->errors;
    EXPECT_TRUE(rooms.IsConnectedAndReady());
  }
}

}  // namespace
}  // namespace korvath::test
