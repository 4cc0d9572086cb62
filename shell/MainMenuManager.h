#pragma once

#include <string>

#include "engine/DateTime.h"
#include "engine/MatchContext.h"
#include "metagame/NewUserAdjustor.h"
#include "metagame/User.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Canvas;
class EmoticonManager;
class NetworkPlayer;
class PhotonNetworkManager;

// The menu controller: the kind of the current match, the profile and the connection state.
class MainMenuManager : public Component {
 public:
  static constexpr InContext<&MatchContext::mainMenuManager> instance{};

  MainMenuManager();
  ~MainMenuManager() override;

  User user;
  NewUserAdjustor newUserAdjustor{user};
  Ref<PhotonNetworkManager> photonNetworkManager;  // set on the scene
  Ref<EmoticonManager> emoticonManager;            // set on the scene
  Ref<Canvas> gameCanvas;                          // the match layer, set on the scene
  std::string spinnerTemplate = "Spinner";         // the wait spinner of the network status dialog

  // Kind of match.
  bool isOfflineGame = false;
  bool isLocalFriendGame = false;
  bool isFakeMPGame = false;
  bool fromReplay = false;
  // The rival the shell's match road chose for the second seat: the loadout's second rival in
  // pass and play, and the computer's named rival (as a campaign level's) otherwise; "" for none.
  std::string secondSeatRivalID;

  // Connection state. Offline, every backend operation takes its offline road.
  bool isOffline = false;
  void GoOffline();
  static bool CanGoOffline() { return true; }

  // Matchmaking and connection state.
  bool attemptingToPlay = false;     // a search or a one-device match is being set up
  bool reconnectInProgress = false;  // a rejoin is under way
  bool remoteDeviceRunningGame = false;
  std::string matchmakingStatus;  // the matchmaking dialog's text; "" while it is closed
  bool localPlayerDisconnected = false;
  bool remotePlayerDisconnected = false;
  int reconnectAttempts = 0;
  int reconnectSecondsLeft = 0;  // counted down by the reconnection wait
  static constexpr InContext<&MatchContext::reconnect> RECONNECT{};         // reconnection is enabled
  static constexpr int MAX_RECONNECT_ATTEMPTS = 10;
  static constexpr float SECONDS_TO_WAIT_FOR_OPPONENT = 30;

  DateTime startNewGameSearchTime{};

  // Every one-device road starts here: the room service goes into offline mode.
  void SetupForOfflineGame();
  // The disguised computer game: an offline match whose second seat is the computer.
  void FakeMP();
  // After seconds, a rejoin of the room the local player dropped out of.
  void ReconnectAfter(float seconds);
  // Redraws the shell; its matchmaking part is drawn from the room manager's state.
  void RefreshUI();
  void OnGameStarted();
  // A seat lost its network player (none: CheckConnectivity found one missing).
  void OnNetworkPlayerDestroyed(NetworkPlayer* networkPlayer);
  void OnPlayersReconnected();
  void SetRemotePlayerInfo(bool runningGame) { remoteDeviceRunningGame = runningGame; }

  bool isPerceivedNetworkedGame() const { return !isOfflineGame || isFakeMPGame; }
  // Offline, not disguised and not two people at one device: a match against the computer.
  bool isPerceivedVsAIGame() const { return isOfflineGame && !isFakeMPGame && !isLocalFriendGame; }
  bool aiOnlyGame() const;  // both seats are played by the computer
  bool connected() const { return !localPlayerDisconnected && !remotePlayerDisconnected; }
  // Matchmaking and disguised computer games run a turn timer.
  bool isTimedGame() const;
  // The match screen is shown.
  bool gameCanvasVisible() const;

  // The edition's store label.
  static std::string GetVendor() { return "Google"; }
  // The portal login with a portal user's id and game auth token; the token is never logged.
  void HandlePlavoraAuthentication(const std::string& userId, const std::string& authToken);
};

}  // namespace korvath
