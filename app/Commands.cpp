#include "app/Commands.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/TitleScreen.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/host/HeadlessHost.h"

namespace korvath {

namespace {

constexpr int kMaxFrames = 100000000;

int Fail(const std::string& message) {
  std::fprintf(stderr, "korvath: %s\n", message.c_str());
  return 1;
}

bool ReadFrames(const CommandLine& line, int fallback, int& frames) {
  frames = fallback;
  return !line.Has("--frames") || line.GetCount("--frames", kMaxFrames, frames);
}

DesktopOptions OptionsFrom(const Settings& settings) {
  DesktopOptions options;
  options.dataDir = settings.dataDir;
  options.developerMode = settings.developerMode;
  if (const char* fonts = std::getenv("KORVATH_FONT_DIR")) options.fontDir = fonts;
  return options;
}

// `korvath`: the game window; `korvath --headless --frames N`: the scene without one.
int RunGame(const CommandLine& line, const Settings& settings) {
  int frames = 0;
  if (!ReadFrames(line, 0, frames)) return BadUsage("--frames needs a count");
  if (line.Has("--headless")) {
    HeadlessHost host;
    host.RunFrames(frames);
    return 0;
  }
  if (line.Has("--frames")) return BadUsage("--frames goes with --headless");
  std::string error;
  std::unique_ptr<DesktopHost> host = DesktopHost::Create(OptionsFrom(settings), error);
  if (!host) return Fail(error);
  TitleScreen::Build(host->runtime());
  host->Run();
  return 0;
}

// `korvath screenshot --out FILE.png [--frames N]`: the screen after N frames, drawn offscreen.
int RunScreenshot(const CommandLine& line, const Settings& settings) {
  int frames = 1;
  if (!ReadFrames(line, 1, frames)) return BadUsage("--frames needs a count");
  DesktopOptions options = OptionsFrom(settings);
  options.offscreen = true;
  options.sound = false;
  std::string error;
  std::unique_ptr<DesktopHost> host = DesktopHost::Create(options, error);
  if (!host) return Fail(error);
  TitleScreen::Build(host->runtime());
  host->RunFrames(frames);
  if (!host->SaveScreenshot(line.Get("--out"), error)) return Fail(error);
  return 0;
}

}  // namespace

std::vector<CommandSpec> CommandSpecs() {
  std::vector<CommandSpec> specs;
  for (const auto& c : Commands()) specs.push_back(c.spec);
  return specs;
}

std::string Usage() {
  return CommandLine::Usage(CommandSpecs(), "korvath") + "common flags: --data-dir DIR  --save-dir DIR  --dev\n";
}

int BadUsage(const std::string& problem) {
  std::fprintf(stderr, "korvath: %s\n%s", problem.c_str(), Usage().c_str());
  return 2;
}

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {{"", "", {{"--headless", "", false}, {"--frames", "N", false}}}, RunGame},
      {{"screenshot", "", {{"--out", "FILE.png", true}, {"--frames", "N", false}}}, RunScreenshot},
  };
  return commands;
}

}  // namespace korvath
