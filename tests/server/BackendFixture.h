#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/HeadlessMatch.h"
#include "app/TutorialDriver.h"
#include "metagame/GameRewardSelector.h"
#include "platform/files/FileStore.h"
#include "server/backend/AccountStore.h"
#include "server/backend/Database.h"
#include "server/backend/Economy.h"
#include "tests/SourceTables.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/ServerProcess.h"

namespace korvath::test {

// A korvath-server with its backend on a fresh database: a temporary SQLite file, or a new
// database on the throwaway PostgreSQL cluster. The parameter names the kind.
class BackendFixture : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgresql") {
      PostgresCluster* cluster = PostgresCluster::Shared();
      if (!cluster) GTEST_SKIP() << "PostgreSQL is not installed (/usr/lib/postgresql/*/bin): skipping its suite";
      ASSERT_TRUE(cluster->ok()) << "the throwaway PostgreSQL cluster did not start";
      db = cluster->NewDatabase();
    } else {
      char folder[] = "/tmp/korvath-backend-test-XXXXXX";
      ASSERT_TRUE(mkdtemp(folder));
      folder_ = folder;
      db = folder_ + "/backend.db";
    }
    setenv("KORVATH_ANALYTICS_KEY", kAnalyticsKey, 1);
    server = std::make_unique<ServerProcess>(std::vector<std::string>{"--db", db});
    unsetenv("KORVATH_ANALYTICS_KEY");
  }
  void TearDown() override {
    server.reset();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  static constexpr const char* kAnalyticsKey = "00112233445566778899aabbccddeeff";

  // korvath-server --admin-create NAME with the password on its standard input; the exit code.
  int AdminCreate(const std::string& name, const std::string& password, const char* flag = "--admin-create") {
    std::string command = std::string(KORVATH_SERVER_BINARY) + " --db '" + db + "' " + flag + " " + name + " >/dev/null";
    FILE* in = popen(command.c_str(), "w");
    if (!in) return -1;
    std::fputs((password + "\n").c_str(), in);
    int status = pclose(in);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Login(const std::string& name, const std::string& password) {
    return Post("login", {{"userName", name}, {"password", password}}).body.value("authToken", "");
  }

  struct Answer {
    int status = 0;
    nlohmann::json body;
    std::string error() const { return body.contains("error") ? body["error"].value("error", "") : ""; }
    const nlohmann::json& data() const { return body.at("scriptData"); }
  };

  Answer Post(const std::string& target, const nlohmann::json& body, const std::string& token = {}) {
    return PostText(target, body.dump(), token);
  }
  Answer PostText(const std::string& target, const std::string& body, const std::string& token = {}) {
    auto response = HttpCall(server->Port(), http::verb::post, "/backend/" + target, body, token);
    return {static_cast<int>(response.result_int()), nlohmann::json::parse(response.body(), nullptr, false)};
  }
  // Every event goes with a request id of its own, as the game sends paying ones, unless the
  // attributes name one.
  Answer Event(const std::string& token, const std::string& key, const nlohmann::json& attributes = nlohmann::json::object()) {
    nlohmann::json sent = attributes;
    if (!sent.contains("requestId")) sent["requestId"] = "test-request-" + std::to_string(1000000 + ++requests_);
    return Post("event", {{"eventKey", key}, {"attributes", sent}}, token);
  }
  // Registers a player and returns its session token.
  std::string Register(const std::string& name, const std::string& password = "secret1") {
    Answer answer = Post("register", {{"userName", name}, {"password", password}, {"displayName", name}});
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.body.value("authToken", "");
  }
  nlohmann::json Account(const std::string& token) { return Post("account", nlohmann::json::object(), token).body; }
  int64_t AccountID(const std::string& name, const std::string& password = "secret1") {
    return std::stoll(Post("login", {{"userName", name}, {"password", password}}).body.value("userId", "0"));
  }
  // A tutorial played on a ticket the server dealt, by a player following its boxes.
  struct PlayedTutorial {
    std::string ticketID;
    int32_t seed = 0;
    std::string record;
  };
  PlayedTutorial PlayTutorial(const std::string& token, const std::string& tutorialID) {
    PlayedTutorial played;
    Answer ticket = Event(token, "StartMatch", {{"gameType", 0}, {"levelID", tutorialID}});
    EXPECT_EQ(ticket.status, 200) << ticket.body;
    if (ticket.status != 200) return played;
    played.ticketID = ticket.data()["ticketId"];
    played.seed = ticket.data()["seed"];
    played.record = TutorialRecord(tutorialID, played.seed);
    return played;
  }
  // The record of the tutorial played from seed (its profile a save of its own, thrown away).
  static ReplayLog::LogForSerializing TutorialLog(const std::string& tutorialID, int32_t seed) {
    char folder[] = "/tmp/korvath-tutorial-save-XXXXXX";
    if (!mkdtemp(folder)) return {};
    FileStore::SetPersistentFolder(folder);
    ReplayLog::LogForSerializing record;
    {
      TutorialDriver driver(test::SourceTablesOrEmpty());
      EXPECT_TRUE(driver.Play(tutorialID, 0, seed)) << driver.error();
      record = driver.Record();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return record;
  }
  static std::string TutorialRecord(const std::string& tutorialID, int32_t seed) {
    return TutorialLog(tutorialID, seed).ToJson();
  }
  Answer CompleteTutorial(const std::string& token, const std::string& tutorialID, const PlayedTutorial& played) {
    return Event(token, "SetTutorialCompleted",
                 {{"tutorialID", tutorialID}, {"ticketId", played.ticketID}, {"record", played.record}});
  }
  // Plays the first count tutorials of the game and claims their rewards: a player's honest coins.
  void EarnTutorialRewards(const std::string& token, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const std::string& id = server::Economy::kRewardedTutorials.at(i);
      Answer completed = CompleteTutorial(token, id, PlayTutorial(token, id));
      ASSERT_EQ(completed.status, 200) << completed.body;
      ASSERT_EQ(Event(token, "ClaimTutorialReward", {{"tutorialID", id}}).status, 200);
    }
  }
  // Writes leaderboard entries (account id, score) of a month straight into the database, as
  // months gone by left them.
  void BookMonth(int64_t month, const std::vector<std::pair<int64_t, int64_t>>& entries) {
    auto connection = server::OpenDatabase(db)->Connect();
    server::AccountStore store(*connection);
    server::InTransaction(*connection, [&] {
      for (const auto& [account, score] : entries) store.AddToMonth(account, month, server::MonthStats{score, 1, 0, 0, 0});
    });
  }

  // Changes an account's stored profile straight in the database, as checked matches would have.
  void EditProfile(int64_t accountID, const std::function<void(nlohmann::json&)>& edit) {
    auto connection = server::OpenDatabase(db)->Connect();
    server::AccountStore store(*connection);
    server::InTransaction(*connection, [&] {
      auto account = store.Load(accountID, true);
      ASSERT_TRUE(account);
      edit(account->profile);
      store.SaveProfile(*account);
    });
  }

  // A match played on a ticket the server dealt: the seat below is the computer, the player's
  // seat is played as seat0 says; a campaign level's computer plays its own seat.
  struct Played {
    std::string ticketID;
    int32_t seed = 0;
    std::string record;
    std::string result;  // the claim's word for the player's result
  };
  Played PlayOnTicket(const std::string& token, int gameType, SeatKind seat0 = SeatKind::Hard,
                      const std::string& levelID = "") {
    Played played;
    nlohmann::json start = {{"gameType", gameType}};
    if (!levelID.empty()) start["levelID"] = levelID;
    Answer ticket = Event(token, "StartMatch", start);
    EXPECT_EQ(ticket.status, 200) << ticket.body;
    if (ticket.status != 200) return played;
    played.ticketID = ticket.data()["ticketId"];
    played.seed = ticket.data()["seed"];
    PlayRecord(played, seat0, levelID);
    return played;
  }
  // Matches on new tickets until one ends with that result word (the ticket of the last one).
  Played PlayUntil(const std::string& token, int gameType, const std::string& result, SeatKind seat0 = SeatKind::Hard,
                   const std::string& levelID = "") {
    Played played;
    for (int attempt = 0; attempt < 12 && played.result != result; ++attempt)
      played = PlayOnTicket(token, gameType, seat0, levelID);
    EXPECT_EQ(played.result, result);
    return played;
  }
  // Plays the match of played.seed (seat 1 the random player or the level's computer).
  static void PlayRecord(Played& played, SeatKind seat0, const std::string& levelID) {
    HeadlessMatch match(test::SourceTablesOrEmpty());
    bool ended = levelID.empty() ? match.Play(played.seed, {seat0, SeatKind::Random})
                                 : match.PlayLevel(levelID, played.seed, seat0);
    EXPECT_TRUE(ended) << match.error();
    played.record = match.Record().ToJson();
    played.result = GameRewardSelector::ResultWord(*match.Summary().result, false);
  }
  Answer Book(const std::string& token, int gameType, const Played& played) {
    return Event(token, "BookMatch",
                 {{"ticketId", played.ticketID}, {"gameType", gameType}, {"result", played.result}, {"record", played.record}});
  }
  std::string db;
  std::unique_ptr<ServerProcess> server;

 private:
  std::string folder_;
  int requests_ = 0;
};

inline std::string KindName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace korvath::test
