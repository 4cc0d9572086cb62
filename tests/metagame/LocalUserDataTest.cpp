/*
 * Pins down the binary save format of LocalUserData from both sides. Sample builds a filled record
 * and SampleBytes spells out the same save by hand through NrbfBuilder, so a change to one needs
 * the matching change in the other. The first test compares Write with those bytes; the next ones
 * send records through Write and Read and compare the results. The last test gives Read a second
 * hand-built stream with other library names, another member order and spare list slots.
 */
#include <gtest/gtest.h>

#include "metagame/LocalUserData.h"
#include "tests/platform/NrbfBuilder.h"

using namespace korvath;

namespace {

using B = NrbfBuilder;

constexpr const char* kLibrary = "Korvath, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// A save with something in every member, nested records and an empty list of each kind.
LocalUserData Sample() {
  LocalUserData d;
  d.userID = "u1";
  d.displayName = "Ann";
  d.coins = 120;
  d.cardPacks = 2;
  // Three string lists stay empty in this sample: tutorialsCompleted, completedIntroQuests and
  // kubra's pinnedCards. In SampleBytes all three point at the one empty array with id 13.
  d.unlockedCards = {"c1", "c2"};
  d.flags = {"NoMusic"};
  d.ownedCampaigns = {{"camp", 1, 0, -1}};
  User::QuestData quest;
  quest.questID = "q1";
  quest.progress = 3;
  quest.rivalID = "ziana";
  // Ends up as the closing Byte(1) of record 22, the _hasRecentProgress member.
  quest.SetRecentProgress(true);
  d.currentQuests = {quest};
  d.lastQuestTime = 100;
  User::RivalData ziana("ziana");
  ziana.xp = 5;
  ziana.pinnedCards = {"c1"};
  User::RivalData kubra("kubra");
  kubra.xp = 2;
  d.unlockedRivals = {ziana, kubra};
  d.completedSoloGames = 4;
  d.serverSaveCount = 7;
  d.hasLocalSave = true;
  return d;
}

// The same save, record by record, as the format's serialiser writes the graph: objects in the
// order they are first met, ids counted in that order, one shared empty array per element type.
std::string SampleBytes() {
  const std::string rival = "User+RivalData", quest = "User+QuestData", campaign = "User+OwnedCampaignData";
  B b;
  b.Header().Library(2, kLibrary);
  // Names and types come first, and the values after the record must follow in exactly this order.
  // The closing 2 is the id of the library declared just above. Since 1 and 2 are taken, the first
  // string below gets id 3.
  b.ClassRecord(1, "LocalUserData",
                {B::Text("userID"), B::Text("displayName"), B::Int("coins"), B::Int("cardPacks"),
                 B::SystemClass("unlockedCards", B::StringList()), B::SystemClass("tutorialsCompleted", B::StringList()),
                 B::SystemClass("flags", B::StringList()), B::SystemClass("ownedCampaigns", B::ListOf(campaign, kLibrary)),
                 B::SystemClass("currentQuests", B::ListOf(quest, kLibrary)),
                 B::SystemClass("completedIntroQuests", B::StringList()), B::Int("lastQuestTime"),
                 B::Int("lastQuestDismissTime"), B::SystemClass("unlockedRivals", B::ListOf(rival, kLibrary)),
                 B::Int("completedSoloGames"), B::Int("serverSaveCount"), B::Bool("hasLocalSave")},
                2);
  // The two strings are written in place with ids 3 and 4. The lists are only referred to here,
  // and take ids 5 to 11 in member order before any of them is written, which is why their
  // contents follow later as separate records.
  b.String(3, "u1").String(4, "Ann").Int(120).Int(2).Ref(5).Ref(6).Ref(7).Ref(8).Ref(9).Ref(10).Int(100).Int(0).Ref(11);
  b.Int(4).Int(7).Byte(1);
  // A list is a reference to its array, then the number of used entries, then a change count. For
  // unlockedCards that is array 12 with 2 entries.
  b.ListRecord(5, B::StringList(), B::Strings("_items")).Ref(12).Int(2).Int(0);
  // Borrows the layout already given by record 5, so only the values follow. Lists with another
  // element type cannot do this and carry a full record of their own.
  b.ClassWithId(6, 5).Ref(13).Int(0).Int(0);
  b.ClassWithId(7, 5).Ref(14).Int(1).Int(0);
  b.ListRecord(8, B::ListOf(campaign, kLibrary), B::Class("_items", campaign + "[]", 2)).Ref(15).Int(1).Int(0);
  b.ListRecord(9, B::ListOf(quest, kLibrary), B::Class("_items", quest + "[]", 2)).Ref(16).Int(1).Int(0);
  b.ClassWithId(10, 5).Ref(13).Int(0).Int(0);
  b.ListRecord(11, B::ListOf(rival, kLibrary), B::Class("_items", rival + "[]", 2)).Ref(17).Int(2).Int(0);
  // The arrays come after all of the root's lists, in id order. Their strings are numbered as they
  // are written, so 18 and 19 belong to this array and 20 to the flags.
  b.StringArray(12, 2).String(18, "c1").String(19, "c2");
  b.StringArray(13, 0);
  b.StringArray(14, 1).String(20, "NoMusic");
  b.ClassArray(15, 1, campaign, 2).Ref(21);
  b.ClassArray(16, 1, quest, 2).Ref(22);
  b.ClassArray(17, 2, rival, 2).Ref(23).Ref(24);
  b.ClassRecord(21, campaign, {B::Text("campaignID"), B::Int("numParts"), B::Int("levelCompleted"), B::Int("levelClaimed")}, 2);
  b.String(25, "camp").Int(1).Int(0).Int(-1);
  b.ClassRecord(22, quest,
                {B::Text("questID"), B::Int("progress"), B::Text("rivalID"), B::Text("cardID"), B::Text("rewardRivalID"),
                 B::Bool("_hasRecentProgress")},
                2);
  // The quest leaves cardID and rewardRivalID unset, and the stream holds them as nulls, not as
  // empty strings.
  b.String(26, "q1").Int(3).String(27, "ziana").Null().Null().Byte(1);
  b.ClassRecord(23, rival,
                {B::Text("rivalID"), B::Int("xp"), B::Int("excessXP"), B::Int("addedXP"),
                 B::SystemClass("pinnedCards", B::StringList()), B::Bool("dirty")},
                2);
  // "ziana" was already written as string 27 for the quest, yet it gets a new id here: equal texts
  // are not merged. The same goes for "c1", which is string 18 and later string 33.
  b.String(28, "ziana").Int(5).Int(0).Int(0).Ref(29).Byte(0);
  b.ClassWithId(24, 23).String(30, "kubra").Int(2).Int(0).Int(0).Ref(31).Byte(0);
  b.ClassWithId(29, 5).Ref(32).Int(1).Int(0);
  b.ClassWithId(31, 5).Ref(13).Int(0).Int(0);
  b.StringArray(32, 1).String(33, "c1");
  b.End();
  return b.bytes;
}

TEST(LocalUserData, WritesTheGraphByteForByteAsTheFormatsSerialiser) {
  std::string written = Sample().Write();
  std::string golden = SampleBytes();
  // The sizes must agree before the loop, which indexes both strings by the golden length.
  ASSERT_EQ(written.size(), golden.size());
  for (size_t i = 0; i < golden.size(); ++i) ASSERT_EQ(written[i], golden[i]) << "first difference at byte " << i;
}

TEST(LocalUserData, AllSixteenMembersRoundTrip) {
  LocalUserData d = Sample();
  // Fills the members that Sample leaves empty, zero or false, because a value lost on the way
  // would otherwise come back as the same default and go unnoticed.
  d.tutorialsCompleted = {"basics", "combat"};
  d.completedIntroQuests = {"intro1"};
  d.lastQuestDismissTime = 90;
  d.unlockedRivals[0].excessXP = 1;
  d.unlockedRivals[0].addedXP = 3;
  d.unlockedRivals[1].dirty = true;
  std::string error;
  std::optional<LocalUserData> back = LocalUserData::Read(d.Write(), error);
  ASSERT_TRUE(back) << error;
  // A member that ToJson left out would be missing on both sides and compare equal, so the bytes
  // are compared too and the number of members is fixed at 16.
  EXPECT_EQ(back->ToJson(), d.ToJson());
  EXPECT_EQ(back->Write(), d.Write());
  EXPECT_EQ(back->ToJson().size(), 16u);
  // The private member of the quest record travels too.
  EXPECT_TRUE(back->currentQuests.at(0).HasRecentProgress());
}

TEST(LocalUserData, ANewRecordIsTheOfflineUser) {
  LocalUserData d;
  EXPECT_EQ(d.userID, "offline");
  EXPECT_EQ(d.displayName, "Offline User");
  std::string error;
  std::optional<LocalUserData> back = LocalUserData::Read(d.Write(), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->ToJson(), d.ToJson());
}

TEST(LocalUserData, CurrenciesAreHeldToTheirRangesWhenRead) {
  struct Case {
    int coins, packs, wantCoins, wantPacks;
  };
  // The accepted ranges are 0 to 99999999 coins and 0 to 100 packs. Values outside move to the
  // nearest end: 100000000 coins become 99999999, -3 packs become 0 and 101 packs become 100. In
  // the first row 250000 coins pass unchanged, so the pack limit does not touch them.
  const Case cases[] = {{250000, -3, 250000, 0}, {100000000, 100, 99999999, 100}, {-1, 101, 0, 100}, {0, 0, 0, 0}, {5, 7, 5, 7}};
  for (const Case& c : cases) {
    LocalUserData d;
    d.coins = c.coins;
    d.cardPacks = c.packs;
    std::string error;
    std::optional<LocalUserData> back = LocalUserData::Read(d.Write(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->coins, c.wantCoins) << c.coins;
    EXPECT_EQ(back->cardPacks, c.wantPacks) << c.packs;
  }
}

// Another writer of the format: its own library name and list element libraries, lists with spare
// capacity (a null run after the entries) and a change count, members in another order, an
// explicit null list and a null entry inside a list.
TEST(LocalUserData, ASaveWrittenByAnotherImplementationLoads) {
  const std::string lib = "Other.Game, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";
  const std::string core = "System.Private.CoreLib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=7cec85d7bea7798e";
  const std::string rival = "User+RivalData";
  B b;
  b.Header().Library(7, lib);
  // Here displayName precedes userID, so "Bo" is the first value in the stream. A reader going by
  // position instead of by member name would swap the two.
  b.ClassRecord(1, "LocalUserData",
                {B::Text("displayName"), B::Text("userID"), B::Int("coins"), B::Int("cardPacks"),
                 B::SystemClass("unlockedCards", B::StringList(core)), B::SystemClass("tutorialsCompleted", B::StringList(core)),
                 B::SystemClass("flags", B::StringList(core)),
                 B::SystemClass("ownedCampaigns", B::ListOf("User+OwnedCampaignData", lib)),
                 B::SystemClass("currentQuests", B::ListOf("User+QuestData", lib)),
                 B::SystemClass("completedIntroQuests", B::StringList(core)), B::Int("lastQuestTime"),
                 B::Int("lastQuestDismissTime"), B::SystemClass("unlockedRivals", B::ListOf(rival, lib)),
                 B::Int("completedSoloGames"), B::Int("serverSaveCount"), B::Bool("hasLocalSave")},
                7);
  // The five nulls stand for tutorialsCompleted, flags, ownedCampaigns, currentQuests and
  // completedIntroQuests. The test expects a null list to load as an empty one.
  b.String(3, "Bo").String(4, "acct-9").Int(55).Int(1).Ref(5).Null().Null().Null().Null().Null().Int(0).Int(0).Ref(6);
  b.Int(2).Int(3).Byte(0);
  // The array has four slots but the list uses three. Of those, the null entry is dropped and the
  // repeated "c1" is kept, which gives {"c1", "c1"}.
  b.ListRecord(5, B::StringList(core), B::Strings("_items")).Ref(8).Int(3).Int(7);
  b.ListRecord(6, B::ListOf(rival, lib), B::Class("_items", rival + "[]", 7)).Ref(9).Int(1).Int(1);
  b.StringArray(8, 4).String(10, "c1").Null().Ref(10).Null();  // "c1", null, "c1" again, spare slot
  // One rival and a run of three nulls fill the four slots; with a used count of 1, exactly one
  // rival may load.
  b.ClassArray(9, 4, rival, 7).Ref(11).Nulls(3);
  b.ClassRecord(11, rival,
                {B::Text("rivalID"), B::Int("xp"), B::Int("excessXP"), B::Int("addedXP"),
                 B::SystemClass("pinnedCards", B::StringList(core)), B::Bool("dirty")},
                7);
  b.String(12, "nairi").Int(6).Int(0).Int(0).Ref(5).Byte(0);  // shares the card list
  b.End();
  std::string error;
  std::optional<LocalUserData> d = LocalUserData::Read(b.bytes, error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->userID, "acct-9");
  EXPECT_EQ(d->displayName, "Bo");
  EXPECT_EQ(d->coins, 55);
  EXPECT_EQ(d->unlockedCards, (std::vector<std::string>{"c1", "c1"}));
  EXPECT_TRUE(d->flags.empty());
  ASSERT_EQ(d->unlockedRivals.size(), 1u);
  EXPECT_EQ(d->unlockedRivals[0].rivalID, "nairi");
  EXPECT_EQ(d->unlockedRivals[0].xp, 6);
  EXPECT_EQ(d->unlockedRivals[0].pinnedCards, d->unlockedCards);
  EXPECT_EQ(d->serverSaveCount, 3);
}

}  // namespace
