#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/MatchComputers.h"
#include "platform/runtime/Component.h"

namespace korvath {

// How a match gets its computer players: an AIPlayer attached to a side, and the loadouts that
// AIPlayer makes up for a computer rival. One per scene; it is the match's MatchComputers.
class ComputerPlayers : public Component, public MatchComputers {
 public:
  ComputerPlayers();
  ~ComputerPlayers() override;

  void AddComputerPlayer(Player& side, float difficulty, const std::optional<std::string>& aiType) override;
  std::vector<std::string> GetRandomUnlockedCards() const override;
  std::vector<std::string> GetRandomPinnedCards(const Rival& rival, int numCards) const override;
};

}  // namespace korvath
