/*
 * Reads seat kinds from text, gives computer players to the seats that want one, and on each
 * update makes random moves for the rest. AddComputerPlayers has to come before the set-up, while
 * location and seat number still agree. Update then passes over a seat holding an AIPlayer, so no
 * side is played twice.
 */
#include "app/AutoSeats.h"

#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/NetworkPlayer.h"
#include "opponents/AIPlayer.h"
#include "platform/network/NetworkView.h"

namespace korvath {

// The match is exact and case-sensitive: "Hard" gives nullopt.
std::optional<SeatKind> ParseSeatKind(const std::string& text) {
  if (text == "random") return SeatKind::Random;
  if (text == "normal") return SeatKind::Normal;
  if (text == "hard") return SeatKind::Hard;
  return std::nullopt;
}

void AutoSeats::AddComputerPlayers(GameEngine& engine, const SeatKinds& seats) {
  // Before the set-up a one-device match seats network player i at location i.
  for (int seat = 0; seat < 2; ++seat) {
    Player* player = engine.GetPlayerByLocation(seat);
    if (!player || seats[static_cast<size_t>(seat)] == SeatKind::Random) continue;
    player->AddAI(seats[static_cast<size_t>(seat)] == SeatKind::Hard ? AIPlayer::AI_HARD : AIPlayer::AI_NORMAL,
                  std::nullopt);
  }
}

void AutoSeats::Update() {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return;
  for (Player* player : engine->orderedPlayers()) {
    // Tested again for each player, because the move just sent may block input; the other side
    // then waits for a later update.
    if (engine->inputBlocked()) return;  // the last input is still being handled
    if (player->GetComponent<AIPlayer>()) continue;  // the computer player sends its own
    NetworkPlayer* seat = player->GetNetworkPlayer();
    if (NetworkView* view = seat ? seat->GetComponent<NetworkView>() : nullptr; view && !view->isMine()) continue;  // played elsewhere
    if (engine->state == StateEnum::STATE_PLACING && player->pendingCardSelection == Direction::NONE)
      player->BuyRandomCard();
    else if (engine->state == StateEnum::STATE_COMBAT && !player->DoneWithCombat())
      player->SacrificeRandomCards();
  }
}

}  // namespace korvath
