/*
 * Checks the player's record: how a position among the entries becomes a rank, when two quests
 * count as different, and how a rival's experience turns into slots, pinned cards and pack copies.
 * The rank and quest tests work on plain values. The fixture's tests get a new scene each and
 * change its user in place, mostly through the references that GetRivalData returns. What the user
 * sends to the backend is read from the scene's list, which grows through a test, so the expected
 * counts depend on the order of the steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GameRandom.h"
#include "tests/metagame/ProfileScene.h"

using namespace korvath;
using namespace korvath::profiletest;

namespace {

using Rank = User::UserRank;
using Level = User::UserRankLevel;

TEST(UserRank, TheRankTable) {
  struct Case {
    int position, entries;
    Level level;
    const char* name;
    const char* details;
    float percentage;
  };
  // The percentage is the share of entries ranked below the position: 4 of 20 gives (20 - 4) / 20
  // = 80. The level follows from it, so the only player among 1 has 0 percent and gets the lowest
  // level despite being first. A zero position or zero entries means unranked, while a position
  // past the entries, 101 of 100, has its own error text.
  const Case cases[] = {
      {1, 1, Level::SETTLEMENT, "VIII. Settlement", "", 0},
      {1, 100, Level::EMPIRE, "I. Empire", "1st Place", 99},
      {4, 20, Level::REALM, "III. Realm", "Better than 80% of players.", 80},
      {2, 20, Level::KINGDOM, "II. Kingdom", "Better than 90% of players.", 90},
      {1, 20, Level::EMPIRE, "I. Empire", "1st Place", 95},
      {7, 20, Level::PROVINCE, "IV. Province", "Better than 65% of players.", 65},
      {10, 20, Level::COUNTY, "V. County", "Better than 50% of players.", 50},
      {13, 20, Level::CITY, "VI. City", "Better than 35% of players.", 35},
      {16, 20, Level::TOWN, "VII. Town", "Better than 20% of players.", 20},
      {17, 20, Level::SETTLEMENT, "VIII. Settlement", "", 15},
      {0, 10, Level::NONE, "–", "Play at least 1 multiplayer game to Rank", 0},
      {3, 0, Level::NONE, "–", "Play at least 1 multiplayer game to Rank", 0},
      {101, 100, Level::NONE, "–", "ERROR calculating rank", 0},
  };
  for (const Case& c : cases) {
    // Each row goes through the constructor and through a later update, because both have to work
    // out the rank from the same figures.
    User::UserStatsData built(5, c.position, 1, 2, 3, 4, c.entries);
    User::UserStatsData updated;
    updated.UpdateUserStatsData(5, c.position, 1, 2, 3, 4, c.entries);
    for (const User::UserStatsData* stats : {&built, &updated}) {
      const Rank& rank = stats->userRank;
      EXPECT_EQ(rank.rankLevel, c.level) << c.position << "/" << c.entries;
      EXPECT_EQ(rank.rankName, c.name) << c.position << "/" << c.entries;
      EXPECT_EQ(rank.ToString(), c.name);
      EXPECT_EQ(rank.rankDetails, c.details) << c.position << "/" << c.entries;
      EXPECT_FLOAT_EQ(rank.rankPercentage, c.percentage) << c.position << "/" << c.entries;
    }
  }
  EXPECT_EQ(Rank::RankLevelToReward(Level::NONE), 0);
  EXPECT_EQ(Rank::RankLevelToReward(Level::SETTLEMENT), 100);
  EXPECT_EQ(Rank::RankLevelToReward(Level::REALM), 750);
  EXPECT_EQ(Rank::RankLevelToReward(Level::EMPIRE), 1000);
}

TEST(UserRank, Ordinals) {
  // Numbers ending in 11, 12 or 13 take "th" although their last digit says otherwise, also above
  // a hundred (111, 112), while 21 and 101 follow the last digit. Zero and negative numbers get no
  // suffix.
  const std::pair<int, const char*> cases[] = {{-5, "-5"}, {0, "0"},     {1, "1st"},   {2, "2nd"},   {3, "3rd"},
                                               {4, "4th"}, {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                               {22, "22nd"}, {23, "23rd"}, {101, "101st"}, {111, "111th"}, {112, "112th"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(Rank::AddOrdinal(n), text) << n;
}

TEST(UserQuest, AbsentAndEmptyTextsCompareEqual) {
  User::QuestData a, b;
  a.questID = b.questID = "win3";
  EXPECT_FALSE(a.IsDifferentThan(b));
  b.rivalID = "ziana";
  EXPECT_TRUE(a.IsDifferentThan(b));
  // Asked both ways round, since a text set on one side only must count whichever quest is
  // compared with the other.
  EXPECT_TRUE(b.IsDifferentThan(a));
  a.rivalID = "ziana";
  b.progress = 1;
  EXPECT_TRUE(a.IsDifferentThan(b));
  b.progress = 0;
  b.SetRecentProgress(true);  // not part of the comparison
  EXPECT_FALSE(a.IsDifferentThan(b));
  // Texts that are not set still keep their separators, hence the bare commas at the end.
  EXPECT_EQ(b.ToString(), "win3, 0, ziana, , ");
}

class UserTest : public ::testing::Test {
 protected:
  ProfileScene scene;
  // Refers into the scene, so it has to be declared after it: members are initialised in the order
  // of their declaration.
  User& user = scene.user();

  int Sends() const { return static_cast<int>(scene.backend.sent.size()); }
};

TEST_F(UserTest, SlotsFollowTheLevelCosts) {
  // The slots open at totals of 2, 5 and 8 experience. The rows test each total and the value just
  // below it, and 20 shows that no fourth slot follows.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 1}, {5, 2}, {7, 2}, {8, 3}, {20, 3}};
  for (const auto& [xp, slots] : cases) {
    user.GetRivalData("ziana").xp = xp;
    EXPECT_EQ(user.GetSlotsUnlockedForRival("ziana"), slots) << xp;
  }
  user.GetRivalData("ziana").xp = 3;
  // Levels count from 0 and their costs are running totals. A slot's figure is the total at which
  // progress towards it begins: 0 for slot 0 and 2 for slot 1. With 3 experience, progress in slot
  // 1 is 3 - 2 = 1, and slot 2, which begins later, shows 0 rather than a negative number.
  EXPECT_EQ(user.GetXPNeededForLevel("any", 0), 2);
  EXPECT_EQ(user.GetXPNeededForLevel("any", 2), 8);
  EXPECT_EQ(user.GetXPNeededForSlot("ziana", 0), 0);
  EXPECT_EQ(user.GetXPNeededForSlot("ziana", 1), 2);
  EXPECT_EQ(user.GetXPProgressForSlot("ziana", 1), 1);
  EXPECT_EQ(user.GetXPProgressForSlot("ziana", 2), 0);
  // A rival without a record gets one, with no slots.
  EXPECT_EQ(user.GetSlotsUnlockedForRival("nobody"), 0);
  ASSERT_NE(user.FindRivalData("nobody"), nullptr);
  EXPECT_EQ(user.TotalRivalXP(), 3);  // "nobody" is not in the rival table
}

TEST_F(UserTest, AutoFillPinsOnlyIntoUnlockedSlots) {
  // One experience is short of the first slot's 2, so there is nothing to fill and nothing is
  // sent.
  user.GetRivalData("ziana").xp = 1;
  EXPECT_TRUE(user.GetPinnedCardsForRival("ziana", true).empty());
  EXPECT_EQ(Sends(), 0);

  // An empty rival: its default card first.
  user.GetRivalData("ziana").xp = 2;
  EXPECT_EQ(user.GetPinnedCardsForRival("ziana", true), (std::vector<std::string>{"phalanx"}));
  ASSERT_EQ(Sends(), 1);
  EXPECT_EQ(scene.backend.sent[0], "SetRivalData(ziana,2,0,false,true)");

  // One pinned card and two slots: exactly one more, at index 1, and the default card is not
  // preferred any more (it comes up only as often as the shuffle brings it).
  int defaultPicks = 0;
  // Experience 5 opens two slots, and the pins are set back to one card in each round so that
  // index 1 is free to fill again. The fixed seeds make the picks repeatable.
  for (int seed = 1; seed <= 40; ++seed) {
    GameRandom::SetSeed(seed, false);
    User::RivalData& nairi = user.GetRivalData("nairi");
    nairi.xp = 5;
    nairi.pinnedCards = {"phalanx"};
    std::vector<std::string> pins = user.GetPinnedCardsForRival("nairi", true);
    // Has to stop the test on failure, because pins[1] is read below.
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_EQ(pins[0], "phalanx");
    if (pins[1] == scene.data->GetRivalByID("nairi")->defaultCard) ++defaultPicks;
    // Without the unlock-all switch only starter cards and unlocked cards are pinned.
    EXPECT_EQ(scene.data->GetCardRarity(pins[1]), RarityEnum::RARITY_STARTER_CARD) << pins[1];
    // Eligibility belongs to the slot, so the new card is checked against the slot at its own
    // index.
    EXPECT_TRUE(scene.data->GetRivalByID("nairi")->slots[1].IsCardEligible(pins[1]));
  }
  // If the default card still came first, all 40 rounds would pick it; one other pick is enough to
  // pass.
  EXPECT_LT(defaultPicks, 40);
  // One message from the first fill of ziana and one from each of the 40 rounds.
  EXPECT_EQ(Sends(), 41);
}

TEST_F(UserTest, PinAndRemove) {
  // Enough for two slots. Index -1 appends and index 0 inserts in front, so "b" ends up before
  // "a", and a third card is refused with a log line.
  user.GetRivalData("kubra").xp = 5;
  user.PinRivalCard("kubra", "a", -1);
  user.PinRivalCard("kubra", "b", 0);
  EXPECT_EQ(user.GetRivalData("kubra").pinnedCards, (std::vector<std::string>{"b", "a"}));
  user.PinRivalCard("kubra", "c", -1);
  EXPECT_TRUE(scene.Logged("No space to pin another card"));
  EXPECT_EQ(user.GetRivalData("kubra").pinnedCards.size(), 2u);
  EXPECT_EQ(user.RemovePinnedCard("kubra", "zzz"), -1);
  // The result is the index the card was removed from, 1 here because "b" was put in front of it;
  // a card that is not pinned gives -1.
  EXPECT_EQ(user.RemovePinnedCard("kubra", "a"), 1);
  EXPECT_EQ(user.GetRivalData("kubra").pinnedCards, (std::vector<std::string>{"b"}));
}

TEST_F(UserTest, TheSelectedRivalDefaultsToTheTablesFirst) {
  EXPECT_EQ(user.rivalID(), scene.data->rivals.front().rivalID);
  user.SetRivalID("kubra");
  EXPECT_EQ(user.rivalID(), "kubra");
}

TEST_F(UserTest, AQuestCanBeDismissedADayAfterTheLast) {
  scene.host.clock().SetUnixMillis(int64_t{1700000000} * 1000);
  // The clock is set in milliseconds, but the dismissal time is in seconds. Exactly 86400 seconds
  // is still too soon; one second more is enough.
  user.lastQuestDismissTime = 1700000000 - 86400;
  EXPECT_FALSE(user.CanDismissQuest({}));
  user.lastQuestDismissTime -= 1;
  EXPECT_TRUE(user.CanDismissQuest({}));
}

TEST_F(UserTest, OwnedCampaignsAreMadeOnlyWhenAsked) {
  EXPECT_EQ(user.GetOwnedCampaignDataByID("north", false), nullptr);
  User::OwnedCampaignData* made = user.GetOwnedCampaignDataByID("north", true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->numParts, 0);
  EXPECT_EQ(made->levelCompleted, -1);
  EXPECT_EQ(made->levelClaimed, -1);
  // Also shows that the first lookup, which was told not to create, left no record behind.
  EXPECT_EQ(user.ownedCampaigns.size(), 1u);
}

TEST_F(UserTest, ACopyOfARivalRecordStartsItsPackCountsAfresh) {
  User::RivalData& ziana = user.GetRivalData("ziana");
  ziana.xp = 4;
  ziana.excessXP = 1;
  ziana.addedXP = 2;
  ziana.dirty = true;
  ziana.pinnedCards = {"phalanx"};
  User::CardPackData pack;
  // The copy takes over the experience, the excess and the pins, but the added experience and the
  // dirty mark start again.
  User::RivalData& copy = pack.GetOrAddRivalDataCopy(user, "ziana");
  EXPECT_EQ(copy.xp, 4);
  EXPECT_EQ(copy.excessXP, 1);
  EXPECT_EQ(copy.addedXP, 0);
  EXPECT_FALSE(copy.dirty);
  EXPECT_EQ(copy.pinnedCards, ziana.pinnedCards);
  copy.xp = 6;
  // A second request returns the record already in the pack. Copying again from the user would
  // give 4 and lose what the pack has changed.
  EXPECT_EQ(pack.GetOrAddRivalDataCopy(user, "ziana").xp, 6);
  EXPECT_EQ(pack.rivalDatas.size(), 1u);
}

}  // namespace
