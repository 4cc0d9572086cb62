/*
 * Pins down the numbers of the metagame: drop shares, experience thresholds, the adjustments for
 * new players and the simulator's table. Tests of fixed rules walk a list of cases, set the user's
 * counters and compare the answers. Tests of random results draw many times and check shares or
 * bounds. The simulator tests write a CSV file into the scene's temporary folder and read it back
 * row by row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "metagame/MetagameManager.h"
#include "metagame/MetagameSimulator.h"
#include "metagame/NewUserAdjustor.h"
#include "metagame/RivalCard.h"
#include "metagame/RivalFace.h"
#include "cards/DeckManager.h"
#include "platform/runtime/Random.h"
#include "tests/metagame/MetagameScene.h"

namespace korvath::profiletest {
namespace {

TEST(ProgressionTest, DropsFollowTheirShares) {
  ProfileScene scene;
  // A fixed seed keeps the draws the same from run to run, so the tolerances below cannot fail by
  // chance now and then.
  Random::InitState(7);
  constexpr int kDraws = 200000;
  std::map<RarityEnum, int> counts;
  for (int i = 0; i < kDraws; ++i) ++counts[MetagameManager::GetRandomCardDrop()];
  // The shares add up to 1. With 200000 draws the largest one, 0.75, has a standard deviation of
  // about 0.001, so the tolerance of 0.004 is roughly four deviations.
  const std::map<RarityEnum, double> shares = {{RarityEnum::RARITY_COMMON_CARD, 0.75}, {RarityEnum::RARITY_RARE_CARD, 0.10},
                                               {RarityEnum::RARITY_EPIC_CARD, 0.01}, {RarityEnum::RARITY_RARE_RIVAL, 0.12},
                                               {RarityEnum::RARITY_EPIC_RIVAL, 0.02}};
  EXPECT_EQ(counts.count(RarityEnum::RARITY_STARTER_CARD), 0u);
  for (const auto& [rarity, share] : shares)
    EXPECT_NEAR(counts[rarity] / static_cast<double>(kDraws), share, 0.004) << static_cast<int>(rarity);
  int epicCards = 0;
  for (int i = 0; i < 30000; ++i) {
    RarityEnum rarity = MetagameManager::GetRandomEpicCardDrop();
    ASSERT_TRUE(rarity == RarityEnum::RARITY_EPIC_CARD || rarity == RarityEnum::RARITY_EPIC_RIVAL);
    epicCards += rarity == RarityEnum::RARITY_EPIC_CARD;
  }
  // Among epic drops the card keeps its relative weight: 0.01 against 0.02 for the rival, which is
  // one in three.
  EXPECT_NEAR(epicCards / 30000.0, 1 / 3.0, 0.015);
  for (int i = 0; i < 2000; ++i) {
    RarityEnum rarity = MetagameManager::GetRandomCardDropExcludingRivalCards();
    EXPECT_TRUE(rarity != RarityEnum::RARITY_RARE_RIVAL && rarity != RarityEnum::RARITY_EPIC_RIVAL);
  }
}

TEST(ProgressionTest, ExperienceUnlocksSlotsAtTwoFiveAndEight) {
  ProfileScene scene;
  EXPECT_EQ(MetagameManager::maxRivalXP(), 8);
  struct Case { int xp, slots, needed; };
  // The needed amount is the distance to the next threshold: at 4 the next one is 5, so 1 is
  // missing. From 8 on all three slots are open and the answer is -1, also for a value beyond the
  // maximum.
  for (const Case& c : std::vector<Case>{{0, 0, 2}, {1, 0, 1}, {2, 1, 3}, {4, 1, 1}, {5, 2, 3}, {7, 2, 1}, {8, 3, -1}, {9, 3, -1}}) {
    scene.user().GetRivalData("kubra").xp = c.xp;
    EXPECT_EQ(scene.user().GetSlotsUnlockedForRival("kubra"), c.slots) << c.xp;
    EXPECT_EQ(scene.metagame->GetXPNeededForNextLevel("kubra"), c.needed) << c.xp;
  }
}

TEST(ProgressionTest, OnlyAnExactThresholdShowsTheLevelUp) {
  MetagameScene scene;
  struct Case { int xp; std::string title, content; };
  // An empty title marks a case that must open no dialog. Passing a threshold is not enough: 3 and
  // 9 lie beyond one and still show nothing.
  for (const Case& c : std::vector<Case>{{2, "Kubra is unlocked!", ""},
                                         {5, "New Card Slot Unlocked!", "Kubra now has 2 card slots unlocked."},
                                         {8, "New Card Slot Unlocked!", "Kubra now has 3 card slots unlocked."},
                                         {3, "", ""}, {4, "", ""}, {6, "", ""}, {7, "", ""}, {9, "", ""}}) {
    Dialog* dialog = scene.metagame->ShowRivalLevelUpIfNecessary("kubra", c.xp);
    if (c.title.empty()) {
      EXPECT_FALSE(dialog) << c.xp;
      // The refused call must also have written the last log line, which names the rival and the
      // experience.
      EXPECT_EQ(scene.logLines.back(), "MetagameManager ShowRivalLevelUpIfNecessary rival: kubra at xp: " + std::to_string(c.xp));
      continue;
    }
    ASSERT_TRUE(dialog) << c.xp;
    EXPECT_EQ(dialog->titleText->text, c.title);
    EXPECT_EQ(dialog->contentText->text, c.content);
    RivalCard* card = dialog->gameObject().GetComponentInChildren<RivalCard>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetRivalID(), "kubra");
    EXPECT_EQ(card->tooltip, std::optional<std::string>("Kubra"));
    // The dialog is answered before the next case looks for its own.
    dialog->HandleButton2();
  }
}

TEST(ProgressionTest, RivalCardFramesAndTitles) {
  MetagameScene scene;
  SceneObject* object = scene.metagame->CreateRivalCard("soraya", scene.menuCanvas);
  RivalCard* card = object->GetComponent<RivalCard>();
  EXPECT_EQ(card->titleText->text, "Soraya");
  card->isFullSize = false;
  // The override is used only at full size, so the same text is ignored first and shown once
  // isFullSize is set.
  card->titleTextOverride = "Shown";
  card->RefreshUI();
  EXPECT_EQ(card->bgImage->sprite, "rivalCardBorderEpic");
  EXPECT_EQ(card->titleText->text, "Soraya");  // a small card leaves its title alone
  card->isFullSize = true;
  card->RefreshUI();
  EXPECT_EQ(card->titleText->text, "Shown");
  card->SetRivalID("");
  // With the override cleared, a redraw could no longer produce "Shown", so the old title proves
  // that RefreshUI stopped early.
  card->titleTextOverride = "";
  card->RefreshUI();
  EXPECT_EQ(card->titleText->text, "Shown");  // no rival: not redrawn
  card->HandleClick();                          // outside the pack opening: nothing
  RivalFace* face = scene.menuCanvas->CreateChild("Face")->AddComponent<RivalFace>();
  // Hovering over a face whose id matches no rival must not open a tooltip.
  face->rivalID = "nobody";
  face->OnPointerEnter({});
  EXPECT_FALSE(scene.tooltips->IsShowing());
}

TEST(NewUserAdjustorTest, LevelsTimersAndWaits) {
  User user;
  NewUserAdjustor adjustor(user);
  struct LevelCase { int games, level; };
  // The cases sit on the edges of the levels: 3 games are still level 1 and 4 are level 2, 10 are
  // level 2 and 11 are level 3.
  for (const LevelCase& c : std::vector<LevelCase>{{0, 0}, {3, 1}, {4, 2}, {10, 2}, {11, 3}}) {
    user.completedSoloGames = c.games;
    EXPECT_EQ(adjustor.experienceLevel(), c.level) << c.games;
    EXPECT_TRUE(adjustor.HasCompletedNumGames(c.games));
    EXPECT_FALSE(adjustor.HasCompletedNumGames(c.games + 1));
  }
  struct TimerCase { int games, remote, turn, combat; };
  // A new player on either side brings the longer times of 45 and 60: 4 own games against a remote
  // value of 1, or no own games against 3. A remote value of -1 does not lengthen them, so 11 own
  // games give 30 and 45.
  for (const TimerCase& c : std::vector<TimerCase>{{4, 3, 30, 45}, {4, 1, 45, 60}, {11, -1, 30, 45}, {0, 3, 45, 60}}) {
    user.completedSoloGames = c.games;
    EXPECT_EQ(adjustor.GetTimePerTurn(c.remote), c.turn);
    EXPECT_EQ(adjustor.GetTimePerCombatTurn(c.remote), c.combat);
  }
  user.completedSoloGames = 0;
  struct WaitCase { int online; float wait; int shown; };
  // Up to 5 online games the real wait is shorter than the 20 passed in and also differs from the
  // one displayed: after 2 games it is 2 while 15 is shown.
  for (const WaitCase& c : std::vector<WaitCase>{{2, 2, 15}, {5, 10, 20}}) {
    user.completedMPGames = c.online;
    EXPECT_EQ(adjustor.WaitTimeBeforeFake(20), c.wait);
    EXPECT_EQ(adjustor.DisplayedWaitTimeBeforeFake(20), c.shown);
  }
  user.completedMPGames = 6;
  EXPECT_EQ(adjustor.WaitTimeBeforeFake(20), 20);
  // The displayed wait may now differ from call to call, so repeated draws are checked against the
  // five allowed steps.
  for (int i = 0; i < 50; ++i) {
    int shown = adjustor.DisplayedWaitTimeBeforeFake(20);
    EXPECT_TRUE(shown == 15 || shown == 20 || shown == 25 || shown == 30 || shown == 35) << shown;
  }
  user.completedSoloGames = 0;
  user.completedMPGames = 4;  // level 2
  // The bounds start at the opposite ends, so low stays below high only if at least two different
  // difficulties were drawn.
  float low = 1, high = 0;
  for (int i = 0; i < 200; ++i) {
    float difficulty = adjustor.GetFakeMPDifficulty();
    low = std::min(low, difficulty);
    high = std::max(high, difficulty);
  }
  EXPECT_GE(low, 0.4f);
  EXPECT_LE(high, 1.0f);
  EXPECT_LT(low, high);
  // Outside the middle range the difficulty is fixed: 0.4 after 1 online game and 1.0 after 20.
  user.completedMPGames = 1;
  EXPECT_EQ(adjustor.GetFakeMPDifficulty(), 0.4f);
  user.completedMPGames = 20;
  EXPECT_EQ(adjustor.GetFakeMPDifficulty(), 1.0f);
}

TEST(NewUserAdjustorTest, ABrandNewPlayerGetsTheEasyFirstDraftAgainstTheComputer) {
  // A new scene for each type keeps a forced deck from carrying over into the next case.
  for (int type : {1, 3, 6, 7}) {
    MetagameScene scene;
    // The deck manager must exist before SetupFirstDraft, which fills its forceDrawDeck.
    DeckManager* deck = scene.rt.CreateObject("Deck")->AddComponent<DeckManager>();
    scene.SetGameType(type);
    scene.menu->newUserAdjustor.SetupFirstDraft();
    if (type == 1 || type == 3) {
      // Stops the test here if the deck is shorter, since the next line takes four entries from
      // it.
      ASSERT_EQ(deck->forceDrawDeck.size(), 8u);
      std::vector<std::string> first(deck->forceDrawDeck.begin(), deck->forceDrawDeck.begin() + 4);
      // Only the set of the first four cards is fixed, not their order, so they are sorted before
      // the comparison.
      std::sort(first.begin(), first.end());
      EXPECT_EQ(first, (std::vector<std::string>{"angrymob", "iron", "learning", "theatre"}));
    } else {
      EXPECT_TRUE(deck->forceDrawDeck.empty()) << type;
    }
  }
}

// A line break at the end of the file adds no empty line, and a file that cannot be opened gives
// no lines at all.
std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SimulatorTest, WritesAHeaderAndOneRowPerSession) {
  ProfileScene scene;
  MetagameSimulator* simulator = scene.rt.CreateObject("Simulator")->AddComponent<MetagameSimulator>();
  std::filesystem::path file = scene.folder.path() / "simulation.csv";
  ASSERT_TRUE(simulator->RunSimulation(3, 61, 301, file));
  std::vector<std::string> lines = Lines(file);
  // The header plus 61 sessions.
  ASSERT_EQ(lines.size(), 62u);
  EXPECT_EQ(lines[0], MetagameSimulator::HEADER);
  for (size_t row = 1; row < lines.size(); ++row) {
    std::vector<std::string> fields;
    std::stringstream split(lines[row]);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    ASSERT_EQ(fields.size(), 22u);
    EXPECT_EQ(fields[0], std::to_string(row));
    for (size_t i = 1; i < fields.size(); ++i) {
      size_t dot = fields[i].find('.');
      ASSERT_NE(dot, std::string::npos) << fields[i];
      // Counts the dot and what follows it: "12.50" has 5 characters and its dot at index 2, which
      // leaves 3.
      EXPECT_EQ(fields[i].size() - dot, 3u) << fields[i];  // two decimals
    }
    EXPECT_EQ(fields[1], "0.00");  // no starter cards
    EXPECT_EQ(fields[7], "0.00");
    char gold[32];
    // Gold is a running total of 301 per session, so row 2 must read "602.00".
    std::snprintf(gold, sizeof gold, "%d.00", 301 * static_cast<int>(row));
    EXPECT_EQ(fields[21], gold);
  }
  // The monthly reward enters at row 31 (session 30).
  auto science = [&](size_t row) {
    std::vector<std::string> fields;
    std::stringstream split(lines[row]);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    return std::stod(fields[20]);
  };
  // A lower bound, because the session's ordinary gains may come on top of the reward.
  EXPECT_GE(science(31) - science(30), 450);
}

// The running totals never count more cards or rival cards than the tables hold.
TEST(SimulatorTest, TotalsNeverExceedTheTables) {
  ProfileScene scene;
  MetagameSimulator* simulator = scene.rt.CreateObject("Simulator")->AddComponent<MetagameSimulator>();
  std::filesystem::path file = scene.folder.path() / "simulation.csv";
  ASSERT_TRUE(simulator->RunSimulation(10, 365, 301, file));
  const GameData& tables = *GameData::instance;
  std::map<RarityEnum, int> inTable;
  for (const std::string& id : tables.allDraftableCardIDs) ++inTable[tables.GetCardRarity(id)];
  // Each rival can take in as many rival cards as its maximum experience of 8, so three rivals of
  // one rarity allow 24.
  for (const Rival& rival : tables.rivals) inTable[rival.rarity] += MetagameManager::maxRivalXP();
  std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 366u);
  for (size_t row = 1; row < lines.size(); ++row) {
    std::vector<std::string> fields;
    std::stringstream split(lines[row]);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    ASSERT_EQ(fields.size(), 22u);
    // Columns 2 to 6 hold rarities 1 to 5. Starter cards are left out here.
    for (int rarity = 1; rarity <= 5; ++rarity)
      ASSERT_LE(std::stod(fields[static_cast<size_t>(1 + rarity)]), inTable[static_cast<RarityEnum>(rarity)])
          << "rarity " << rarity << " in row " << row;
  }
}

}  // namespace
}  // namespace korvath::profiletest
