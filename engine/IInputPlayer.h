#pragma once

#include <string>

#include "engine/RemoteCallData.h"

namespace korvath {

class NetworkPlayer;

// What the input road and the match set-up need of a side: the tie to its network player, its
// name for the game id, and the calls through which inputs reach it. Player provides it.
class IInputPlayer {
 public:
  virtual ~IInputPlayer() = default;
  virtual NetworkPlayer* GetNetworkPlayer() const = 0;  // Player::networkPlayer; none before set-up
  virtual void SetNetworkPlayer(NetworkPlayer* networkPlayer) = 0;
  virtual std::string GetPlayerName() const = 0;
  virtual void HandleSwipeInput(Direction direction) = 0;
  virtual void HandleLeaveGame() = 0;
  virtual bool HasMovesToMake() const = 0;
};

}  // namespace korvath
