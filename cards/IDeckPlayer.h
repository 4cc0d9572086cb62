#pragma once

#include <string>
#include <vector>

namespace korvath {

// What the draw deck reads of a side: the cards it owns and its pinned rival cards.
class IDeckPlayer {
 public:
  virtual ~IDeckPlayer() = default;
  virtual const std::vector<std::string>& GetUnlockedCards() const = 0;
  virtual const std::vector<std::string>& GetPinnedRivalCards() const = 0;
  // The pinned rival card due this turn, or "" for none.
  virtual std::string TurnHasRivalCard() = 0;
};

}  // namespace korvath
