/*
 * Runs the korvath executable as a separate process from temporary folders and judges it by exit
 * code, output and the files it leaves. Where the desktop module lies relative to the executable
 * decides the outcome: headless commands work without it, desktop commands need it. Exit code 1
 * means the module could not be loaded, 2 that the arguments were refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProcessSupport.h"

using namespace korvath::test;

namespace {

// The leading space lets this be appended straight to any argument string, even an empty one.
const std::string kData = std::string(" --data-dir '") + KORVATH_SOURCE_DATA_DIR + "'";

// Runs the executable copied alone into a folder of its own: no desktop module beside it.
class DesktopModuleTest : public ::testing::Test {
 protected:
  // Each test has its own fixture object and so a fresh folder, which the copy needs because
  // copy_file fails on an existing target.
  void SetUp() override {
    std::filesystem::copy_file(KORVATH_BINARY, dir_ / "korvath");
  }
  std::string binary() const { return (dir_ / "korvath").string(); }
  std::string module() const { return (dir_ / "libkorvath_desktop.so").string(); }
  // The prefix goes in front of the command, which lets a case set environment variables for that
  // one run.
  Result Run(const std::string& args, const std::string& prefix = "") const {
    return RunKorvath(args + kData, binary(), prefix);
  }

  TempDir dir_;
};

TEST_F(DesktopModuleTest, ALoneExecutablePlaysHeadlessCommandsAsTheBuiltOneDoes) {
  Result lone = Run("match --seed 5 --json");
  ASSERT_EQ(lone.exitCode, 0) << lone.err;
  EXPECT_EQ(lone.out, RunKorvath("match --seed 5 --json" + kData).out);
  EXPECT_EQ(Run("--headless --frames 5").exitCode, 0);
  EXPECT_NE(Run("--help").out.find("usage: korvath"), std::string::npos);
}

TEST_F(DesktopModuleTest, WithoutTheModuleDesktopCommandsFailWithOneLine) {
  std::string shot = (dir_ / "shot.png").string();
  const struct {
    std::string args, prefix;
  } cases[] = {
      {"screenshot --out '" + shot + "'", ""},
      {"screenshot --out '" + shot + "' --watch --seed 4", ""},
      {"--watch", ""},
      {"", ""},
      // Found beside the executable only, never through the loader's search path.
      {"screenshot --out '" + shot + "'",
       "env LD_LIBRARY_PATH='" + std::filesystem::path(KORVATH_BINARY).parent_path().string() + "'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix + " " + c.args);
    Result r = Run(c.args, c.prefix);
    EXPECT_EQ(r.exitCode, 1);
    // rfind with position 0 matches at the start only, so nothing may be printed before this
    // message.
    EXPECT_EQ(r.err.rfind("korvath: the desktop module " + module() + " cannot be loaded: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST_F(DesktopModuleTest, AModuleThatIsNoLibraryFailsWithTheLoadersReason) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // executable starts.
  std::ofstream(module()) << "not a library";
  Result r = Run("screenshot --out x.png");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("cannot be loaded: " + module()), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// Code 2 and no mention of the module show that arguments are checked before loading; the other
// order would end with code 1 here.
TEST_F(DesktopModuleTest, ChecksDesktopArgumentsWithoutTheModule) {
  for (const char* args : {"--pass-and-play --watch", "--watch --headless", "--frames 3", "screenshot --out x.png --seed 3",
                           "screenshot --out x.png --watch --seed 0", "screenshot --out x.png --frames -2"}) {
    SCOPED_TRACE(args);
    Result r = Run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("usage: korvath"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("desktop module"), std::string::npos) << r.err;
  }
}

// Nothing lies beside the copied executable, so a screenshot proves the module was found in
// ../lib/korvath.
TEST(InstalledModuleTest, AnExecutableInBinLoadsTheModuleFromLibKorvath) {
  TempDir prefix;
  std::filesystem::create_directories(prefix / "bin");
  std::filesystem::create_directories(prefix / "lib/korvath");
  std::filesystem::copy_file(KORVATH_BINARY, prefix / "bin/korvath");
  std::filesystem::copy_file(std::filesystem::path(KORVATH_BINARY).parent_path() / "libkorvath_desktop.so",
                             prefix / "lib/korvath/libkorvath_desktop.so");
  const std::string shot = (prefix / "shot.png").string();
  Result r = RunKorvath("screenshot --out '" + shot + "'" + kData, (prefix / "bin/korvath").string());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST(ExecutableTest, NeedsNoSdl) {
  // Folding the error stream into the pipe puts ldd's own complaint into the failure message.
  std::FILE* pipe = popen(("ldd '" KORVATH_BINARY "' 2>&1"), "r");
  ASSERT_TRUE(pipe);
  std::string libraries;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) libraries += buffer;
  ASSERT_EQ(pclose(pipe), 0) << libraries;
  // Finding libc shows that ldd really listed libraries; otherwise empty output would pass the SDL
  // check.
  EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("SDL"), std::string::npos) << libraries;
}

}  // namespace
