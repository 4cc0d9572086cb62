/*
 * Registers itself as the match's MatchComputers while it exists, attaches and configures an
 * AIPlayer on a side, and passes loadout requests on to AIPlayer's static functions.
 */
#include "opponents/ComputerPlayers.h"

#include "cards/Player.h"
#include "opponents/AIPlayer.h"
#include "platform/runtime/SceneObject.h"

namespace korvath {

ComputerPlayers::ComputerPlayers() { MatchComputers::instance = this; }

ComputerPlayers::~ComputerPlayers() {
  // Clears the pointer only if it still refers to this object, so a later instance stays
  // registered.
  if (MatchComputers::instance == this) MatchComputers::instance = nullptr;
}

void ComputerPlayers::AddComputerPlayer(Player& side, float difficulty, const std::optional<std::string>& aiType) {
  // An AIPlayer already on the side is reused, so a second call only changes its difficulty and
  // weights.
  AIPlayer* ai = side.GetComponent<AIPlayer>();
  if (!ai) ai = side.gameObject().AddComponent<AIPlayer>();
  ai->difficulty = difficulty;
  ai->aiWeights.Setup(aiType.value_or(AIWeights::AI_BALANCED_USERID));
}

std::vector<std::string> ComputerPlayers::GetRandomUnlockedCards() const { return AIPlayer::GetRandomUnlockedCards(); }

std::vector<std::string> ComputerPlayers::GetRandomPinnedCards(const Rival& rival, int numCards) const {
  return AIPlayer::GetRandomPinnedCards(rival, numCards);
}

}  // namespace korvath
