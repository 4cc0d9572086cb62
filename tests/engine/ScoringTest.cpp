/*
 * Scores small hand-built districts in an offline match and tests points, statistics and match
 * results. A test places stripped cards, sets the round's point rates, and runs the scoring as a
 * chain of actions that needs frames to finish. Points and statistics add up over a match, so the
 * table tests compare values before and after each case. Match results arrive through a static
 * callback that the fixture installs after the start and removes at the end. The last tests decide
 * the end of the match and make the computer player leave it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Stat.h"
#include "opponents/RoomMatchmaker.h"
#include "platform/console/DevConsole.h"
#include "tests/scene/MatchSceneFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

// The developer console exists before the engine registers its commands.
struct WithConsole {
  // WithConsole is the first base of the fixture, so it is built before MatchSceneFixture and
  // destroyed after it. The current-console pointer therefore stays valid for the whole life of
  // the engine, and is cleared just before the console member goes.
  WithConsole() { DevConsole::SetCurrent(&console); }
  ~WithConsole() { DevConsole::SetCurrent(nullptr); }
  DevConsole console;
};

// A one-device match waiting for its first picks; the tests build districts to score.
class ScoringTest : public WithConsole, public MatchSceneFixture {
 protected:
  void SetUp() override {
    StartOfflineMatch();
    host.RunSeconds(20);
    ASSERT_EQ(engine->state, StateEnum::STATE_PLACING);
    // The callback is static and captures this fixture, so TearDown has to clear it; otherwise a
    // later match would write into a destroyed test.
    GameEngine::handleGameOver = [this](GameResult result, const std::string& name) {
      results.push_back(result);
      opponentName = name;
    };
  }
  void TearDown() override { GameEngine::handleGameOver = nullptr; }

  // Puts a card straight into the owner's district without playing it. The values are written
  // after the abilities are stripped, so the scoring sees exactly these numbers. A knocked-out
  // card is one with discardedPreResolution set; it stays in the district.
  Card* Build(Player* owner, int culture, int attack, bool knockedOut = false) {
    Card* card = data->CreateCard("theatre");
    card->DoRemoveAbilitiesAndSpecialStats();  // the scoring alone: no buff between the cards
    card->SetPlayer(owner);
    card->gameObject().SetParent(&owner->district->gameObject(), false);
    card->culture = culture;
    card->attack = attack;
    card->discardedPreResolution = knockedOut;
    return card;
  }

  void ClearDistricts() {
    for (Player* player : engine->orderedPlayers())
      for (Card* card : player->district->GetCards()) card->Release();
  }

  // HandleScoring hangs its steps on a new root action, and the points change only as frames run.
  // Thirty seconds leave room for the whole chain, so callers can read the totals right after this
  // returns.
  void Score() {
    engine->HandleScoring(AnimationManager::GetNewRootAction());
    host.RunSeconds(30);
  }

  Player* first() const { return engine->netPlayer0(); }
  Player* second() const { return engine->netPlayer1(); }

  // One entry per callback since the last clear, so its size also tells how often a match end was
  // reported.
  std::vector<GameResult> results;
  std::string opponentName;
};

TEST_F(ScoringTest, CardsScoreCultureAndAttackRoundedDownKnockedOutCardsNothingPositive) {
  struct Case {
    float vpPerCul, vpPerMil;
    int culture, attack;
    bool knockedOut;
    int points, bonus;
  };
  // Rounding goes down, not towards zero: 1.5 x 3 = 4.5 gives 4, and 1.5 x -1 gives -2. Attack
  // points are counted as bonus: 1 x 2 + 0.5 x 3 gives 2 + 1 = 3 points, 1 of them bonus. A
  // knocked-out card loses its gains but keeps a loss, so -2 stays -2.
  const Case cases[] = {
      {1, 0, 3, 0, false, 3, 0},     {1, 0, 3, 0, true, 0, 0},      {1, 0, -2, 0, true, -2, 0},
      {1.5f, 0, 3, 0, false, 4, 0},  {1.5f, 0, -1, 0, false, -2, 0}, {1, 0, 0, 4, false, 0, 0},
      {1, 0.5f, 2, 3, false, 3, 1},  {1, 0.5f, 2, 3, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.vpPerCul << " x " << c.culture << ", " << c.vpPerMil << " x " << c.attack
                                      << (c.knockedOut ? ", knocked out" : ""));
    ClearDistricts();
    Build(first(), c.culture, c.attack, c.knockedOut);
    engine->round.vpPerCul = c.vpPerCul;
    engine->round.vpPerMil = c.vpPerMil;
    // With no points for gold, the difference in points comes from the one card alone.
    engine->round.vpPerGold = 0;
    int vp = first()->vp->amount();
    int culture = engine->stats.GetStat(GameStats::STAT_CULTURE_VP, first());
    int bonus = engine->stats.GetStat(GameStats::STAT_OTHER_VP, first());
    Score();
    EXPECT_EQ(first()->vp->amount() - vp, c.points);
    // Culture points and attack points go to separate statistics, which together make up the
    // points gained.
    EXPECT_EQ(engine->stats.GetStat(GameStats::STAT_CULTURE_VP, first()) - culture, c.points - c.bonus);
    EXPECT_EQ(engine->stats.GetStat(GameStats::STAT_OTHER_VP, first()) - bonus, c.bonus);
    EXPECT_EQ(second()->vp->amount(), 0);
  }
}

TEST_F(ScoringTest, EachOwnerScoresItsOwnCardsIconAfterIcon) {
  Build(first(), 2, 0);
  Build(first(), 3, 0);
  Build(second(), 5, 0);
  engine->round.vpPerCul = 1;
  engine->round.vpPerMil = 0;
  engine->HandleScoring(AnimationManager::GetNewRootAction());
  // Only changes are recorded, starting from the opening 0 to 0. Two cards scored in the same
  // frame would merge into one entry and break the expected list.
  std::vector<std::pair<int, int>> seen = {{0, 0}};
  for (int frame = 0; frame < 60 * 30; ++frame) {
    host.RunFrame();
    std::pair<int, int> now{first()->vp->amount(), second()->vp->amount()};
    if (now != seen.back()) seen.push_back(now);
  }
  // The first player's cards count one after the other, 2 and then 2 + 3 = 5, before the second
  // player's 5 is added.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {5, 0}, {5, 5}}));
  EXPECT_EQ(engine->stats.GetStat(GameStats::STAT_VP, second()), 5);
}

TEST_F(ScoringTest, TheFinalRoundScoresHalfAPointPerLeftoverGoldAndEndsTheGame) {
  // Half a point per gold, rounded down: 7 gold gives 3.5 and so 3 points, and a single gold gives
  // nothing.
  const struct {
    int gold, points;
  } cases[] = {{7, 3}, {1, 0}, {0, 0}, {20, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gold);
    ClearDistricts();
    // A full city is what makes this scoring the final one. The flag gameOver is put back because
    // the previous case has set it.
    engine->cityFull = true;
    engine->gameOver = false;
    engine->round.vpPerGold = 0.5f;
    first()->gold->Set(nullptr, c.gold);
    int vp = first()->vp->amount();
    int goldStat = engine->stats.GetStat(GameStats::STAT_GOLD_VP, first());
    Score();
    EXPECT_EQ(first()->vp->amount() - vp, c.points);
    EXPECT_EQ(engine->stats.GetStat(GameStats::STAT_GOLD_VP, first()) - goldStat, c.points);
    EXPECT_EQ(first()->gold->amount(), c.gold);  // the gold is not spent
    EXPECT_TRUE(engine->gameOver);
  }
  // The counterpart: the same scoring without a full city leaves the match running.
  engine->cityFull = false;
  engine->gameOver = false;
  engine->round.vpPerGold = 0;
  Score();
  EXPECT_FALSE(engine->gameOver);
}

// The result table of the end of the match, from the local player's side (location 0).
TEST_F(ScoringTest, TheEndOfTheMatchDecidesTheLocalResultOnce) {
  struct Case {
    const char* what;
    bool localLeft, opponentLeft, friendMatch;
    int turnsTaken, round, localVP, opponentVP;
    GameResult result;
  };
  // Leaving is judged before points: an opponent who left at 0 to 9 still loses, and if both left
  // the local player wins. An opponent's leaving counts as early before the first turn, or in a
  // friend match before round 3. A local leaver gets FORFEIT in round 2 but a plain LOST in round
  // 3, even when ahead 9 to 0.
  const Case cases[] = {
      {"opponent left before any turn", false, true, false, 0, 0, 0, 0, GameResult::OPPONENT_FORFEIT_EARLY},
      {"opponent left during play", false, true, false, 1, 0, 0, 9, GameResult::WON},
      {"friend left in round 2", false, true, true, 12, 2, 0, 0, GameResult::OPPONENT_FORFEIT_EARLY},
      {"friend left in the final round", false, true, true, 17, 3, 0, 0, GameResult::WON},
      {"both left", true, true, false, 5, 1, 0, 0, GameResult::WON},
      {"local left in round 2", true, false, false, 12, 2, 9, 0, GameResult::FORFEIT},
      {"local left in the final round", true, false, false, 17, 3, 9, 0, GameResult::LOST},
      {"more points", false, false, false, 24, 3, 30, 29, GameResult::WON},
      {"fewer points", false, false, false, 24, 3, 29, 30, GameResult::LOST},
      {"equal points", false, false, true, 24, 3, 30, 30, GameResult::TIED},
  };
  SceneObject* roomManager = rt.CreateObject("Rooms");
  menu->roomMatchmaker = roomManager->AddComponent<RoomMatchmaker>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Player* local = engine->GetLocalPlayer();
    Player* opponent = engine->GetRemotePlayer();
    // The previous case ended in STATE_POSTGAME, so the state goes back to play before EndGame can
    // decide again.
    engine->state = StateEnum::STATE_PLACING;
    local->leftGame = c.localLeft;
    opponent->leftGame = c.opponentLeft;
    menu->isOfflineGame = !c.friendMatch;
    menu->roomMatchmaker->privateRoomName = c.friendMatch ? "secret" : "";
    engine->turnsTaken = c.turnsTaken;
    engine->currentRound = c.round;
    local->vp->Set(nullptr, c.localVP);
    opponent->vp->Set(nullptr, c.opponentVP);
    results.clear();
    engine->EndGame();
    engine->EndGame();  // a match ends once
    // Fatal on purpose, since the next line reads the first entry.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], c.result);
    EXPECT_EQ(opponentName, opponent->playerName());
    EXPECT_EQ(engine->state, StateEnum::STATE_POSTGAME);
  }
}

// In the disguised computer game the computer (location 1) leaves a hopeless third round.
TEST_F(ScoringTest, TheDisguisedComputerForfeitsOnlyAHopelessThirdRound) {
  struct Case {
    int round, computer, human;
    bool forfeits;
  };
  // Rounds count from 0, so 2 is the third. With 9 points the computer stays at a gap of 20 (9 to
  // 29) and leaves at 21. With 10 points it stays at a gap of 30 and leaves at 31. Far larger gaps
  // in rounds 1 and 3 change nothing.
  const Case cases[] = {{2, 10, 40, false}, {1, 0, 60, false}, {3, 0, 60, false}, {2, 9, 29, false},
                        {2, 9, 30, true},   {2, 10, 41, true}};
  // Counts the computer's leave entries in both the log and the pending log, so an entry is found
  // whichever of the two holds it.
  auto leaves = [this] {
    int n = 0;
    auto count = [&n, this](const ReplayLog::LogEntry& entry) {
      n += entry.d.t == RemoteCallType::TYPE_LEFT_GAME && entry.pnid == engine->GetPlayerByLocation(1)->netID();
    };
    for (const ReplayLog::LogEntry& entry : engine->replayLog.log) count(entry);
    for (const ReplayLog::LogEntry& entry : engine->replayLog.pendingLog) count(entry);
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "round " << c.round << ", " << c.computer << " to " << c.human);
    engine->currentRound = c.round;
    engine->turnsTaken = 10;
    engine->round.vpPerGold = 0;
    engine->cityFull = false;
    engine->GetPlayerByLocation(1)->vp->Set(nullptr, c.computer);
    engine->GetPlayerByLocation(0)->vp->Set(nullptr, c.human);
    // The disguise is switched on just for this scoring.
    menu->isFakeMPGame = true;
    int before = leaves();
    Score();
    menu->isFakeMPGame = false;
    // Both hopeless cases log a leave, but results is not cleared between cases, so its single
    // entry at the end shows that the second leave reported no new result.
    EXPECT_EQ(leaves() - before, c.forfeits ? 1 : 0);
  }
  // The first forfeit ended the match, with the human the winner.
  EXPECT_EQ(results, std::vector<GameResult>{GameResult::WON});
}

TEST_F(ScoringTest, TheComputersForfeitIsACheatOfTheDeveloperConsole) {
  // Without developer mode the command is refused and the match goes on.
  EXPECT_FALSE(console.Execute("AIPlayerForfeit"));
  EXPECT_TRUE(results.empty());
  console.SetDeveloperMode(true);
  // At zero turns the same leave would count as OPPONENT_FORFEIT_EARLY instead of WON.
  engine->turnsTaken = 3;  // during play
  EXPECT_TRUE(console.Execute("AIPlayerForfeit"));
  ASSERT_EQ(engine->replayLog.log.back().d.t, RemoteCallType::TYPE_LEFT_GAME);
  EXPECT_EQ(engine->replayLog.log.back().pnid, engine->GetPlayerByLocation(1)->netID());
  // No frame has run since the command, so the leave is logged and the match decided within the
  // call itself.
  EXPECT_EQ(results, std::vector<GameResult>{GameResult::WON});
}

}  // namespace
