#include "engine/Round.h"

#include "engine/GameEngine.h"

namespace korvath {

void Round::Setup(RoundType type) {
  const GameEngine& engine = *GameEngine::instance;
  vpPerCul = engine.vpPerCul;
  vpPerMil = engine.vpPerMil;
  vpPerGold = 0;
  // The conquest tables follow the round number, not the final-round flag; a round past the
  // fourth pays nothing.
  if (engine.currentRound >= 0 && engine.currentRound <= 2) {
    vpPerConquest = {3, 2, 1};
    goldPerConquest = {1, 0, 0};
  } else if (engine.currentRound == 3) {
    vpPerConquest = {5, 3, 1};
    goldPerConquest = {1, 0, 0};
  } else {
    vpPerConquest.clear();
    goldPerConquest.clear();
  }
  if (type == RoundType::LAST_ROUND) {
    description = "Final Round!  Repurchase 8 cards from previous rounds.";
    shortDescription = "Final Round!";
    vpPerGold = engine.vpPerGold;
  } else {
    description.clear();
    shortDescription = "Normal Round";
  }
  cardTypeWithDiscount.clear();
}

int Round::Entry(const std::vector<int>& table, int chest) {
  return chest >= 0 && chest < static_cast<int>(table.size()) ? table[chest] : 0;
}

}  // namespace korvath
