#pragma once

// The window offscreen against a korvath-server of the test's own, on SQLite or PostgreSQL (the
// parameter): the menus opened online or offline on their save, accounts entered through the
// login dialogs, matches played through the window, and the account read back from the server.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ShellTestSupport.h"
#include "app/AutoSeats.h"
#include "app/WindowMatch.h"
#include "engine/GameStatsDialog.h"
#include "metagame/GameRewardChest.h"
#include "metagame/GameRewardSelector.h"
#include "metagame/LocalStorageManager.h"
#include "metagame/LocalUserData.h"
#include "scene/MenuScene.h"
#include "server/PostgresCluster.h"

namespace korvath::test {

class ServerWindowTest : public ShellTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    Prepare();
    if (GetParam() == "postgresql") {
      PostgresCluster* cluster = PostgresCluster::Shared();
      if (!cluster) GTEST_SKIP() << "PostgreSQL is not installed (/usr/lib/postgresql/*/bin): skipping its suite";
      ASSERT_TRUE(cluster->ok()) << "the throwaway PostgreSQL cluster did not start";
      db_ = cluster->NewDatabase();
    } else {
      db_ = (dbFolder_.path() / "backend.db").string();
    }
    server = std::make_unique<ServerProcess>(std::vector<std::string>{"--db", db_});
  }

  // A device without a kept session asks to log in.
  void OpenOnline() {
    Open("http://127.0.0.1:" + std::to_string(server->Port()), false);
    WaitFor([this] { return TopTitle() == "Log In?"; });
    ASSERT_EQ(TopTitle(), "Log In?");
  }
  // A device that logged in before signs in with its kept session.
  void Reopen() {
    Open("http://127.0.0.1:" + std::to_string(server->Port()), false);
    WaitFor([this] { return menu().user.loaded; });
    ASSERT_TRUE(menu().user.loaded);
  }
  void OpenOffline() { Open(""); }  // no server: the menus open offline on the save

  // The account's merge has run to its end (the registration downloads twice: both are waited for).
  bool Settled() {
    LocalStorageManager* storage = LocalStorageManager::instance;
    return menu().user.loaded && storage && !storage->doingMerge && TopTitle() != "Data Conflict";
  }
  void WaitUntilSettled() {
    WaitFor([this] { return Settled(); });
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      SDL_Delay(5);
    }
    WaitFor([this] { return Settled(); });
    EXPECT_NE(TopTitle(), "Data Conflict");
    EXPECT_NE(TopTitle(), "Error") << TopText();
  }
  void Enter(const char* road, const std::string& name) {
    Press("Register/Login");
    Press(road);
    if (std::string(road) == "Register") {
      Press("Accept");  // the privacy policy, above the form
      Fill({name + "@example.com", name, kPassword});
    } else {
      Fill({name, kPassword});
    }
    Press("Submit");
    WaitUntilSettled();
  }

  // A match against the Normal computer, the person's seat played by the automatic choices, and
  // the chest picked; the coins it gave.
  int PlayMatchForAChest() {
    EXPECT_TRUE(StartComputerMatch("Normal"));
    Ref<AutoSeats> person(host->runtime().CreateObject("Person")->AddComponent<AutoSeats>());
    const int coins = PickTheChest();
    if (person) host->runtime().Destroy(&person->gameObject());
    return coins;
  }
  // Plays the match to its statistics, closes them and picks a chest; the coins it gave.
  int PickTheChest() {
    for (int frame = 0; frame < 20000 && !(shell->match() && shell->match()->match().statsDialog()); ++frame)
      host->RunFrame(0.5);
    GameStatsDialog* statistics = shell->match() ? shell->match()->match().statsDialog() : nullptr;
    if (!statistics) {
      ADD_FAILURE() << "the match did not end";
      return 0;
    }
    Frames(20, 0.5);
    Click(statistics->buttonText->gameObject().parent());
    Frames(20, 0.5);
    EXPECT_EQ(TopTitle(), "Choose Reward!");
    auto* selector = TopDialog() ? TopDialog()->gameObject().GetComponentInChildren<GameRewardSelector>() : nullptr;
    if (!selector) return 0;
    GameRewardChest* picked = selector->chests[3].Get();
    Click(&picked->gameObject());
    Frames(3);
    const int coins = picked->coins;
    Press("Okay");
    Frames(3);
    if (QuestsDialog* quests = OpenQuestsDialog()) {
      Click(quests->gameObject().FindDescendant("Close"));
      Frames(3);
    }
    EXPECT_FALSE(shell->inMatch());
    DismissPopUps();
    return coins;
  }

  // A session of the account's own, beside the window's.
  std::string Token(const std::string& name) {
    auto login = nlohmann::json::parse(HttpCall(server->Port(), http::verb::post, "/backend/login",
                                                nlohmann::json{{"userName", name}, {"password", kPassword}}.dump())
                                           .body(),
                                       nullptr, false);
    EXPECT_TRUE(login.is_object() && login.contains("authToken")) << login;
    return login.is_object() ? login.value("authToken", "") : "";
  }
  // The account as the server holds it.
  nlohmann::json Account(const std::string& name) {
    return nlohmann::json::parse(HttpCall(server->Port(), http::verb::post, "/backend/account", "{}", Token(name)).body(),
                                 nullptr, false);
  }
  // A named event's script data, sent in the account's own session.
  nlohmann::json Event(const std::string& name, const std::string& key, const nlohmann::json& attributes = nlohmann::json::object()) {
    nlohmann::json body = {{"eventKey", key}, {"attributes", attributes}};
    auto answer = nlohmann::json::parse(
        HttpCall(server->Port(), http::verb::post, "/backend/event", body.dump(), Token(name)).body(), nullptr, false);
    return answer.is_object() ? answer.value("scriptData", nlohmann::json::object()) : nlohmann::json::object();
  }
  LocalUserData Save() {
    std::ifstream in(saves.path() / LocalStorageManager::kFilename, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    std::optional<LocalUserData> data = LocalUserData::Read(bytes.str(), error);
    EXPECT_TRUE(data) << error;
    return data.value_or(LocalUserData{});
  }
  void WriteSave(const LocalUserData& data) {
    std::ofstream(saves.path() / LocalStorageManager::kFilename, std::ios::binary | std::ios::trunc) << data.Write();
  }

  static constexpr const char* kPassword = "lovelace1";
  TempDir dbFolder_;
  std::string db_;
};

}  // namespace korvath::test
