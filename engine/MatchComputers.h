#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"

namespace korvath {

class Player;
class Rival;

// The computer player beside one Player of a match, on the same scene object, as the match sees
// it: a side that carries one is a computer player. The engine asks it for its draft picks and
// its sacrifices, which travel the input road as ordinary swipes. opponents/AIPlayer derives
// from it.
class ComputerPlayer : public Component {
 public:
  // Asks for a pick; returns at once. With randomDelay the pick waits a human-like 1 to 19 s.
  virtual void SelectGoodCard(bool doSelect, bool randomDelay) = 0;
  // At the start of war; randomDelay in the disguised computer game.
  virtual void StartSacrificeCalculations(bool randomDelay) = 0;
  // The user id it plays under: its weights' own.
  virtual const std::string& userID() const = 0;
};

// What a match asks of the computer players' layer: a computer player for a side
// (Player::AddAI), and the made-up collection and pinned cards of a computer rival on this
// device. The opponents' manager implements it and installs itself in the match context when
// the scene makes it.
class MatchComputers {
 public:
  static constexpr InContext<&MatchContext::computers> instance{};

  // Attaches one when the side has none; sets its difficulty and its weights (aiType, or the
  // balanced set when none).
  virtual void AddComputerPlayer(Player& side, float difficulty, const std::optional<std::string>& aiType) = 0;
  // As many cards as the profile has unlocked, drawn with the cosmetic generator.
  virtual std::vector<std::string> GetRandomUnlockedCards() const = 0;
  // At most numCards ids, the i-th for slot i; never past the rival's slots.
  virtual std::vector<std::string> GetRandomPinnedCards(const Rival& rival, int numCards) const = 0;

 protected:
  ~MatchComputers() = default;
};

}  // namespace korvath
