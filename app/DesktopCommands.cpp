#include "app/DesktopCommands.h"

#include <cstdlib>
#include <memory>

#include "app/BackendConnection.h"
#include "app/HeadlessMatch.h"
#include "app/TitleScreen.h"
#include "app/WindowMatch.h"
#include "opponents/PhotonNetworkManager.h"
#include "platform/desktop/DesktopHost.h"

namespace korvath {

int DesktopCommands::Run(const DesktopRequest& request, const Settings& settings) {
  DesktopOptions options;
  options.dataDir = settings.dataDir;
  options.developerMode = settings.developerMode;
  if (const char* fonts = std::getenv("KORVATH_FONT_DIR")) options.fontDir = fonts;
  options.offscreen = request.screenshot;
  options.sound = !request.screenshot;
  std::string error;
  std::optional<MatchTables> tables;
  if (request.kind && !(tables = MatchTables::Read(settings.dataDir, error)))
    return CommandError(error + settings.DataDirNote());
  std::unique_ptr<DesktopHost> host = DesktopHost::Create(options, error);
  if (!host) return CommandError(error);
  std::unique_ptr<WindowMatch> match;
  PhotonNetworkManager::roomNameKey = settings.roomNameKey;
  if (tables)
    match = std::make_unique<WindowMatch>(*host, *tables, *request.kind, request.seed, request.seats, request.server,
                                          request.friendPassword);
  else
    TitleScreen::Build(host->runtime());
  BackendConnection backend(host->runtime(), settings.serverAddress);
  if (!request.screenshot) {
    host->Run();
    return 0;
  }
  host->RunFrames(request.frames);
  if (!host->SaveScreenshot(request.out, error)) return CommandError(error);
  return 0;
}

}  // namespace korvath
