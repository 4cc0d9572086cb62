/*
 * Checks which metrics a match uploads and how they are grouped into batches. A scripted backend
 * keeps each upload, and the helpers read those back as game batches or user categories. One test
 * lets the automatic seats play a full match, then checks event counts and the order of the
 * closing events. The other stops at the draft and logs events by hand to pin down when the queue
 * uploads.
 */
#include <algorithm>
#include <map>
#include <set>

#include "app/AutoSeats.h"
#include "shell/MainMenuManager.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "tests/scene/LocalMatchFixture.h"
#include "tests/services/ScriptedBackendService.h"

namespace korvath::scenetest {
namespace {

using nlohmann::json;

// A watched one-device match whose metric uploads go to a scripted backend.
class MatchMetricsTest : public LocalMatchFixture {
 protected:
  // The backend is attached before Start, so uploads from the first frame on reach the scripted
  // service.
  void Open(int seed) {
    step = 1;
    Make(LocalMatchKind::Watch, seed);
    backend = host.runtime().CreateObject("Backend")->AddComponent<BackendClient>();
    backend->SetBackend(&service);
    match->menu().gameObject().AddComponent<AutoSeats>();
    match->Start();
  }
  // The client lives in the base fixture's runtime, which outlives this class's service member, so
  // the pointer is cleared before the service is destroyed.
  void TearDown() override {
    if (backend) backend->SetBackend(nullptr);
  }
  void PlayToTheEnd() {
    for (int frame = 0; frame < 20000 && !match->ended(); ++frame) Step();
    ASSERT_TRUE(match->ended());
  }
  // Batches that carry only user events are skipped, so each returned batch has at least one
  // event.
  std::vector<json> GameBatches() const {
    std::vector<json> found;
    for (const json& batch : service.metricBatches)
      if (!batch["gameEvents"].empty()) found.push_back(batch["gameEvents"]);
    return found;
  }
  // A multiset keeps repeats, so a category logged twice counts as 2 and fails the exact checks.
  std::multiset<std::string> UserCategories() const {
    std::multiset<std::string> found;
    for (const json& batch : service.metricBatches)
      for (const json& event : batch["userEvents"]) found.insert(event["category"].get<std::string>());
    return found;
  }

  test::ScriptedBackendService service;
  BackendClient* backend = nullptr;
};

TEST_F(MatchMetricsTest, AWholeMatchUploadsItsGameMetricsInBatchesAndFlushesAtEveryRoundsEnd) {
  Open(11);
  PlayToTheEnd();
  std::map<std::string, int> counts;
  std::vector<json> batches = GameBatches();
  ASSERT_FALSE(batches.empty());
  for (const json& batch : batches) {
    // The event that overflows the queue travels in the same upload, hence the one extra.
    EXPECT_LE(batch.size(), MetricsManager::MAX_QUEUED_GAME_EVENTS + 1);
    for (const json& event : batch) ++counts[event["category"].get<std::string>()];
  }
  EXPECT_EQ(counts["RoundDuration"], 4);
  EXPECT_EQ(counts["GameDuration"], 1);
  EXPECT_EQ(counts["Won"] + counts["Lost"] + counts["Tied"], 2);
  EXPECT_EQ(counts["PlayWithRival"], 2);
  // Two players over four rounds give 2 * 4 = 8.
  EXPECT_EQ(counts["InitialGold"], 8);  // each player, each round
  EXPECT_EQ(counts["VPFromCulture"], 8);
  EXPECT_EQ(counts["CombatInitialTotalDurability"], counts["CombatFinalTotalDurability"]);
  for (const char* name : {"GoldFromIncome", "CardInDraftCost", "CardPurchased", "DistrictCardAtEnd", "VPFromGold",
                           "CombatTotalDamageReceived", "CombatTotalDamageSent"})
    EXPECT_GT(counts[name], 0) << name;
  // The match closes with the round, the match, the outcome and the cards; long closings go in
  // more than one upload.
  std::vector<std::string> stream;
  // Joining the batches in upload order lets the neighbour checks below work even where a batch
  // boundary splits the closing events.
  for (const json& batch : batches)
    for (const json& event : batch) stream.push_back(event["category"]);
  auto duration = std::find(stream.begin(), stream.end(), "GameDuration");
  ASSERT_NE(duration, stream.end());
  EXPECT_EQ(*(duration - 1), "RoundDuration");
  EXPECT_TRUE(*(duration + 1) == "Won" || *(duration + 1) == "Lost" || *(duration + 1) == "Tied");
  EXPECT_EQ(stream.back(), "DistrictCardAtEnd");
  // Returns a reference into batches, which outlives it; the explicit return type avoids a copy.
  const json& purchase = [&]() -> const json& {
    for (const json& batch : batches)
      for (const json& event : batch)
        if (event["category"] == "CardPurchased") return event;
    return batches[0][0];
  }();
  EXPECT_EQ(purchase["gameType"], MetricsManager::GAME_TYPE_SOLO_HARD);  // two computer players, not Normal
  EXPECT_FALSE(purchase["cardID"].is_null());
  EXPECT_EQ(purchase["version"], "3.21");

  std::multiset<std::string> users = UserCategories();
  EXPECT_EQ(users.count("StartGame"), 1u);
  EXPECT_EQ(users.count("FinishedGame"), 1u);
  // One outcome for the user, while the game metrics above hold one for each of the two players.
  EXPECT_EQ(users.count("WonGame") + users.count("LostGame") + users.count("TiedGame"), 1u);
}

TEST_F(MatchMetricsTest, TheFortyFirstGameMetricUploadsAllFortyOneAndTheRoundsEndOnlyWhatCameAfter) {
  Open(5);
  for (int frame = 0; frame < 200 && engine().state != StateEnum::STATE_PLACING; ++frame) Step();
  MetricsManager& metrics = *MetricsManager::instance;
  // Empties what the match has queued so far, so the 41 events below start from an empty queue. No
  // frame runs in between, so the match adds none of its own.
  metrics.SaveMetricsToDatastore(false, true);
  size_t before = GameBatches().size();
  for (int i = 0; i < 41; ++i) metrics.LogGameMetric("player", "CardPurchased", i);
  ASSERT_EQ(GameBatches().size(), before + 1);
  EXPECT_EQ(GameBatches().back().size(), 41u);
  EXPECT_TRUE(metrics.gameEvents.empty());
  metrics.LogGameMetric("player", "CardRuined", 0);
  engine().LogEndOfRound();
  ASSERT_EQ(GameBatches().size(), before + 2);
  // Copied, because GameBatches returns a temporary and a reference into it would dangle.
  const json after = GameBatches().back();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0]["category"], "CardRuined");
  EXPECT_EQ(after[1]["category"], "RoundDuration");
}

}  // namespace
}  // namespace korvath::scenetest
