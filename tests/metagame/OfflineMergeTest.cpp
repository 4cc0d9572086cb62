#include <gtest/gtest.h>

#include "metagame/OfflineMatches.h"
#include "platform/files/FileStore.h"
#include "platform/ui/Button.h"
#include "tests/metagame/ProfileScene.h"

using namespace korvath;
using namespace korvath::profiletest;

namespace {

using Sent = std::vector<std::string>;

class OfflineMergeTest : public ::testing::Test {
 protected:
  ProfileScene scene;
  User& user = scene.user();
  LocalStorageManager& storage = *scene.storage;
  FakeBackend& backend = scene.backend;

  // The freshly downloaded account "me": 100 coins, 2 packs, save count 6, one card, kubra at 6.
  void SetUp() override {
    user.userID = "me";
    user.SetCoinsWithoutSavingLocally(100);
    user.cardPacks = 2;
    user.serverSaveCount = 6;
    user.SetUnlockedCardsWithoutSavingLocally({"c1"});
    user.GetRivalData("kubra").xp = 6;
    user.loaded = true;
  }
  // A save of "me" that matches the account.
  LocalUserData Save() const {
    LocalUserData d;
    d.userID = "me";
    d.coins = 100;
    d.cardPacks = 2;
    d.serverSaveCount = 6;
    d.unlockedCards = {"c1"};
    return d;
  }
  void Merge(const LocalUserData& save) {
    scene.WriteSave(save);
    storage.MergeOfflineDataIntoUser(user);
  }
};

// The records of matches played offline go first, one a pass: a booked one leaves the kept list,
// a refused one stays for the next login and the merge goes on past it.
TEST_F(OfflineMergeTest, TheRecordsOfOfflineMatchesGoFirst) {
  storage.KeepOfflineMatch({5, "Won", "{\"log\": 1}"});
  storage.KeepOfflineMatch({7, "Lost", "{\"log\": 2}"});
  backend.answerAtOnce = false;
  LocalUserData save = Save();
  save.coins = 120;
  Merge(save);
  EXPECT_EQ(backend.sent, Sent{"OfflineMergeMatch(5,Won)"});
  backend.Answer(false);  // refused: passed by
  EXPECT_EQ(backend.sent, (Sent{"OfflineMergeMatch(5,Won)", "OfflineMergeMatch(7,Lost)"}));
  backend.Answer(true);
  EXPECT_EQ(backend.sent.back(), "OfflineMergeCurrencies(20,0)");
  backend.Answer(true);
  EXPECT_FALSE(storage.doingMerge);
  OfflineMatches kept = OfflineMatches::Read(FileStore::Persistent());
  ASSERT_EQ(kept.matches.size(), 1u);
  EXPECT_EQ(kept.matches[0].result, "Won");
}

TEST_F(OfflineMergeTest, OneEventPerPassTheCurrenciesFirst) {
  backend.answerAtOnce = false;
  LocalUserData save = Save();
  save.coins = 120;
  save.tutorialsCompleted = {"basics"};
  Merge(save);
  EXPECT_EQ(backend.sent, Sent{"OfflineMergeCurrencies(20,0)"});
  EXPECT_TRUE(storage.doingMerge);
  EXPECT_EQ(scene.SavingDialogs(), 1);
  backend.Answer(true);
  EXPECT_EQ(backend.sent, (Sent{"OfflineMergeCurrencies(20,0)", "SetTutorialCompleted(basics)"}));
  EXPECT_EQ(user.coins(), 120);
  // Until the merge is done the file keeps the save being merged.
  EXPECT_EQ(scene.ReadSave().tutorialsCompleted, Sent{"basics"});
  backend.Answer(true);
  EXPECT_EQ(backend.sent.size(), 2u);
  EXPECT_FALSE(storage.doingMerge);
  EXPECT_FALSE(storage.localUserDataForMerge);
  scene.host.RunFrame();
  EXPECT_EQ(scene.SavingDialogs(), 0);
  LocalUserData after = scene.ReadSave();
  EXPECT_EQ(after.coins, 120);
  EXPECT_EQ(after.serverSaveCount, 7);
  EXPECT_FALSE(after.hasLocalSave);
}

TEST_F(OfflineMergeTest, EveryKindOfDifferenceInTheMergesOrder) {
  LocalUserData save = Save();
  save.coins = 70;  // 30 spent offline
  save.flags = {"NoMusic"};
  save.unlockedCards = {"c1", "c2", "c3"};
  save.unlockedRivals = {User::RivalData("kubra"), User::RivalData("amaru")};
  save.unlockedRivals[0].xp = 4;  // below the account's: nothing to send
  save.unlockedRivals[1].xp = 3;
  save.completedIntroQuests = {"intro1"};
  save.ownedCampaigns = {{"north", 1, 2, 1}};
  save.completedSoloGames = 5;
  user.completedSoloGames = 2;
  Merge(save);
  EXPECT_EQ(backend.sent, (Sent{"OfflineMergeCurrencies(-30,0)", "AddFlag(NoMusic,true)", "OfflineMergeUnlockedCards(c2,c3)",
                                "SetRivalData(amaru,3,0,false,false)", "OfflineMergeCompletedIntroQuests(1)",
                                "OfflineMergeOwnedCampaigns(north)", "OfflineMergeCompletedGames(3)"}));
  EXPECT_FALSE(storage.doingMerge);
  EXPECT_EQ(user.coins(), 70);
  EXPECT_EQ(scene.ReadSave().completedSoloGames, 5);
}

TEST_F(OfflineMergeTest, RivalsAreSentOnlyWhenTheSaveHasMore) {
  LocalUserData save = Save();
  save.unlockedRivals = {User::RivalData("kubra")};
  save.unlockedRivals[0].xp = 9;
  Merge(save);
  EXPECT_EQ(backend.sent, Sent{"SetRivalData(kubra,9,0,false,false)"});
  EXPECT_EQ(user.GetRivalXP("kubra"), 9);
}

TEST_F(OfflineMergeTest, Quests) {
  User::QuestData quest;
  quest.questID = "win3";
  user.currentQuests = {quest};
  user.lastQuestTime = 40;
  // No quests and no quest time in the save: no difference, whatever the account has.
  Merge(Save());
  EXPECT_TRUE(backend.sent.empty());
  // No quests but a quest time of its own: the empty list is sent and the profile takes it.
  LocalUserData save = Save();
  save.lastQuestTime = 50;
  Merge(save);
  EXPECT_EQ(backend.sent, Sent{"SetCurrentQuests(0,50,0)"});
  EXPECT_TRUE(user.currentQuests.empty());
  EXPECT_EQ(user.lastQuestTime, 50);
}

TEST_F(OfflineMergeTest, TheFinishClearsTheMarkAndRewritesTheFileWhenNothingDiffers) {
  LocalUserData save = Save();
  save.hasLocalSave = true;
  user.hasLocalSave = true;
  Merge(save);
  EXPECT_TRUE(backend.sent.empty());
  EXPECT_FALSE(user.hasLocalSave);
  EXPECT_FALSE(scene.ReadSave().hasLocalSave);
}

TEST_F(OfflineMergeTest, AnOlderSaveWithOfflineProgressIsAConflict) {
  LocalUserData save = Save();
  save.serverSaveCount = 5;
  save.hasLocalSave = true;
  save.coins = 500;
  save.unlockedCards = {"c1", "c9"};
  Merge(save);
  EXPECT_TRUE(scene.Logged("LogUserMetric DataConflictError  1"));
  std::vector<Dialog*> conflict = scene.DialogsTitled("Data Conflict");
  ASSERT_EQ(conflict.size(), 1u);
  EXPECT_EQ(conflict[0]->contentText->text,
            "You have been playing offline on this device but have conflicting saved progress from another device so "
            "offline progress here will be overwritten.\nTo avoid future data loss, make sure to save any progress "
            "here online before switching devices.");
  EXPECT_EQ(conflict[0]->gameObject().parent(), scene.dialogs->topmostDialogsParent.Get());
  EXPECT_TRUE(backend.sent.empty());
  EXPECT_TRUE(storage.doingMerge);
  conflict[0]->HandleButton1();  // "Okay"
  EXPECT_TRUE(backend.sent.empty());
  EXPECT_FALSE(storage.doingMerge);
  LocalUserData after = scene.ReadSave();
  EXPECT_EQ(after.coins, 100);
  EXPECT_EQ(after.unlockedCards, Sent{"c1"});
  EXPECT_EQ(after.serverSaveCount, 6);
}

TEST_F(OfflineMergeTest, AnOlderSaveWithoutOfflineProgressKeepsTheAccountsCurrencies) {
  LocalUserData save = Save();
  save.serverSaveCount = 5;
  save.coins = 500;
  save.unlockedCards = {"c1", "c9"};
  Merge(save);
  EXPECT_EQ(backend.sent, Sent{"OfflineMergeUnlockedCards(c9)"});
  EXPECT_EQ(user.coins(), 100);
}

// A refusal is the server's word: the step is not sent again, the merge goes on with the next
// one, and the file follows the account from then on.
TEST_F(OfflineMergeTest, ARefusedStepIsSentOnceAndSavingGoesOn) {
  backend.succeed = false;
  User::QuestData quest;
  quest.questID = "win3";
  user.currentQuests = {quest};
  LocalUserData save = Save();
  save.coins = 120;
  save.unlockedCards = {"c1", "c9"};
  save.hasLocalSave = true;
  save.lastQuestTime = 50;
  Merge(save);
  EXPECT_EQ(backend.sent, (Sent{"OfflineMergeCurrencies(20,0)", "OfflineMergeUnlockedCards(c9)", "SetCurrentQuests(0,50,0)"}));
  EXPECT_FALSE(storage.doingMerge);
  ASSERT_EQ(user.currentQuests.size(), 1u);  // the refused quests given back
  LocalUserData after = scene.ReadSave();
  EXPECT_EQ(after.coins, 100);
  EXPECT_EQ(after.unlockedCards, Sent{"c1"});
  EXPECT_FALSE(after.hasLocalSave);
  user.SetCoins(90);
  EXPECT_EQ(scene.ReadSave().coins, 90);
}

// Without the server nothing was received: the offline progress stays in the file, marked.
TEST_F(OfflineMergeTest, AMergeWithoutTheServerKeepsTheOfflineProgressMarked) {
  ProfileBackend::instance = nullptr;
  LocalUserData save = Save();
  save.coins = 120;
  save.hasLocalSave = true;
  scene.WriteSave(save);
  storage.LoadIntoUser(user);
  storage.MergeOfflineDataIntoUser(user);
  EXPECT_FALSE(storage.doingMerge);
  LocalUserData after = scene.ReadSave();
  EXPECT_EQ(after.coins, 120);
  EXPECT_TRUE(after.hasLocalSave);
}

TEST_F(OfflineMergeTest, ASaveOfAnotherAccountIsKeptInAFileOfItsOwn) {
  LocalUserData theirs = Save();
  theirs.userID = "other";
  theirs.coins = 500;
  Merge(theirs);
  EXPECT_TRUE(backend.sent.empty());
  EXPECT_EQ(scene.ReadSave().userID, "me");
  std::filesystem::path kept = scene.folder.path() / "user-6f74686572.dat";  // "other" in hex
  std::string error;
  std::optional<LocalUserData> keptSave = LocalUserData::Read(ReadText(kept), error);
  ASSERT_TRUE(keptSave) << error;
  EXPECT_EQ(keptSave->coins, 500);

  // "other" logs in on this device: its own save is merged, and "me"'s is kept in turn.
  user.userID = "other";
  storage.MergeOfflineDataIntoUser(user);
  EXPECT_EQ(backend.sent, Sent{"OfflineMergeCurrencies(400,0)"});
  EXPECT_EQ(scene.ReadSave().userID, "other");
  EXPECT_FALSE(std::filesystem::exists(kept));
  EXPECT_TRUE(std::filesystem::exists(scene.folder.path() / "user-6d65.dat"));
}

TEST_F(OfflineMergeTest, NoFileMeansNothingToMerge) {
  user.serverSaveCount = 0;
  storage.MergeOfflineDataIntoUser(user);
  EXPECT_TRUE(backend.sent.empty());
  EXPECT_EQ(scene.ReadSave().coins, 100);
}

TEST_F(OfflineMergeTest, OfflineTheStartersAddedByTheLoadNeedNoMerge) {
  // Going offline loads the save; the merge that follows finds the saved rival as it was and
  // sends nothing, and its finish writes the starters the load added.
  LocalUserData save;
  save.unlockedRivals = {User::RivalData("amaru")};
  save.unlockedRivals[0].xp = 5;
  scene.WriteSave(save);
  user = User();
  storage.LoadIntoUser(user);
  storage.MergeOfflineDataIntoUser(user);
  EXPECT_TRUE(backend.sent.empty());
  EXPECT_FALSE(storage.doingMerge);
  EXPECT_EQ(scene.ReadSave().unlockedRivals.size(), 4u);
}

}  // namespace
