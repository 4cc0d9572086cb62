/*
 * Starts the built executable as a child process and judges it from outside: by its exit code, its
 * stderr text and the PNG it writes. RunKorvath builds a shell line, runs it and hands back a
 * Result, while the operator's test builds its own line because it has to pipe in stdin. Exit code
 * 2 goes with the usage text, 1 with a missing display and 0 with a completed run. The screenshot
 * tests load the picture back and convert it to ARGB8888 before they sample pixels.
 */
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "DesktopTestSupport.h"

using namespace korvath;
using namespace korvath::test;

namespace {

// An exitCode of -1 means that no normal exit was seen, so it can't match the 0, 1 or 2 the tests
// expect.
struct Result {
  int exitCode = -1;
  std::string err;
};

// Runs the korvath executable with arguments (and a shell prefix such as `env -u X`).
Result RunKorvath(const std::string& args, const std::string& prefix = "") {
  TempDir dir;
  std::filesystem::path errFile = dir.path() / "stderr";
  // The prefix stands before the quoted binary, so `env -u` acts on the child alone. The arguments
  // go in unquoted for the shell to split, which is why callers quote their own paths. Stdin is
  // /dev/null so that a read ends at once instead of waiting on a terminal.
  std::string command = prefix + " '" KORVATH_BINARY "' " + args + " >/dev/null 2>'" + errFile.string() + "' </dev/null";
  int status = std::system(command.c_str());
  Result r;
  // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
  // and WEXITSTATUS turns it back into 2.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::stringstream text;
  text << std::ifstream(errFile).rdbuf();
  r.err = text.str();
  return r;
}

}  // namespace

TEST(CommandLineTest, ScreenshotWritesTheMainMenuWithANewPlayersWelcome) {
  UseHeadlessDrivers();
  TempDir dir;
  std::filesystem::path out = dir.path() / "menu.png";
  // The save directory is the fresh temporary one, so no earlier profile can keep the new player's
  // welcome away.
  Result r = RunKorvath("screenshot --out '" + out.string() + "' --frames 3 --save-dir '" + dir.path().string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  SurfacePtr shot(IMG_Load(out.string().c_str()));
  ASSERT_TRUE(shot) << IMG_GetError();
  ASSERT_EQ(shot->w, 1280);
  ASSERT_EQ(shot->h, 720);
  SurfacePtr argb(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  Rgb corner = PixelAt(argb.get(), 5, 5);
  int title = 0;  // the gold title in the upper middle, shaded behind a new player's welcome
  for (int y = 480; y < 560; ++y)
    for (int x = 400; x < 880; ++x) {
      Rgb p = PixelAt(argb.get(), x, y);
      // The upper bound on red leaves out brighter, unshaded gold. The area holds 480 x 80 = 38400
      // pixels, of which more than 2000 must match.
      if (p.r > 70 && p.r < 140 && p.g > 55 && p.b < 50) ++title;
    }
  int welcome = 0;  // the welcome's white title over it
  for (int y = 455; y < 485; ++y)
    for (int x = 460; x < 820; ++x) {
      Rgb p = PixelAt(argb.get(), x, y);
      if (p.r > 220 && p.g > 220 && p.b > 220) ++welcome;
    }
  EXPECT_LT(corner.r + corner.g + corner.b, 150);
  EXPECT_GT(title, 2000);
  EXPECT_GT(welcome, 400);
}

TEST(CommandLineTest, BadArgumentsPrintUsage) {
  // Frames without a screenshot or headless run are refused, as are a negative count and an option
  // that lacks its value.
  for (const char* args : {"--bogus", "screenshot", "screenshot --out", "screenshot --out x.png --frames -2",
                           "--frames 3", "flyaway", "--data-dir"}) {
    SCOPED_TRACE(args);
    Result r = RunKorvath(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("usage: korvath"), std::string::npos) << r.err;
  }
}

TEST(CommandLineTest, NoDisplayIsOneClearLine) {
  // SDL_VIDEODRIVER is cleared as well, since the child inherits the environment and a driver such
  // as dummy would start without a display.
  Result r = RunKorvath("", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(CommandLineTest, HeadlessStillRuns) {
  EXPECT_EQ(RunKorvath("--headless --frames 5").exitCode, 0);
}

TEST(CommandLineTest, ScreenshotOfAWatchedMatchShowsTheMatchScreen) {
  UseHeadlessDrivers();
  TempDir dir;
  std::filesystem::path out = dir.path() / "match.png";
  Result r = RunKorvath("screenshot --out '" + out.string() + "' --watch --seed 7 --frames 240");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  SurfacePtr shot(IMG_Load(out.string().c_str()));
  ASSERT_TRUE(shot) << IMG_GetError();
  SurfacePtr argb(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  // The players' columns on their dark strip, the table right of them.
  Rgb column = PixelAt(argb.get(), 30, 200), table = PixelAt(argb.get(), 680, 560);
  // Compares the sums of the channels instead of fixed colours, so only the order of brightness
  // matters.
  EXPECT_LT(column.r + column.g + column.b, table.r + table.g + table.b);
  EXPECT_GT(table.g, table.r);  // the table is green
}

TEST(CommandLineTest, MatchOptionsAreCheckedBeforeAnythingOpens) {
  // A seed needs a match and must be a number above 0. A difficulty needs the computer opponent,
  // and "easy" is not accepted. Kinds of match exclude each other, and "one" is no known campaign
  // level.
  for (const char* args : {"--pass-and-play --watch", "--watch --headless", "screenshot --out x.png --seed 3",
                           "screenshot --out x.png --watch --seed 0", "screenshot --out x.png --watch --seed x",
                           "--watch --vs-computer", "--vs-computer --headless", "--difficulty hard",
                           "--vs-computer --difficulty easy", "--watch --difficulty hard", "--campaign",
                           "--tutorial basics --watch", "--campaign one --headless", "--campaign one", "--tutorial basics"}) {
    SCOPED_TRACE(args);
    Result r = RunKorvath(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("usage: korvath"), std::string::npos) << r.err;
  }
  // The counterpart: valid options get past the checks and stop only at the missing display, so
  // exit code 1 shows they were accepted without playing a match.
  for (const char* args : {"--pass-and-play", "--watch", "--vs-computer --difficulty hard", "--campaign newtricks_0",
                           "--tutorial war"}) {
    Result r = RunKorvath(args, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.exitCode, 1) << args;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  }
}

// The operator's password is read once, by the executable, and the request reaches the window,
// which here finds no display (a second read would find no password and stop with the usage).
TEST(CommandLineTest, TheStatusScreenReadsTheOperatorsPasswordOnce) {
  TempDir dir;
  std::filesystem::path errFile = dir.path() / "stderr";
  // The pipe holds a single line and then ends. The shell reports the status of a pipeline's last
  // command, here the executable's.
  std::string command = "printf 'secret\\n' | env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" KORVATH_BINARY
                        "' status --server ws://127.0.0.1:9 --operator op --data-dir '" KORVATH_SOURCE_DATA_DIR
                        "' --save-dir '" + dir.path().string() + "' >/dev/null 2>'" + errFile.string() + "'";
  int status = std::system(command.c_str());
  std::stringstream err;
  err << std::ifstream(errFile).rdbuf();
  ASSERT_TRUE(WIFEXITED(status)) << err.str();
  EXPECT_EQ(WEXITSTATUS(status), 1) << err.str();
  EXPECT_NE(err.str().find("no display"), std::string::npos) << err.str();
}
