#pragma once

#include "engine/MatchContext.h"

namespace korvath {

class NetworkPlayer;

// What a match asks of the shell that started it and tells it: whether the match screen shows,
// whether both devices are still in the room, and the moments the menus follow. The menu
// controller implements it and installs itself in the match context when the scene makes it;
// without it the match screen counts as hidden and the devices as connected.
class MatchShell {
 public:
  static constexpr InContext<&MatchContext::shell> instance{};
  static constexpr InContext<&MatchContext::reconnect> RECONNECT{};  // reconnection is enabled

  static bool MatchShown() {
    MatchShell* shell = instance;
    return shell && shell->gameCanvasVisible();
  }
  static bool Connected() {
    MatchShell* shell = instance;
    return !shell || shell->connected();
  }

  // The match layer is the one shown.
  virtual bool gameCanvasVisible() const = 0;

  // Neither device has dropped out of the room.
  virtual bool connected() const = 0;
  // What the network status dialog shows while a device is away.
  struct Reconnection {
    bool localPlayerDisconnected = false;
    bool remotePlayerDisconnected = false;
    int reconnectAttempts = 0;
    int reconnectSecondsLeft = 0;
  };
  virtual Reconnection reconnection() const = 0;

  virtual void OnGameStarted() = 0;
  virtual void OnPlayersReconnected() = 0;
  // On the master: whether the other device still runs the match.
  virtual void SetRemotePlayerInfo(bool runningGame) = 0;
  // A network player went (none: a player of the match has none).
  virtual void OnNetworkPlayerDestroyed(NetworkPlayer* networkPlayer) = 0;

 protected:
  ~MatchShell() = default;
};

}  // namespace korvath
