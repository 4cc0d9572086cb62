/*
 * Exercises file storage, path joining, text loading and settings parsing against real folders and
 * real environment variables. Storage tests work in their own TempFolder, and several compare a
 * sorted listing of it, so a leftover file fails them just as wrong content does. Settings tests
 * pin the variables their results depend on through ScopedEnv, because the environment is shared
 * by the whole process.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/FileStore.h"
#include "platform/files/SafePath.h"
#include "platform/files/Settings.h"
#include "platform/files/TextAssets.h"
#include "tests/platform/TempFolder.h"

using namespace korvath;

namespace {

// Lists folders as well as files, so a stray empty folder shows up too. Sorting is needed because
// directory iteration has no fixed order. A tree holding only Database/app.db gives "Database" and
// "Database/app.db".
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    names.push_back(std::filesystem::relative(entry.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileStoreTest, AtomicWriteReplacesContentAndLeavesNoTemporaryFile) {
  TempFolder temp;
  FileStore store(temp.path() / "save");  // created on the first write
  EXPECT_FALSE(store.Read("user.dat"));
  // The explicit length of 12 keeps the zero byte and the six letters after it; a plain literal
  // would end at "first". The next write is shorter, so any tail left from this one would show in
  // the read below.
  ASSERT_TRUE(store.Write("user.dat", std::string("first\0binary", 12)));
  ASSERT_TRUE(store.Write("user.dat", "second"));
  // Empty content still makes a file: Read gives an optional holding "", not the empty optional of
  // a missing name. The write also has to create the Database folder.
  ASSERT_TRUE(store.Write("Database/app.db", ""));
  EXPECT_EQ(store.Read("user.dat"), "second");
  EXPECT_EQ(store.Read("Database/app.db"), "");
  EXPECT_EQ(Names(store.folder()), (std::vector<std::string>{"Database", "Database/app.db", "user.dat"}));

  EXPECT_TRUE(store.Remove("user.dat"));
  EXPECT_FALSE(store.Exists("user.dat"));
  EXPECT_TRUE(store.Remove("user.dat"));  // already gone
}

TEST(FileStoreTest, FailedWriteKeepsWhatWasThereAndCleansUp) {
  TempFolder temp;
  FileStore store(temp.path());
  // The target name is already a folder with something in it, so the new content can't take its
  // place. The listing at the end would also show a temporary file left by the failed attempt.
  temp.Touch("taken/inside", "kept");
  EXPECT_FALSE(store.Write("taken", "new"));  // a folder cannot be replaced by a file
  EXPECT_EQ(store.Read("taken/inside"), "kept");
  EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"taken", "taken/inside"}));
}

TEST(SafePathTest, NamesCannotLeaveTheFolder) {
  const std::filesystem::path folder = "/base/save";
  // "a/.." leads back to the folder itself and "./user.dat" stays inside it, yet both are refused,
  // so staying inside is not enough for a name to pass. The last entry counts 9 bytes to keep its
  // zero byte, at which a C file call would stop and see just "user".
  for (const std::string& bad : std::vector<std::string>{"", "..", "../user.dat", "a/../../x", "a/..", "./user.dat", ".", "/etc/passwd",
                          "//etc/passwd", "Database/", std::string("user\0.dat", 9)}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(SafePath::Join(folder, bad), std::nullopt);
  }
  EXPECT_EQ(SafePath::Join(folder, "user.dat"), folder / "user.dat");
  EXPECT_EQ(SafePath::Join(folder, "Database/app.db"), folder / "Database/app.db");
  // Two dots are refused as a whole path component, not as the start of a longer name.
  EXPECT_EQ(SafePath::Join(folder, "..hidden"), folder / "..hidden");
}

TEST(FileStoreTest, StaleTemporariesOfKilledWritesAreSweptAndOthersKept) {
  TempFolder temp;
  FileStore store(temp.path());
  // The stream is a temporary that closes at the end of its statement. The time has to be set
  // after that, or the flush on closing would make the file new again.
  auto make = [&](const std::string& name, std::chrono::minutes age) {
    std::ofstream(temp.path() / name) << "x";
    std::filesystem::last_write_time(temp.path() / name, std::filesystem::file_time_type::clock::now() - age);
  };
  // Only this file meets every condition of the sweep. The others each miss one: too young, a
  // suffix of five characters instead of six, or no leading dot.
  make(".user.dat.tmp-a1B2c3", std::chrono::minutes(5));   // left by a killed write
  make(".user.dat.tmp-z9Y8x7", std::chrono::minutes(0));   // a write under way
  make(".user.dat.tmp-short", std::chrono::minutes(5));    // not one of ours
  make("notes.tmp-a1B2c3", std::chrono::minutes(5));
  EXPECT_EQ(store.SweepStaleTemporaries(), 1);
  EXPECT_EQ(Names(temp.path()),
            (std::vector<std::string>{".user.dat.tmp-short", ".user.dat.tmp-z9Y8x7", "notes.tmp-a1B2c3"}));
}

TEST(FileStoreTest, EscapingNamesAreRefusedForEveryOperation) {
  TempFolder temp;
  temp.Touch("secret", "outside");
  FileStore store(temp.path() / "save");
  EXPECT_FALSE(store.Write("../secret", "overwritten"));
  EXPECT_FALSE(store.Read("../secret"));
  EXPECT_FALSE(store.Exists("../secret"));
  EXPECT_FALSE(store.Remove("../secret"));
  // A second store rooted one level higher reads the file, which shows that neither the write nor
  // the remove above reached it.
  EXPECT_EQ(FileStore(temp.path()).Read("secret"), "outside");
}

TEST(TextAssetsTest, LoadsFromTheDataFolderOnly) {
  TempFolder temp;
  temp.Touch("data/cards.csv", "id,name\n");
  // This file does exist, so the empty result for it below comes from refusing the path and not
  // from a missing file.
  temp.Touch("outside.txt", "no");
  TextAssets::SetFolder(temp.path() / "data");
  EXPECT_EQ(TextAssets::Load("cards.csv"), "id,name\n");
  EXPECT_EQ(TextAssets::Load("missing.csv"), std::nullopt);
  EXPECT_EQ(TextAssets::Load("../outside.txt"), std::nullopt);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied before the variable changes, since setenv may invalidate the pointer
  // getenv returned. A null value removes the variable for the scope. The name is kept as a
  // pointer, so it must outlive the object, as a literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  // A variable that was absent is removed again rather than set to empty. Guards on the same name
  // unwind in reverse order, so each one restores what it found.
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SettingsTest, FlagsAreTakenOutAndTheRestKeepsItsOrder) {
  ScopedEnv data("KORVATH_DATA_DIR", nullptr), save("KORVATH_SAVE_DIR", nullptr);
  // A known folder flag takes the next word with it. "--seed" is not known here, so it and its 5
  // pass through in place.
  ParsedSettings parsed = Settings::Parse({"match", "--data-dir", "/d", "--seed", "5", "--dev", "--save-dir", "/s"});
  EXPECT_TRUE(parsed.errors.empty());
  EXPECT_EQ(parsed.rest, (std::vector<std::string>{"match", "--seed", "5"}));
  EXPECT_EQ(parsed.settings.dataDir, "/d");
  EXPECT_EQ(parsed.settings.saveDir, "/s");
  EXPECT_TRUE(parsed.settings.developerMode);
  EXPECT_FALSE(Settings::Parse({"match"}).settings.developerMode);
}

TEST(SettingsTest, MissingFolderIsAnErrorMessage) {
  ScopedEnv save("KORVATH_SAVE_DIR", "/env/save");
  // A following flag is not taken as the folder: "--save-dir" reports an error and "--dev" still
  // counts. "--data-dir" fails because nothing follows it. The save folder then keeps the value
  // from the environment.
  ParsedSettings parsed = Settings::Parse({"--save-dir", "--dev", "--data-dir"});
  EXPECT_EQ(parsed.errors, (std::vector<std::string>{"--save-dir needs a folder", "--data-dir needs a folder"}));
  EXPECT_TRUE(parsed.settings.developerMode);
  EXPECT_EQ(parsed.settings.saveDir, "/env/save");
  EXPECT_TRUE(parsed.rest.empty());
  // An empty folder name counts as missing.
  EXPECT_EQ(Settings::Parse({"--save-dir", ""}).errors.size(), 1u);
}

TEST(SettingsTest, EnvironmentOverridesDefaultsAndFlagsOverrideEnvironment) {
  ScopedEnv data("KORVATH_DATA_DIR", "/env/data"), save("KORVATH_SAVE_DIR", nullptr);
  ScopedEnv home("HOME", "/home/tester"), xdg("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(Settings::FromEnvironment().dataDir, "/env/data");
  EXPECT_EQ(Settings::FromEnvironment().saveDir, "/home/tester/.local/share/korvath");
  EXPECT_EQ(Settings::Parse({"--data-dir", "/flag"}).settings.dataDir, "/flag");
  {
    // The inner block ends this guard first, so the variable is unset again before the next guard
    // records its old value.
    ScopedEnv absolute("XDG_DATA_HOME", "/xdg");
    EXPECT_EQ(Settings::DefaultSaveDir(), "/xdg/korvath");
  }
  ScopedEnv relative("XDG_DATA_HOME", "relative");  // ignored, as XDG says
  EXPECT_EQ(Settings::DefaultSaveDir(), "/home/tester/.local/share/korvath");
}

TEST(SettingsTest, TheTablesAreLookedForInTheBuildTreeAndTheInstalledShareFolder) {
  // The search tries "data" beside the program and in the two folders above, then "share/korvath"
  // next to the program's folder. From /usr/bin that means /usr/bin/data, /usr/data, /data and
  // /usr/share/korvath.
  EXPECT_EQ(Settings::DataDirCandidates("/opt/k/build/release/korvath"),
            (std::vector<std::filesystem::path>{"/opt/k/build/release/data", "/opt/k/build/data", "/opt/k/data",
                                                "/opt/k/build/share/korvath"}));
  EXPECT_EQ(Settings::DataDirCandidates("/usr/bin/korvath"),
            (std::vector<std::filesystem::path>{"/usr/bin/data", "/usr/data", "/data", "/usr/share/korvath"}));
  Settings given;
  given.dataDir = "/d";
  EXPECT_EQ(given.DataDirNote(), "");  // a named folder needs no note
}

}  // namespace
