#include "app/DesktopCommands.h"

#include <cstdlib>
#include <memory>

#include "app/HeadlessMatch.h"
#include "app/ShellWindow.h"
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
  std::optional<MatchTables> tables = MatchTables::Read(settings.dataDir, error);
  if (!tables) return CommandError(error + settings.DataDirNote());
  std::unique_ptr<DesktopHost> host = DesktopHost::Create(options, error);
  if (!host) return CommandError(error);
  PhotonNetworkManager::roomNameKey = settings.roomNameKey;
  // A screenshot of a watched match or a campaign level shows the match alone; everything else opens the menus.
  std::unique_ptr<WindowMatch> watched;
  std::unique_ptr<ShellWindow> shell;
  if (request.screenshot && (request.watch || !request.campaignLevelID.empty()))
    watched = std::make_unique<WindowMatch>(*host, *tables, request.watch ? LocalMatchKind::Watch : LocalMatchKind::VsComputer,
                                            request.seed, SeatKinds{SeatKind::Random, SeatKind::Random}, nullptr,
                                            request.campaignLevelID);
  else
    shell = std::make_unique<ShellWindow>(*host, *tables, request.screenshot ? "" : settings.serverAddress,
                                          request.road, request.roadID, settings.analyticsKey, request.friendPassword);
  if (!request.screenshot) {
    host->Run();
    return 0;
  }
  host->RunFrames(request.frames);
  if (!host->SaveScreenshot(request.out, error)) return CommandError(error);
  return 0;
}

}  // namespace korvath
