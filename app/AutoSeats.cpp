#include "app/AutoSeats.h"

#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/NetworkPlayer.h"

namespace korvath {

void AutoSeats::Update() {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return;
  for (Player* player : engine->orderedPlayers()) {
    if (engine->inputBlocked()) return;  // the last input is still being handled
    NetworkPlayer* network = player->GetNetworkPlayer();
    if (!network || !(network->isPlayingOffline() || network->isLocalPlayer())) continue;  // another device's seat
    if (engine->state == StateEnum::STATE_PLACING && player->pendingCardSelection == Direction::NONE)
      player->BuyRandomCard();
    else if (engine->state == StateEnum::STATE_COMBAT && !player->DoneWithCombat())
      player->SacrificeRandomCards();
  }
}

}  // namespace korvath
