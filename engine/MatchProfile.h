#pragma once

#include <string>
#include <vector>

#include "engine/MatchContext.h"

namespace korvath {

// The profile of this device's player as a match and the card tables read it: who plays, with
// which cards and rival, how new a player they are (which sets the turn times and the first
// draft), and the speed they play at. The menu controller implements it from its profile and
// installs itself in the match context when the scene makes it.
class MatchProfile {
 public:
  static constexpr InContext<&MatchContext::profile> instance{};

  virtual std::string userID() const = 0;
  virtual std::string displayName() const = 0;
  virtual const std::vector<std::string>& unlockedCards() const = 0;
  virtual int science() const = 0;
  // The selected rival (the table's first while none is), and the cards pinned for a rival,
  // empty slots filled.
  virtual std::string rivalID() = 0;
  virtual std::vector<std::string> pinnedCardsForSelectedRival() = 0;
  virtual std::vector<std::string> pinnedCardsForRival(const std::string& rivalID) = 0;
  virtual int rivalXP(const std::string& rivalID) const = 0;

  // How new a player this is, the turn times that gives a match against a player of a level,
  // and the fixed first draft of a new player's match.
  virtual int experienceLevel() const = 0;
  virtual int GetTimePerTurn(int remotePlayerUserExperienceLevel) const = 0;
  virtual int GetTimePerCombatTurn(int remotePlayerUserExperienceLevel) const = 0;
  virtual void SetupFirstDraft() const = 0;

  // Fast mode, remembered for the next match.
  virtual bool fastMode() const = 0;
  virtual void SetFastMode(bool fast) = 0;

 protected:
  ~MatchProfile() = default;
};

}  // namespace korvath
