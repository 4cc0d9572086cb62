/*
 * Builds saves with LocalUserData::Write, runs the save command on them, and checks either the
 * JSON it prints or the bytes it copies. Printing shows the values after loading, so corrections
 * made on the way are visible, while copying must give the file back unchanged. A file that cannot
 * be loaded exits with 1 and missing arguments with 2.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "metagame/LocalUserData.h"
#include "tests/app/ProcessSupport.h"

using namespace korvath;
using namespace korvath::test;

namespace {

// The stream closes at the end of the statement, so the bytes are on disk before a command is
// started. Binary mode keeps them from being translated.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(SaveCommand, PrintsTheRecordAsItLoads) {
  TempDir dir;
  LocalUserData d;
  d.coins = 250000;
  d.cardPacks = -3;
  d.unlockedCards = {"c1"};
  User::RivalData rival("ziana");
  rival.xp = 4;
  d.unlockedRivals = {rival};
  WriteFile(dir / "user.dat", d.Write());
  // With --save-dir the command finds user.dat in the folder by itself; the later calls name a
  // file instead.
  Result r = RunKorvath("save --print --save-dir '" + (dir / "").string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(r.out);
  // Fields that were never set are printed too, so a new field in the record changes this count.
  EXPECT_EQ(json.size(), 16u);
  EXPECT_EQ(json.begin().key(), "userID");
  EXPECT_EQ(json["coins"], 250000);
  // Set to -3 above and printed as 0: a negative count does not come through.
  EXPECT_EQ(json["cardPacks"], 0);
  EXPECT_EQ(json["unlockedRivals"][0]["rivalID"], "ziana");
  EXPECT_EQ(json["unlockedRivals"][0]["xp"], 4);
  EXPECT_EQ(json["hasLocalSave"], false);

  WriteFile(dir / "bad.dat", "not a save");
  r = RunKorvath("save --print '" + (dir / "bad.dat").string() + "'");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("bad.dat counts as no file: no header"), std::string::npos) << r.err;
  // A missing file is reported like a damaged one, with the same exit code.
  r = RunKorvath("save --print '" + (dir / "missing.dat").string() + "'");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("counts as no file"), std::string::npos) << r.err;
}

TEST(SaveCommand, CopyWritesTheSameBytesAgain) {
  TempDir dir;
  LocalUserData d;
  d.userID = "acct";
  d.flags = {"NoMusic", "FastMode"};
  d.ownedCampaigns = {{"north", 2, 1, 0}};
  WriteFile(dir / "in.dat", d.Write());
  Result r = RunKorvath("save --copy '" + (dir / "in.dat").string() + "' '" + (dir / "out.dat").string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Equal bytes mean that loading and writing again lose nothing and keep the order of the
  // entries.
  EXPECT_EQ(Slurp(dir / "out.dat"), Slurp(dir / "in.dat"));
  EXPECT_EQ(RunKorvath("save --copy '" + (dir / "in.dat").string() + "'").exitCode, 2);
  EXPECT_EQ(RunKorvath("save").exitCode, 2);
}

// A quest's texts as the file holds them: a null rivalID and an empty cardID stay apart when
// printed and when copied.
TEST(SaveCommand, NullAndEmptyTextsStayApart) {
  TempDir dir;
  LocalUserData d;
  User::QuestData quest;
  quest.questID = "win3";
  d.currentQuests = {quest};
  // Each entry is the path of a text field, with list positions counted from 0. The cardID of
  // quest 0 is listed and prints as a text; its rivalID is not listed and prints as null.
  d.emptyTexts = {"currentQuests/0/cardID", "displayName"};
  d.displayName = "";
  WriteFile(dir / "in.dat", d.Write());
  ASSERT_EQ(RunKorvath("save --copy '" + (dir / "in.dat").string() + "' '" + (dir / "out.dat").string() + "'").exitCode, 0);
  // Printing both files checks what the copy means, besides its bytes.
  for (const char* file : {"in.dat", "out.dat"}) {
    Result r = RunKorvath("save --print '" + (dir / file).string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(json["displayName"], "") << file;
    const nlohmann::ordered_json& printed = json["currentQuests"][0];
    EXPECT_EQ(printed["questID"], "win3") << file;
    EXPECT_TRUE(printed["rivalID"].is_null()) << file;
    EXPECT_TRUE(printed["rewardRivalID"].is_null()) << file;
    EXPECT_EQ(printed["cardID"], "") << file;
  }
  EXPECT_EQ(Slurp(dir / "out.dat"), Slurp(dir / "in.dat"));
}

}  // namespace
