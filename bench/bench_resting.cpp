// Figures of the window at rest: the share of a core the window loop takes on the main menu of a
// player with a hundred coins and in a match against the computer waiting for the person's pick,
// and the memory the process holds at the end of that match and back on the menu after it.
// On a display (a virtual one: xvfb-run -s "-screen 0 1280x720x24" bench_resting) the window is a
// real one with the display's video driver and renderer; without one, SDL's offscreen window.
// Run: SDL_AUDIODRIVER=dummy bench_resting [seconds]
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "app/AutoSeats.h"
#include "app/ShellWindow.h"
#include "app/WindowMatch.h"
#include "engine/GameEngine.h"
#include "engine/GameStatsDialog.h"
#include "metagame/GameRewardChest.h"
#include "metagame/GameRewardSelector.h"
#include "metagame/QuestsDialog.h"
#include "opponents/AIPlayer.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/files/FileStore.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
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

// A line of /proc/self/status in megabytes ("VmRSS", "RssAnon", "RssFile"...).
long StatusMegabytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1) / 1024;
  return -1;
}

void PrintResident(const char* moment) {
  std::printf("resident %s: %ld MB (%ld MB of its own, %ld MB of mapped files)\n", moment, StatusMegabytes("VmRSS"),
              StatusMegabytes("RssAnon"), StatusMegabytes("RssFile"));
}

// The dialog open on top of the menus or the match, if any.
Dialog* OpenDialog() {
  DialogManager* dialogs = DialogManager::instance;
  if (!dialogs) return nullptr;
  for (SceneObject* layer : {dialogs->topmostDialogsParent.Get(), dialogs->dialogsParent.Get(),
                             dialogs->topmostGameDialogsParent.Get(), dialogs->gameDialogsParent.Get()}) {
    if (!layer) continue;
    for (int i = layer->ChildCount() - 1; i >= 0; --i) {
      SceneObject* child = layer->GetChild(i);
      Dialog* dialog = child->GetComponent<Dialog>();
      if (dialog && dialog->IsAlive() && child->activeInHierarchy()) return dialog;
    }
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

// A click at the middle of the object, as the mouse gives it.
void Click(DesktopHost& host, SceneObject& object) {
  Vec2 corners[4];
  object.GetWorldCorners(corners);
  const Vec2 at = Canvas::WorldToScreen(host.runtime(), (corners[0] + corners[2]) / 2);
  EventSystem& events = *EventSystem::For(host.runtime());
  events.PointerMove(PointerEventData::kMouse, at);
  events.PointerDown(PointerEventData::kMouse, at);
  events.PointerUp(PointerEventData::kMouse, at);
}

// From the statistics dialog back to the menus, as the player goes: the dialog's button, a chest,
// the prize's "Okay", the quests put away. False when the menus do not come back.
bool BackToTheMenus(DesktopHost& host, ShellWindow& shell) {
  Click(host, *shell.match()->match().statsDialog()->buttonText->gameObject().parent());
  bool picked = false;
  for (int step = 0; step < 60 && shell.inMatch(); ++step) {
    host.RunFrames(10);
    if (QuestsDialog* quests = QuestsDialog::Find();
        quests && quests->gameObject().activeInHierarchy()) {
      quests->Close();
    } else if (Dialog* open = OpenDialog()) {
      auto* selector = open->gameObject().GetComponentInChildren<GameRewardSelector>();
      if (selector && !selector->chests.empty() && !std::exchange(picked, true))
        Click(host, selector->chests.front()->gameObject());
      else if (open->button1 && open->button1->gameObject().activeInHierarchy()) Click(host, open->button1->gameObject());
      else open->Close();
    }
  }
  host.RunFrames(60);
  return !shell.inMatch();
}

std::unique_ptr<DesktopHost> Host() {
  DesktopOptions options;
  // The display's window when there is a display; else SDL's offscreen one, run by the same
  // window loop.
  const char* display = std::getenv("DISPLAY");
  options.offscreen = !display || !*display;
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
    std::printf("video driver: %s\n", SDL_GetCurrentVideoDriver());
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
    for (int frame = 0; frame < 20; ++frame) host->RunFrame(0.5);  // the dialog's entrance
    PrintResident("at the match's end");
    if (!BackToTheMenus(*host, shell)) return std::fprintf(stderr, "the menus did not come back\n"), 1;
    PrintResident("back on the menu");
  }
  std::filesystem::remove_all(saves);
  return 0;
}
