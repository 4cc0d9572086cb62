#include "app/DesktopCommands.h"

#include <cstdlib>
#include <memory>

#include "app/BackendConnection.h"
#include "app/HeadlessMatch.h"
#include "app/TitleScreen.h"
#include "app/WindowMatch.h"
#include "scene/TutorialMatch.h"
#include "platform/desktop/DesktopHost.h"

namespace korvath {

namespace {

// Ends the run once the tutorial and its reward step are over (the menu takes this over later).
class QuitAfterTutorial : public Component {
 public:
  const TutorialMatch* match = nullptr;
  void Update() override {
    if (match && match->ended()) runtime().Quit();
  }
};

}  // namespace

int DesktopCommands::Run(const DesktopRequest& request, const Settings& settings) {
  DesktopOptions options;
  options.dataDir = settings.dataDir;
  options.developerMode = settings.developerMode;
  if (const char* fonts = std::getenv("KORVATH_FONT_DIR")) options.fontDir = fonts;
  options.offscreen = request.screenshot;
  options.sound = !request.screenshot;
  std::string error;
  std::optional<MatchTables> tables;
  if ((request.kind || !request.tutorialID.empty()) && !(tables = MatchTables::Read(settings.dataDir, error)))
    return CommandError(error + settings.DataDirNote());
  std::unique_ptr<DesktopHost> host = DesktopHost::Create(options, error);
  if (!host) return CommandError(error);
  std::unique_ptr<WindowMatch> match;
  std::unique_ptr<TutorialMatch> tutorial;
  if (!request.tutorialID.empty()) {
    TutorialMatch::Options tutorialOptions;
    tutorialOptions.tutorialID = request.tutorialID;
    tutorialOptions.cardsTable = tables->cards;
    tutorialOptions.rivalsTable = tables->rivals;
    tutorialOptions.botNamesTable = tables->botNames;
    tutorialOptions.makeSound = [&host](const std::string& key) { return host->AddSound(key); };
    tutorialOptions.makeMusic = [&host](const std::string& key) { return host->AddSound(key, true); };
    tutorial = std::make_unique<TutorialMatch>(host->runtime(), host->sprites(), std::move(tutorialOptions));
    host->runtime().CreateObject("Tutorial")->AddComponent<QuitAfterTutorial>()->match = tutorial.get();
  } else if (tables) {
    match = std::make_unique<WindowMatch>(*host, *tables, *request.kind, request.seed, request.seats,
                                          request.campaignLevelID);
  } else {
    TitleScreen::Build(host->runtime());
  }
  BackendConnection backend(host->runtime(), settings.serverAddress);
  if (tutorial) tutorial->Start();
  if (!request.screenshot) {
    host->Run();
    return 0;
  }
  host->RunFrames(request.frames);
  if (!host->SaveScreenshot(request.out, error)) return CommandError(error);
  return 0;
}

}  // namespace korvath
