#include "app/AutoSeats.h"

#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/NetworkPlayer.h"
#include "platform/network/NetworkView.h"

namespace korvath {

void AutoSeats::Update() {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return;
  for (Player* player : engine->orderedPlayers()) {
    if (engine->inputBlocked()) return;  // the last input is still being handled
    NetworkPlayer* seat = player->GetNetworkPlayer();
    if (NetworkView* view = seat ? seat->GetComponent<NetworkView>() : nullptr; view && !view->isMine()) continue;  // played elsewhere
    if (engine->state == StateEnum::STATE_PLACING && player->pendingCardSelection == Direction::NONE)
      player->BuyRandomCard();
    else if (engine->state == StateEnum::STATE_COMBAT && !player->DoneWithCombat())
      player->SacrificeRandomCards();
  }
}

}  // namespace korvath
