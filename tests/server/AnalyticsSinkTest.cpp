/*
 * Runs a real korvath-server on a temporary database, sends it analytics events, and reads them
 * back through a second run of the same binary or through the status screen. Events arrive either
 * from the game's own clients, driven frame by frame, or as hand-made posts to /httpapi. The
 * server and the clients share one key, and the database file is what links the running server to
 * the command that lists events. Uploads made by the game are asynchronous, so those tests run
 * frames until a result shows up instead of checking at once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "opponents/GameStatus.h"
#include "platform/network/FormPoster.h"
#include "platform/network/HttpBackendService.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsClient.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "tests/platform/TempFolder.h"
#include "tests/presentation/PresentationScene.h"
#include "tests/server/ServerProcess.h"

namespace korvath::test {
namespace {

using nlohmann::json;
constexpr const char* kKey = "5f0c3e8a9b7d41c2a6e8f0b1d3c5a7e9";

// The output of a korvath-server command on the test's database.
std::string RunServer(const std::string& args, const std::string& input = "") {
  std::string command = std::string(KORVATH_SERVER_BINARY) + " " + args;
  // The shell feeds input to the command as one line on its standard input. It stands in single
  // quotes, so it must contain none itself.
  if (!input.empty()) command = "printf '%s\\n' '" + input + "' | " + command;
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  // A line longer than the buffer arrives in several pieces; appending them in order restores it.
  char buffer[512];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // If the command could not be started, the output stays empty, which callers see as no events.
  if (pipe) pclose(pipe);
  return output;
}

// A korvath-server with an analytics key and an operator account, and the game's clients on it.
class AnalyticsSinkTest : public ::testing::Test {
 protected:
  // A member object, not a step of SetUp, because the variable has to be set before the server
  // member is constructed. Its destructor clears it so that later tests do not inherit the key.
  struct KeySetting {
    KeySetting() { setenv("KORVATH_ANALYTICS_KEY", kKey, 1); }
    ~KeySetting() { unsetenv("KORVATH_ANALYTICS_KEY"); }
  };
  // Creates the operator account in the database file before the server opens it; the password
  // goes in on standard input.
  struct Operator {
    explicit Operator(const std::string& db) { RunServer("--db " + db + " --operator-create watcher", "watchword1"); }
  };

  void SetUp() override {
    address = "http://127.0.0.1:" + std::to_string(server.Port());
    service = std::make_unique<HttpBackendService>(address);
    poster = std::make_unique<HttpFormPoster>(address);
    SceneObject* managers = scene.rt.CreateObject("Backend");
    managers->AddComponent<MetricsManager>();
    gs = managers->AddComponent<BackendClient>();
    gs->SetBackend(service.get());
    // The poster and the key are static, so they are set before the component that uses them is
    // added.
    AnalyticsClient::poster = poster.get();
    AnalyticsClient::AnalyticsAPIKey = kKey;
    managers->AddComponent<AnalyticsClient>();
  }
  // Runs before the members are destroyed, so both pointers are dropped while the service and
  // poster still exist. The static one would otherwise outlast this test.
  void TearDown() override {
    gs->SetBackend(nullptr);
    AnalyticsClient::poster = nullptr;
  }
  // Tests done before the deadline, so a condition that already holds needs no frame. Returns
  // false after about 10 seconds.
  template <typename Done>
  bool RunUntil(Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      scene.host.RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  std::vector<std::string> Listed(int count) {
    std::vector<std::string> lines;
    std::string output = RunServer("--db " + db + " --events " + std::to_string(count));
    // Cuts at each newline: "a\nb\n" gives "a" and "b", and empty output gives no lines. Text
    // after the last newline is dropped.
    for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(output.substr(start, end - start));
    return lines;
  }
  // Looks at the newest 50 events only, and starts a process on each call.
  bool ListedWith(const std::string& text) {
    for (const std::string& line : Listed(50))
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // Returns an empty token when the reply carries none.
  std::string Login(const std::string& name, const std::string& password) {
    auto reply = HttpCall(server.Port(), http::verb::post, "/backend/login",
                          json{{"userName", name}, {"password", password}}.dump());
    return json::parse(reply.body()).value("authToken", "");
  }

  // Declaration order matters: folder, database path, key and operator must exist before the
  // server starts. Destruction runs backwards, so the server goes before its folder.
  TempFolder folder;
  std::string db = (folder.path() / "korvath.db").string();
  KeySetting key;
  Operator watcher{db};
  ServerProcess server{{"--db", db}};
  std::string address;
  presentationtest::PresentationScene scene;
  std::unique_ptr<HttpBackendService> service;
  std::unique_ptr<HttpFormPoster> poster;
  BackendClient* gs = nullptr;
};

TEST_F(AnalyticsSinkTest, TheGamesUploadsArriveAndAreListedNewestFirst) {
  gs->RegisterPlayer("alice", "secret1", "Alice", nullptr);
  // The user ID compared below is known only once the account has loaded.
  ASSERT_TRUE(RunUntil([&] { return scene.menu->user.loaded; }));
  MetricsManager::instance->LogUserMetric("ViewShop", 7, "Cards \"new\"", "");
  ASSERT_TRUE(RunUntil([&] { return ListedWith("ViewShop"); }));
  std::vector<std::string> lines = Listed(10);
  ASSERT_FALSE(lines.empty());
  const std::string userID = scene.menu->user.userID;
  EXPECT_NE(lines[0].find("\tevent\t" + userID + "\tViewShop\t"), std::string::npos) << lines[0];
  // The quotes in the category must come back still escaped as JSON.
  EXPECT_NE(lines[0].find(R"({"sc":"Cards \"new\"","ssc":"","value":7,"version":"3.21"})"), std::string::npos);
  EXPECT_TRUE(ListedWith("\tevent\t" + userID + "\tRegister\t"));
  EXPECT_TRUE(ListedWith("\tidentify\t" + userID + "\t\t0\t"));  // the new user id
  EXPECT_TRUE(ListedWith(R"("user_properties":{"vendor":"Google"})"));
  EXPECT_EQ(Listed(1).size(), 1u);
}

TEST_F(AnalyticsSinkTest, AnUploadWithoutTheKeyOrMalformedIsRefusedAndNotKept) {
  // A well-formed event, so the first two cases can fail on the key alone.
  std::string event = R"([{"user_id":"1","event_type":"Sneaky","session_id":1,"event_properties":{}}])";
  struct Case {
    std::string body;
    unsigned status;
  } cases[] = {
      {FormEncode({{"api_key", "0000"}, {"event", event}}), 403},
      {FormEncode({{"event", event}}), 403},
      {FormEncode({{"api_key", kKey}, {"event", "not json"}}), 400},
      {FormEncode({{"api_key", kKey}, {"event", R"([{"event_type":"Sneaky"}])"}}), 400},
      {"api_key=%zz", 400},
  };
  for (const Case& c : cases) {
    auto reply = HttpCall(server.Port(), http::verb::post, "/httpapi", c.body);
    EXPECT_EQ(reply.result_int(), c.status) << c.body;
  }
  EXPECT_FALSE(ListedWith("Sneaky"));
  // The same event with the right key is listed, which shows that its absence above came from the
  // refusals.
  auto good = HttpCall(server.Port(), http::verb::post, "/httpapi", FormEncode({{"api_key", kKey}, {"event", event}}));
  EXPECT_EQ(good.result_int(), 200u);
  EXPECT_EQ(good.body(), "success\n");
  EXPECT_TRUE(ListedWith("Sneaky"));
}

TEST_F(AnalyticsSinkTest, OnlyOperatorsReadTheRecentEventsAndTheStatusScreenShowsThem) {
  // Longer than the 50 characters a column shows, so the cut is visible below.
  std::string longCategory(60, 'c');
  std::string event = json::array({{{"user_id", "someone"}, {"event_type", longCategory}, {"session_id", 3},
                                    {"event_properties", {{"sc", "Shop"}, {"ssc", ""}, {"value", 4}, {"version", "3.21"}}}}})
                          .dump();
  ASSERT_EQ(HttpCall(server.Port(), http::verb::post, "/httpapi", FormEncode({{"api_key", kKey}, {"event", event}}))
                .result_int(),
            200u);
  // Registered by a direct post, not through the game's client, so no metric of its own joins the
  // single event the columns are compared with.
  HttpCall(server.Port(), http::verb::post, "/backend/register",
           json{{"userName", "player1"}, {"password", "secret1"}}.dump());
  std::string player = Login("player1", "secret1");
  auto refused = HttpCall(server.Port(), http::verb::post, "/backend/event",
                          json{{"eventKey", "GetRecentEvents"}, {"attributes", {{"count", 20}}}}.dump(), player);
  EXPECT_EQ(refused.result_int(), 403u);

  HttpBackendService operatorService(address);
  SceneObject* object = scene.rt.CreateObject("GameStatus");
  GameStatus* status = object->AddComponent<GameStatus>();
  // Columns wide enough for a field's first 50 characters on one line (a narrower one cuts more).
  for (auto& column : status->eventsGrid) {
    SceneObject* child = object->CreateChild("Column");
    child->SetSize({600, 400});
    column = child->AddComponent<Text>();
  }
  // Set before the next frame runs, so the screen's first update already has its service and
  // credentials.
  status->backend = &operatorService;
  status->operatorUserName = "watcher";
  status->operatorPassword = "watchword1";
  // First and last newline differ only once a row follows the heading: "Category\n" has one
  // newline, "Category\nccc\n" two.
  ASSERT_TRUE(RunUntil([&] { return status->eventsGrid[2]->text.find('\n') != status->eventsGrid[2]->text.rfind('\n'); }));
  EXPECT_TRUE(scene.Logged("Player Authenticated..."));
  EXPECT_EQ(status->eventsGrid[1]->text, "User\nsomeone\n");
  EXPECT_EQ(status->eventsGrid[2]->text, "Category\n" + std::string(50, 'c') + "\n");
  EXPECT_EQ(status->eventsGrid[3]->text, "Subcategory\nShop\n");
  EXPECT_EQ(status->eventsGrid[4]->text, "Value\n4\n");
  EXPECT_NE(status->eventsGrid[0]->text.find(" (Now)\n"), std::string::npos);

  // A second screen with a wrong password must log the failure.
  HttpBackendService wrong(address);
  GameStatus* refusedScreen = scene.rt.CreateObject("Other")->AddComponent<GameStatus>();
  refusedScreen->backend = &wrong;
  refusedScreen->operatorUserName = "watcher";
  refusedScreen->operatorPassword = "not-it";
  ASSERT_TRUE(RunUntil([&] { return scene.Logged("Error Authenticating Player..."); }));
}

}  // namespace
}  // namespace korvath::test
