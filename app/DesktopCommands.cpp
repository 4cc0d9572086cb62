/*
 * Turns a checked desktop request into a live window or a saved PNG. The tables are read first and
 * the host is created next; if either fails, the command ends before a screen is built. The
 * screens are built on the host, so they are destroyed before it. A window then runs until it
 * closes, while a screenshot runs a set number of frames offscreen and is saved.
 */
#include "app/DesktopCommands.h"

#include <cstdlib>
#include <memory>

#include "app/HeadlessMatch.h"
#include "app/ShellWindow.h"
#include "app/WindowMatch.h"
#include "opponents/GameStatus.h"
#include "opponents/RoomMatchmaker.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/network/HttpBackendService.h"
#include "platform/network/WebSocketRoomClient.h"
#include "scene/StatusScene.h"

namespace korvath {
namespace {

// The operators' screen until the window closes; the services outlive its scene.
int RunStatusScreen(DesktopHost& host, const DesktopRequest& request, const Settings& settings) {
  WebSocketRoomClient rooms(host.runtime(), *ServerAddress::Parse(settings.serverAddress));
  std::unique_ptr<HttpBackendService> backend;
  // Without an operator name no backend is made, and the scene is built with a null pointer in its
  // place.
  if (!request.operatorName.empty()) backend = std::make_unique<HttpBackendService>(settings.serverAddress);
  GameStatus* status = StatusScene::Build(host.runtime(), &rooms, backend.get());
  status->operatorUserName = request.operatorName;
  status->operatorPassword = request.operatorPassword;
  status->alertClip = host.AddSound("statusAlert");
  host.Run();
  host.runtime().Destroy(&status->gameObject());
  host.runtime().Tick(0);  // the screen goes before its services
  return 0;
}

}  // namespace

int DesktopCommands::Run(const DesktopRequest& request, const Settings& settings) {
  DesktopOptions options;
  options.dataDir = settings.dataDir;
  options.developerMode = settings.developerMode;
  if (const char* fonts = std::getenv("KORVATH_FONT_DIR")) options.fontDir = fonts;
  options.offscreen = request.screenshot;
  options.sound = !request.screenshot;
  options.bundleCacheDir = settings.saveDir / "bundles";
  std::string error;
  std::optional<MatchTables> tables = MatchTables::Read(settings.dataDir, error);
  if (!tables) return CommandError(error + settings.DataDirNote());
  std::unique_ptr<DesktopHost> host = DesktopHost::Create(options, error);
  if (!host) return CommandError(error);
  // This is a static member, so it is set once here, before either the status screen or the shell
  // is built.
  RoomMatchmaker::roomNameKey = settings.roomNameKey;
  // The status screen returns from here, so no match or shell is ever created beside it.
  if (request.status) return RunStatusScreen(*host, request, settings);
  // A screenshot of a watched match or a campaign level shows the match alone; everything else opens the menus.
  std::unique_ptr<WindowMatch> watched;
  // Exactly one of these two is filled. Both are declared after the host, so they are destroyed
  // before it on every return.
  std::unique_ptr<ShellWindow> shell;
  // Without a screenshot, the watch flag and the level id are not looked at and the shell opens.
  // With both given, watch decides the match kind and the level id is still passed on.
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
