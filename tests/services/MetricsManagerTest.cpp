/*
 * Follows a metric from the call that logs it to its two receivers, the game's backend and the
 * analytics service. Both are replaced by recorders: the scripted service keeps the batches, the
 * poster keeps the forms. Between them the tests cover the exact JSON, when events are dropped,
 * how idle time turns into a return, and what happens to uploads that fail or get no answer. The
 * poster, the key and the analytics user id are static, so the fixture sets them up for each test.
 */
#include <gtest/gtest.h>

#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "services/AnalyticsClient.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "tests/presentation/PresentationScene.h"
#include "tests/services/RecordingFormPoster.h"
#include "tests/services/ScriptedBackendService.h"

namespace korvath::test {
namespace {

using nlohmann::json;

// The menu scene with the metrics funnel, the backend client on a scripted service and the
// analytics client on a recording poster.
class MetricsManagerTest : public ::testing::Test {
 protected:
  // The poster and the key are in place before the analytics component is added. The user id is
  // set twice because the backend's events and the analytics events read it from different places.
  void SetUp() override {
    SceneObject* managers = scene.rt.CreateObject("Metrics");
    metrics = managers->AddComponent<MetricsManager>();
    gs = managers->AddComponent<BackendClient>();
    gs->SetBackend(&service);
    AnalyticsClient::poster = &poster;
    AnalyticsClient::AnalyticsAPIKey = "0123456789abcdef0123456789abcdef";
    analytics = managers->AddComponent<AnalyticsClient>();
    scene.menu->user.userID = "42";
    AnalyticsClient::userID = "42";
  }
  // The poster pointer is static and would otherwise still point into this fixture after it is
  // gone.
  void TearDown() override {
    gs->SetBackend(nullptr);
    AnalyticsClient::poster = nullptr;
  }
  // Moves the clock only. No frame runs, so idle time passes without any update in between.
  void Minutes(double minutes) { scene.host.clock().Advance(minutes * 60); }
  // Flattens all batches into one list in the order they were sent, so a test can check the
  // sequence whatever the grouping.
  std::vector<std::string> Categories() const {
    std::vector<std::string> found;
    for (const json& batch : service.metricBatches)
      for (const json& event : batch["userEvents"]) found.push_back(event["category"]);
    return found;
  }
  // Matches only at the beginning of a line, which keeps "AnalyticsClient WWW request" and
  // "AnalyticsClient request" apart.
  int Lines(const std::string& start) const {
    int count = 0;
    for (const auto& line : scene.logLines) count += line.rfind(start, 0) == 0;
    return count;
  }

  presentationtest::PresentationScene scene;
  ScriptedBackendService service;
  RecordingFormPoster poster;
  MetricsManager* metrics = nullptr;
  BackendClient* gs = nullptr;
  AnalyticsClient* analytics = nullptr;
};

TEST(MetricsBodyTest, KeysInFieldOrderWithAbsentTextsAsNull) {
  // The whole string is compared, so the order of the keys matters as well as their values. The
  // unset game id is written as null, whereas the unset "ssc" is an empty text.
  MetricsEventsForSerializing body;
  UserMetricsEvent user;
  user.timestamp = 1700000000;
  user.userID = "42";
  user.category = "ViewShop";
  user.value = 1;
  user.version = "3.21";
  user.sc = "Cards";
  body.userEvents.push_back(user);
  EXPECT_EQ(body.ToJson(),
            R"({"gameEvents":[],"userEvents":[{"timestamp":1700000000,"userID":"42","category":"ViewShop","value":1,)"
            R"("gameID":null,"version":"3.21","sc":"Cards","ssc":""}]})");

  MetricsEventsForSerializing games;
  // No user id is set here, and it comes out as an empty text. A negative number such as the -1
  // for the culture is written as it is.
  GameMetricsEvent game;
  game.timestamp = 5;
  game.category = "CardPurchased";
  game.value = 3;
  game.gameID = "g1";
  game.version = "3.21";
  game.gameType = 6;
  game.gameLevelID = "c1_2";
  game.round = 1;
  game.turn = 4;
  game.cardID = "phalanx";
  game.cardType = "Infantry";
  game.cardPhase = "PHASE_1";
  game.cardCulture = -1;
  game.cardAttack = 2;
  game.cardDurability = 3;
  game.abilityID = 1;
  games.gameEvents.push_back(game);
  EXPECT_EQ(games.ToJson(),
            R"({"gameEvents":[{"timestamp":5,"userID":"","category":"CardPurchased","value":3,"gameID":"g1",)"
            R"("version":"3.21","gameType":6,"gameLevelID":"c1_2","round":1,"turn":4,"cardID":"phalanx",)"
            R"("cardType":"Infantry","cardPhase":"PHASE_1","cardCulture":-1,"cardAttack":2,"cardDurability":3,)"
            R"("abilityID":1}],"userEvents":[]})");
}

TEST_F(MetricsManagerTest, AUserMetricGoesAtOnceToTheBackendAndToAnalytics) {
  metrics->LogUserMetric("ViewShop", 1, "Cards", "");
  scene.host.RunFrame();
  ASSERT_EQ(service.metricBatches.size(), 1u);
  const json& event = service.metricBatches[0]["userEvents"][0];
  EXPECT_EQ(event["userID"], "42");
  EXPECT_EQ(event["version"], "3.21");
  EXPECT_EQ(event["sc"], "Cards");
  EXPECT_TRUE(service.metricBatches[0]["gameEvents"].empty());
  // The event has left the waiting list once it is sent, so it can't go out a second time.
  EXPECT_TRUE(metrics->userEvents.empty());
  auto events = poster.To("/httpapi");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Field("api_key"), "0123456789abcdef0123456789abcdef");
  json uploaded = json::parse(events[0].Field("event"));
  EXPECT_EQ(uploaded[0]["event_type"], "ViewShop");
  EXPECT_EQ(uploaded[0]["event_properties"], json({{"sc", "Cards"}, {"ssc", ""}, {"value", 1}, {"version", "3.21"}}));
}

TEST_F(MetricsManagerTest, NothingReachesTheBackendUnauthenticatedOrInAReplay) {
  service.isAuthenticated = false;
  metrics->LogUserMetric("ViewShop", 1, "", "");
  EXPECT_TRUE(service.metricBatches.empty());
  // The event isn't kept for a later login: the list is empty although nothing was sent.
  EXPECT_TRUE(metrics->userEvents.empty());  // dropped for the backend
  EXPECT_EQ(poster.To("/httpapi").size(), 1u);  // analytics still has it

  service.isAuthenticated = true;
  // A replay is stricter than a missing login: analytics gets nothing either, so its count stays
  // at the 1 from before, and the finished game doesn't change the player's totals.
  scene.menu->fromReplay = true;
  int solo = scene.menu->user.completedSoloGames;
  metrics->LogUserMetric("FinishedGame", 100, "1", "");
  EXPECT_TRUE(service.metricBatches.empty());
  EXPECT_EQ(poster.To("/httpapi").size(), 1u);
  EXPECT_EQ(scene.menu->user.completedSoloGames, solo);
}

TEST_F(MetricsManagerTest, FinishedGameCountsByGameType) {
  // The game type arrives as text in "sc". Types 2 and 3 raise the multiplayer count, 1 and 5 the
  // solo count, and the others listed leave both alone.
  struct Case {
    const char* sc;
    int mp, solo;
  } cases[] = {{"2", 1, 0}, {"3", 1, 0}, {"1", 0, 1}, {"5", 0, 1}, {"4", 0, 0}, {"6", 0, 0}, {"7", 0, 0}};
  for (const Case& c : cases) {
    User& user = scene.menu->user;
    user.completedMPGames = user.completedSoloGames = 0;
    metrics->LogUserMetric("FinishedGame", 300, c.sc, "");
    EXPECT_EQ(user.completedMPGames, c.mp) << c.sc;
    EXPECT_EQ(user.completedSoloGames, c.solo) << c.sc;
  }
}

TEST_F(MetricsManagerTest, ThirtyIdleMinutesContinueTheSessionThirtyOneReportAReturn) {
  User& user = scene.menu->user;
  // Three days back, so that the return has a day number to report.
  user.created = static_cast<int>(GameEngine::UnixTimestamp(true)) - 3 * 86400;
  metrics->LogUserMetric("ViewShop", 1, "", "");
  EXPECT_EQ(Categories(), std::vector<std::string>{"ViewShop"});  // no session yet: no return
  metrics->StartSession();
  // Exactly 30 minutes still belong to the session. The event logged here restarts the idle time,
  // so the 31 minutes below are counted from it.
  Minutes(30);
  metrics->LogUserMetric("ViewRules", 1, "", "");
  EXPECT_EQ(Categories().back(), "ViewRules");
  Minutes(31);
  metrics->LogUserMetric("ViewEmpire", 1, "", "");
  // The event that ends the pause is sent first and the return after it, so the return is in the
  // last batch.
  ASSERT_EQ(Categories(), (std::vector<std::string>{"ViewShop", "ViewRules", "ViewEmpire", "Return"}));
  const json& back = service.metricBatches.back()["userEvents"][0];
  EXPECT_EQ(back["sc"], "Google");
  // Not compared for equality, because the clock has moved on by 61 minutes since the registration
  // date was set and may have passed into a further day.
  EXPECT_GE(back["value"].get<int>(), 3);
  // The return set the analytics property and began a new session.
  auto identify = poster.To("/identify");
  ASSERT_FALSE(identify.empty());
  EXPECT_NE(identify.back().Field("identification").find(R"("user_properties":{"returnDay":)"), std::string::npos);
  ASSERT_TRUE(metrics->timeOfLastUserEventInSession);
  // The return has renewed the session, so an event right after it must not report another one.
  metrics->LogUserMetric("ViewShop", 1, "", "");
  EXPECT_EQ(Categories().back(), "ViewShop");
}

TEST_F(MetricsManagerTest, AReturnOnTheDayOfRegistrationIsDayZeroAndANewPlayerIDStopsTheSession) {
  // Registered at this very moment, which makes the return day 0 and not 1.
  scene.menu->user.created = static_cast<int>(GameEngine::UnixTimestamp(true));
  metrics->LogUserReturn(false);
  ASSERT_EQ(Categories(), std::vector<std::string>{"Return"});
  EXPECT_EQ(service.metricBatches[0]["userEvents"][0]["value"], 0);
  EXPECT_TRUE(poster.To("/identify").empty());  // not asked to set the property
  metrics->LogUserReturn(true);                 // the session runs: nothing
  EXPECT_EQ(Categories().size(), 1u);
  // Plays a login by calling the service's handler directly. The id differs from the "42" of the
  // fixture, so the session of the previous player has to end.
  service.onAuthenticated("77");
  EXPECT_FALSE(metrics->timeOfLastUserEventInSession);
}

TEST_F(MetricsManagerTest, AnalyticsSkipsAnEmptyUserIDAndKeepsOneSessionID) {
  AnalyticsClient::userID = "";
  AnalyticsClient::logEvent("ViewShop", "", "", 1, "3.21");
  EXPECT_TRUE(poster.posted.empty());
  EXPECT_EQ(Lines("AnalyticsClient cannot log event without a userID set."), 1);

  AnalyticsClient::userID = "offline";  // a save of no account still reports
  // A quote, a backslash and a line break would damage JSON that was put together without
  // escaping. Parsing the form field below and comparing the texts shows that they survive.
  AnalyticsClient::logEvent("Quote\"d", "back\\slash", "line\nbreak", 2, "3.21");
  AnalyticsClient::logEvent("Second", "", "", 3, "3.21");
  auto events = poster.To("/httpapi");
  ASSERT_EQ(events.size(), 2u);
  json first = json::parse(events[0].Field("event"));
  json second = json::parse(events[1].Field("event"));
  EXPECT_EQ(first[0]["user_id"], "offline");
  EXPECT_EQ(first[0]["event_type"], "Quote\"d");
  EXPECT_EQ(first[0]["event_properties"]["sc"], "back\\slash");
  EXPECT_EQ(first[0]["event_properties"]["ssc"], "line\nbreak");
  // Both events must carry the id held by the component, so that analytics counts them as one
  // session.
  EXPECT_EQ(first[0]["session_id"], analytics->mSessionID);
  EXPECT_EQ(second[0]["session_id"], first[0]["session_id"]);
  EXPECT_EQ(analytics->mSessionID % 1000, 0);

  // Changing the user is announced at once with an identify request. With no property to set, it
  // carries a single pair with an empty name and value.
  AnalyticsClient::setUserId("42");
  auto identify = poster.To("/identify");
  ASSERT_EQ(identify.size(), 1u);
  json told = json::parse(identify[0].Field("identification"));
  EXPECT_EQ(told[0]["user_id"], "42");
  EXPECT_EQ(told[0]["user_properties"], json({{"", ""}}));
  EXPECT_FALSE(told[0]["os_name"].get<std::string>().empty());
}

TEST_F(MetricsManagerTest, AFailedUploadIsADebugLineAndAnUnansweredOneTimesOutAfterFiveSeconds) {
  AnalyticsClient::logEvent("ViewShop", "", "", 1, "3.21");
  AnalyticsClient::logEvent("ViewRules", "", "", 1, "3.21");
  // Only the first request is answered, with an error. The second stays open and has to run into
  // the time limit.
  poster.posted[0].request->Finish("HTTP 403: Invalid API key");
  scene.host.RunSeconds(1);
  EXPECT_EQ(Lines("AnalyticsClient WWW request with URL: http://analytics.test/httpapi and jsonstring: [{"), 1);
  EXPECT_EQ(Lines("AnalyticsClient request with URL:"), 0);
  // Together with the second above this makes 5.5, just past the limit of 5.
  scene.host.RunSeconds(4.5);
  EXPECT_EQ(Lines("AnalyticsClient request with URL:http://analytics.test/httpapi timed out at 5 seconds."), 1);
  // Another full period passes, in which a request that wasn't dropped would be reported again.
  scene.host.RunSeconds(5);
  EXPECT_EQ(Lines("AnalyticsClient request with URL:"), 1);  // given up once
}

TEST_F(MetricsManagerTest, AnErrorsMetricCarriesTheScrubbedText) {
  // Only the first five errors become metrics, and the counter is static, so errors from earlier
  // tests could have used them up.
  LogError::loggedErrors = 0;
  // The text goes through LogError and the metrics to the backend within this call, so no frame is
  // needed before the batch is checked.
  LogError::Log("token=abcd1234 failed at /home/me/korvath/save.dat", false);
  ASSERT_EQ(service.metricBatches.size(), 1u);
  EXPECT_EQ(service.metricBatches[0]["userEvents"][0]["category"], "Error");
  EXPECT_EQ(service.metricBatches[0]["userEvents"][0]["sc"], "token=<secret> failed at <path>");
}

}  // namespace
}  // namespace korvath::test
