#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/BackendConnection.h"
#include "app/HeadlessMatch.h"
#include "app/RunAnalytics.h"
#include "platform/network/ServerAddress.h"
#include "shell/MainMenuManager.h"

namespace korvath {

class DesktopHost;
class TutorialMatch;
class WindowMatch;

// The game in the desktop window: the menus, and each match the menus start, each in a fresh
// scene on the host's runtime (every match starts from a clean context and gives its memory
// back). Between two frames it swaps the menus for a match and, after the statistics dialog, the
// match for the menus again, which offer a rematch. The backend service and the online or
// offline choice outlive the scenes. Without a server, or with one that cannot be reached, the
// game plays offline and says so once.
class ShellWindow {
 public:
  // road: a match to open at once (the command line's shortcuts); None: the main menu.
  // friendPassword: the Online road's friend room ("" for matchmaking).
  ShellWindow(DesktopHost& host, const MatchTables& tables, const std::string& serverAddress,
              MatchRoad road = MatchRoad::None, const std::string& roadID = "", const std::string& analyticsKey = "",
              const std::string& friendPassword = "");
  ~ShellWindow();
  ShellWindow(const ShellWindow&) = delete;
  ShellWindow& operator=(const ShellWindow&) = delete;

  // The scene of the moment's menu controller (the match's during a match).
  MainMenuManager& menu() const { return *menu_; }
  WindowMatch* match() const { return match_.get(); }
  bool inMatch() const { return match_ != nullptr; }
  static constexpr const char* NO_SERVER = "Playing offline: no game server is set (--server ws://HOST:PORT).";
  static constexpr const char* NO_REACH = "Playing offline: the game server cannot be reached.";

 private:
  void BuildMenus();
  // The server's ticket of a rewarded match: its id and the seed the match is played from.
  struct Ticket {
    std::string id;
    int32_t seed = 0;
  };
  // Asks the server for the road's ticket, then builds the match on it (without one when offline
  // or when none is dealt).
  void DealAndBuild(MatchRoad road);
  void BuildMatch(MatchRoad road, const std::optional<Ticket>& ticket);
  void DealTutorial(const std::string& tutorialID);
  void BuildTutorial(const std::string& tutorialID, const std::optional<Ticket>& ticket);
  void ClearScene();
  void ShowOffline(const std::string& why);
  ShellRoads Roads();
  // The music and sound switches of the moment, carried from one scene into the next.
  struct Switches {
    bool music = true, effects = true;
  };
  static Switches CurrentSwitches();
  void KeepSwitches(const Switches& switches) const;

  DesktopHost& host_;
  MatchTables tables_;
  BackendConnection backend_;
  RunAnalytics analytics_;  // the run's analytics state, carried from scene to scene
  std::unique_ptr<WindowMatch> match_;
  std::unique_ptr<TutorialMatch> tutorial_;
  MainMenuManager* menu_ = nullptr;
  // The run's one profile, carried from scene to scene: what neither the save nor the account
  // download restores (the selected rival, the science offline) stays as the player left it.
  std::optional<User> profile_;
  bool sceneHoldsProfile_ = false;  // the scene of the moment books into the profile
  std::function<void()> pending_;  // the scene swap asked for, run between two frames
  bool offline_ = false;           // the player plays offline (chosen, or no server)
  bool probed_ = false;
  std::string offlineNotice_;      // why the game plays offline, shown once
  MatchRoad lastRoad_ = MatchRoad::None;
  std::string levelID_;  // the campaign level of the Campaign road (also for its rematch)
  std::optional<ServerAddress> server_;  // the rooms' server, the backend's
  std::string friendPassword_;           // the Online road's friend room; "" for matchmaking
  std::string secondRivalID_;            // pass and play's second rival, for its rematch
  std::string lastRecord_;               // the record of the last match played, for a replay
  // The pass of the pop-up chain the end of the last match asks of the next menus.
  std::optional<MainMenuManager::ShowDialogAfterAction> afterMatch_;
};

}  // namespace korvath
