// Figures of the window at rest, offscreen: the share of a core the window loop takes on the main
// menu of a player with a hundred coins and in a match against the computer waiting for the
// person's pick, and the memory the process holds at the end of that match.
// Run: SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy bench_resting [seconds]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AutoSeats.h"
#include "app/ShellWindow.h"
#include "app/WindowMatch.h"
#include "engine/GameEngine.h"
#include "opponents/AIPlayer.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/files/FileStore.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/SceneObject.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"

using namespace korvath;

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
  return -1;
}

// The dialog open on top of the menus, if any.
Dialog* OpenDialog() {
  DialogManager* dialogs = DialogManager::instance;
  if (!dialogs) return nullptr;
  for (SceneObject* layer : {dialogs->topmostDialogsParent.Get(), dialogs->dialogsParent.Get()}) {
    if (!layer) continue;
    for (int i = layer->ChildCount() - 1; i >= 0; --i)
      if (Dialog* dialog = layer->GetChild(i)->GetComponent<Dialog>(); dialog && layer->GetChild(i)->activeInHierarchy())
        return dialog;
  }
  return nullptr;
}

// Quits the window loop after its seconds.
struct Stop : Component {
  double seconds = 10;
  void Start() override {
    Invoke(static_cast<float>(seconds), [this] { runtime().Quit(); });
  }
};

// The window loop for the seconds: the share of one core it took.
double RestingShare(DesktopHost& host, double seconds) {
  host.runtime().CreateObject("Stop")->AddComponent<Stop>()->seconds = seconds;
  const double cpu = CpuSeconds();
  const auto wall = std::chrono::steady_clock::now();
  const long before = host.framesDrawn() + host.framesSkipped();
  host.Run();
  std::printf("  (%ld frames, %ld drawn)\n", host.framesDrawn() + host.framesSkipped() - before, host.framesDrawn());
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  return 100 * (CpuSeconds() - cpu) / elapsed;
}

std::unique_ptr<DesktopHost> Host() {
  DesktopOptions options;
  options.offscreen = true;  // SDL's offscreen window, run by the window loop as a player's window is
  options.sound = false;
  std::string error;
  auto host = DesktopHost::Create(options, error);
  if (!host) std::fprintf(stderr, "no window: %s\n", error.c_str());
  return host;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
  std::string error;
  std::optional<MatchTables> tables = MatchTables::Read(KORVATH_SOURCE_DATA_DIR, error);
  if (!tables) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  const std::filesystem::path saves = std::filesystem::temp_directory_path() / "korvath-bench-resting";
  std::filesystem::create_directories(saves);
  FileStore::SetPersistentFolder(saves);

  {  // The main menu with a hundred coins, its pop-ups put away.
    auto host = Host();
    if (!host) return 1;
    ShellWindow shell(*host, *tables, "");
    host->RunFrames(10);
    shell.menu().user.SetCoins(100);
    shell.menu().MainMenu();
    // The pop-ups a first start and the coins bring are put away, as the player does.
    for (int step = 0; step < 20; ++step) {
      host->RunFrames(10);
      if (Dialog* open = OpenDialog()) open->Close();
    }
    host->RunFrames(6 * 30);  // the pack badge's sparkle
    std::printf("main menu, 100 coins: %.1f %% of a core\n", RestingShare(*host, seconds));
  }
  {  // A match against the computer waiting for the person's pick, then played to its end.
    auto host = Host();
    if (!host) return 1;
    ShellWindow shell(*host, *tables, "", MatchRoad::VsComputerNormal);
    for (int frame = 0; frame < 4000; ++frame) {
      host->RunFrame(1.0 / 30);
      GameEngine* engine = shell.match() ? &shell.match()->match().engine() : nullptr;
      if (engine && engine->state == StateEnum::STATE_PLACING && !engine->inputBlocked()) break;
    }
    host->RunFrames(60);
    std::printf("match waiting for the pick: %.1f %% of a core\n", RestingShare(*host, seconds));
  }
  {
    auto host = Host();
    if (!host) return 1;
    ShellWindow shell(*host, *tables, "", MatchRoad::VsComputerNormal);
    host->RunFrames(3);
    host->runtime().CreateObject("Person")->AddComponent<AutoSeats>();
    for (int frame = 0; frame < 20000 && !(shell.match() && shell.match()->match().statsDialog()); ++frame)
      host->RunFrame(0.5);
    host->RunFrames(30);
    std::printf("resident at the match's end: %ld MB\n", ResidentMegabytes());
  }
  std::filesystem::remove_all(saves);
  return 0;
}
