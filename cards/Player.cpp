#include "cards/Player.h"

#include "engine/GameEngine.h"
#include "engine/NetworkPlayer.h"
#include "services/LogError.h"
#include "shell/MainMenuManager.h"

namespace korvath {

std::string Player::userID() const {
  if (GameEngine::instance && GameEngine::instance->GetPlayerLocation(this) == 0)
    return MainMenuManager::instance ? MainMenuManager::instance->user.userID : std::string();
  return NetworkPlayer::remotePlayerUserID;
}

int Player::netID() const {
  if (NetworkPlayer::userIDOfNetPlayer0.empty()) LogError::Log("Cannot determine player netID", true);
  return userID() == NetworkPlayer::userIDOfNetPlayer0 ? 0 : 1;
}

// The side's reset for a new match and its display come with the players' own code.
void Player::OnGameStarted() {}

void Player::RefreshUI() {}

}  // namespace korvath
