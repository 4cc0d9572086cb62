#include <gtest/gtest.h>

#include "metagame/QuestManager.h"
#include "scripted/CampaignManager.h"
#include "services/AnalyticsClient.h"
#include "tests/metagame/ProfileScene.h"

using namespace korvath;
using namespace korvath::profiletest;

namespace {

class LocalStorageTest : public ::testing::Test {
 protected:
  ProfileScene scene;
  User& user = scene.user();
  LocalStorageManager& storage = *scene.storage;

  std::vector<std::string> RivalIDs() const {
    std::vector<std::string> ids;
    for (const auto& r : user.unlockedRivals) ids.push_back(r.rivalID);
    return ids;
  }
  // The profile loaded from a save, and the file then replaced by a marker, so that a write shows.
  void LoadedWithMarker(const LocalUserData& d) {
    scene.WriteSave(d);
    storage.LoadIntoUser(user);
    scene.folder.Touch("user.dat", "marker");
  }
  bool Rewritten() const { return scene.SaveBytes() != "marker"; }
};

TEST_F(LocalStorageTest, NoFileGivesTheOfflineUserWithTheStarterRivals) {
  storage.LoadIntoUser(user);
  EXPECT_TRUE(user.loaded);
  EXPECT_EQ(user.userID, "offline");
  EXPECT_EQ(AnalyticsClient::userID, "offline");  // the analytics events name the loaded user
  EXPECT_EQ(user.displayName, "Offline User");
  EXPECT_EQ(RivalIDs(), (std::vector<std::string>{"ziana", "nairi", "kubra"}));
  for (const auto& r : user.unlockedRivals) {
    EXPECT_EQ(r.xp, 2);
    EXPECT_TRUE(r.pinnedCards.empty());
  }
  EXPECT_FALSE(scene.HasSave());  // loading writes nothing
  user.SetCoins(5);
  EXPECT_EQ(scene.ReadSave().coins, 5);
  EXPECT_EQ(scene.ReadSave().unlockedRivals.size(), 3u);
}

TEST_F(LocalStorageTest, SavedRivalRecordsAreKeptWhenTheStartersAreAdded) {
  LocalUserData two;
  two.unlockedRivals = {User::RivalData("amaru"), User::RivalData("nairi")};
  two.unlockedRivals[0].xp = 9;
  two.unlockedRivals[1].xp = 4;
  scene.WriteSave(two);
  storage.LoadIntoUser(user);
  EXPECT_EQ(RivalIDs(), (std::vector<std::string>{"amaru", "nairi", "ziana", "kubra"}));
  EXPECT_EQ(user.GetRivalXP("amaru"), 9);
  EXPECT_EQ(user.GetRivalXP("nairi"), 4);
  EXPECT_EQ(user.GetRivalXP("kubra"), 2);
  EXPECT_EQ(scene.ReadSave().unlockedRivals.size(), 2u);  // the file is not changed by the load

  LocalUserData three = two;
  three.unlockedRivals.push_back(User::RivalData("halvar"));
  scene.WriteSave(three);
  storage.LoadIntoUser(user);
  EXPECT_EQ(RivalIDs(), (std::vector<std::string>{"amaru", "nairi", "halvar"}));
  EXPECT_EQ(user.GetRivalXP("halvar"), 0);
}

TEST_F(LocalStorageTest, LoadingKeepsWhatTheFileDoesNotHold) {
  user.science = 40;
  user.created = 123;
  user.admin = true;
  user.customEmotes = std::vector<std::string>{"gg"};
  user.completedMPGames = 7;
  user.thisMonthStats.UpdateUserStatsData(3, 1, 1, 0, 0, 0, 10);
  LocalUserData d;
  d.coins = 100000000;
  d.cardPacks = -3;
  d.completedSoloGames = 4;
  scene.WriteSave(d);
  storage.LoadIntoUser(user);
  EXPECT_EQ(user.coins(), 99999999);
  EXPECT_EQ(user.cardPacks, 0);
  EXPECT_EQ(user.completedSoloGames, 4);
  EXPECT_EQ(user.science, 40);
  EXPECT_EQ(user.created, 123);
  EXPECT_TRUE(user.admin);
  EXPECT_EQ(user.customEmotes, std::vector<std::string>{"gg"});
  EXPECT_EQ(user.completedMPGames, 7);
  EXPECT_EQ(user.thisMonthStats.score, 3);
}

TEST_F(LocalStorageTest, ASaveWhileNotLoadedLeavesTheFileUntouched) {
  scene.folder.Touch("user.dat", "old bytes");
  user.SetCoins(10);
  user.SetUnlockedCards({"a"});
  storage.SaveUser(user);
  EXPECT_EQ(scene.SaveBytes(), "old bytes");
  user.loaded = true;
  storage.SaveUser(user);
  std::string first = scene.SaveBytes();
  storage.SaveUser(user);
  EXPECT_EQ(scene.SaveBytes(), first);  // the same record, once
  EXPECT_EQ(scene.ReadSave().coins, 10);
}

TEST_F(LocalStorageTest, ADamagedFileCountsAsNoFileAndIsKeptAside) {
  LocalUserData d;
  d.coins = 77;
  std::string bytes = d.Write();
  bytes.resize(bytes.size() / 2);
  scene.folder.Touch("user.dat", bytes);
  size_t before = scene.logLines.size();
  LocalUserData loaded = storage.LoadUserData();
  EXPECT_EQ(loaded.coins, 0);
  EXPECT_EQ(loaded.userID, "offline");
  ASSERT_EQ(scene.logLines.size(), before + 1);
  EXPECT_EQ(scene.logLines.back(), "user.dat counts as no file (truncated); kept as user.dat.damaged");
  EXPECT_FALSE(scene.HasSave());
  EXPECT_EQ(ReadText(scene.folder.path() / "user.dat.damaged"), bytes);
}

TEST_F(LocalStorageTest, OfflineTwins) {
  LocalUserData d;
  d.coins = 20;
  d.flags = {"NoMusic"};
  d.unlockedRivals = {User::RivalData("ziana"), User::RivalData("nairi"), User::RivalData("kubra")};
  d.unlockedRivals[1].xp = 8;

  // Coins never go below 0 offline.
  LoadedWithMarker(d);
  EXPECT_TRUE(storage.AddCoins(-30));
  EXPECT_EQ(user.coins(), 0);
  EXPECT_TRUE(user.hasLocalSave);
  EXPECT_EQ(scene.ReadSave().coins, 0);

  // Not enough coins: nothing changes, nothing is written, and the caller hears false.
  d.coins = 99;
  LoadedWithMarker(d);
  EXPECT_FALSE(storage.BuyCardPack(100, 1));
  EXPECT_EQ(user.coins(), 99);
  EXPECT_EQ(user.cardPacks, 0);
  EXPECT_FALSE(user.hasLocalSave);
  EXPECT_FALSE(Rewritten());
  EXPECT_TRUE(storage.BuyCardPack(99, 2));
  EXPECT_EQ(scene.ReadSave().cardPacks, 2);
  EXPECT_EQ(scene.ReadSave().coins, 0);
  EXPECT_TRUE(scene.ReadSave().hasLocalSave);
  EXPECT_FALSE(storage.BuyCampaign(1, "north", 1));

  // A pack sets the rival to the pack's copy, even below what the profile held.
  User::CardPackData pack;
  User::RivalData copy("nairi");
  copy.xp = 7;
  pack.rivalDatas = {copy};
  pack.cardIDs = {"c1", "c1"};
  EXPECT_TRUE(storage.OpenCardPack(pack));
  EXPECT_EQ(user.GetRivalXP("nairi"), 7);
  EXPECT_EQ(user.unlockedCards(), std::vector<std::string>{"c1"});
  EXPECT_EQ(user.cardPacks, 1);
  EXPECT_TRUE(storage.OpenCardPack(pack));
  EXPECT_FALSE(storage.OpenCardPack(pack));  // no pack left
  EXPECT_EQ(user.cardPacks, 0);

  // Quests without times keep both times and still mark offline progress.
  d.coins = 0;
  d.lastQuestTime = 11;
  d.lastQuestDismissTime = 12;
  LoadedWithMarker(d);
  User::QuestData quest;
  quest.questID = "win3";
  EXPECT_TRUE(storage.SetCurrentQuests({quest}, std::string("intro1"), std::nullopt, std::nullopt));
  EXPECT_EQ(user.lastQuestTime, 11);
  EXPECT_EQ(user.lastQuestDismissTime, 12);
  EXPECT_EQ(user.completedIntroQuests, std::vector<std::string>{"intro1"});
  EXPECT_TRUE(user.hasLocalSave);
  EXPECT_EQ(scene.ReadSave().currentQuests.at(0).questID, "win3");

  // A flag already present, a tutorial already completed: nothing written.
  LoadedWithMarker(d);
  EXPECT_TRUE(storage.AddFlag("NoMusic"));
  EXPECT_TRUE(storage.RemoveFlag("NoSFX"));
  EXPECT_FALSE(Rewritten());
  EXPECT_TRUE(storage.SetTutorialCompleted("basics"));
  EXPECT_TRUE(Rewritten());
  scene.folder.Touch("user.dat", "marker");
  EXPECT_TRUE(storage.SetTutorialCompleted("basics"));
  EXPECT_FALSE(Rewritten());
  EXPECT_TRUE(storage.RemoveFlag("NoMusic"));
  EXPECT_TRUE(scene.ReadSave().flags.empty());
  EXPECT_FALSE(user.hasLocalSave);  // flags and tutorials are no offline progress

  // Campaigns, rivals and crafting.
  EXPECT_TRUE(storage.SetCompletedCampaignLevel("north", 2));
  User::OwnedCampaignData* north = user.GetOwnedCampaignDataByID("north", false);
  ASSERT_NE(north, nullptr);
  EXPECT_EQ(north->levelCompleted, 2);
  User::RivalData rival("kubra");
  rival.xp = 5;
  rival.pinnedCards = {"x"};
  user.science = 150;
  EXPECT_TRUE(storage.SetRivalData("kubra", rival, 100));
  EXPECT_EQ(user.science, 50);  // an early unlock takes its science
  EXPECT_EQ(scene.ReadSave().unlockedRivals.at(2).pinnedCards, std::vector<std::string>{"x"});
  rival.xp = 6;
  EXPECT_FALSE(storage.SetRivalData("kubra", rival, 100));  // not enough science: nothing changes
  EXPECT_EQ(user.GetRivalXP("kubra"), 5);
  EXPECT_EQ(user.science, 50);
  EXPECT_TRUE(storage.CraftCard(30, "c7"));
  EXPECT_EQ(scene.ReadSave().unlockedCards, std::vector<std::string>{"c7"});
}

// Offline a campaign claim books its reward with it, as the server does: once, for a beaten level,
// rival copies up to the rival's maximum and the copy beyond it as science.
TEST_F(LocalStorageTest, ACampaignClaimOfflineGrantsItsRewardOnce) {
  scene.rt.CreateObject("Campaigns")->AddComponent<CampaignManager>();
  LocalUserData d;
  d.ownedCampaigns = {{"newtricks", 3, 0, -1}};
  d.unlockedRivals = {User::RivalData("lorenzo")};
  d.unlockedRivals[0].xp = 7;
  LoadedWithMarker(d);
  User::GrantedReward granted;
  EXPECT_FALSE(storage.ClaimCampaignReward("newtricks", 1, granted));  // not beaten yet
  EXPECT_FALSE(Rewritten());
  EXPECT_TRUE(storage.ClaimCampaignReward("newtricks", 0, granted));
  EXPECT_EQ(user.GetRivalXP("lorenzo"), 8);
  EXPECT_EQ(granted.rivalID, "lorenzo");
  EXPECT_EQ(granted.addedXP, 1);
  EXPECT_EQ(granted.science, 25);  // one copy of a rare rival past the top
  EXPECT_EQ(user.science, 25);
  EXPECT_FALSE(storage.ClaimCampaignReward("newtricks", 0, granted));
  EXPECT_EQ(user.GetRivalXP("lorenzo"), 8);
  LocalUserData saved = scene.ReadSave();
  EXPECT_EQ(saved.ownedCampaigns.at(0).levelClaimed, 0);
}

// Offline a claimed quest pays from the quest table: its coins, or its copies of the reward rival
// the held quest names, capped at the rival's top with the rest as science.
TEST_F(LocalStorageTest, AQuestClaimOfflinePaysTheQuestsReward) {
  scene.rt.CreateObject("Quests")->AddComponent<QuestManager>();
  LocalUserData d;
  d.coins = 10;
  d.unlockedRivals = {User::RivalData("nairi")};
  d.unlockedRivals[0].xp = 7;
  LoadedWithMarker(d);
  User::QuestData coins;
  coins.questID = "iWin1Normal";
  User::QuestData copies;
  copies.questID = "iWin2Ziana";  // two copies of the reward rival
  copies.rewardRivalID = "nairi";
  User::QuestData unknown;
  unknown.questID = "noSuchQuest";
  User::GrantedReward granted;
  EXPECT_FALSE(storage.ClaimQuestReward(unknown, granted));
  EXPECT_FALSE(Rewritten());
  ASSERT_TRUE(storage.ClaimQuestReward(coins, granted));
  EXPECT_EQ(granted.coins, 100);
  EXPECT_EQ(user.coins(), 110);
  ASSERT_TRUE(storage.ClaimQuestReward(copies, granted));
  EXPECT_EQ(granted.coins, 0);
  EXPECT_EQ(granted.addedXP, 1);
  EXPECT_EQ(granted.science, 25);
  LocalUserData saved = scene.ReadSave();
  EXPECT_EQ(saved.coins, 110);
  EXPECT_EQ(saved.unlockedRivals.at(0).xp, 8);
}

TEST_F(LocalStorageTest, PrintSavedCoinsReadsTheFile) {
  LocalUserData d;
  d.coins = 250000;
  scene.WriteSave(d);
  EXPECT_TRUE(scene.console.Execute("PrintSavedCoins"));
  EXPECT_TRUE(scene.Logged("local coins 250000"));
  EXPECT_EQ(scene.console.output().back().text, "local coins 250000");
}

}  // namespace
