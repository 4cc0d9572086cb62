#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scripted/TutorialData.h"

namespace korvath {

// A tutorial script: an offline match against the computer steered by steps.
class Tutorial {
 public:
  // Rule switches the engine and the cards read during the tutorial.
  enum class TutorialFlag {
    AUDIO_BUTTONS = 0,
    NO_START_ROUND = 1,
    HIDE_ECONOMY = 2,
    HIDE_WAR = 3,
    HIDE_SKILLS = 4,
    END_AFTER_SCORING = 5,
    END_AFTER_CONQUESTS = 6,
    END_AFTER_REFILL_DISTRICT = 7,
    END_AFTER_RESTORATION = 8,
    SIX_CARDS_PER_DISTRICT = 9,
  };

  virtual ~Tutorial() = default;

  std::vector<std::shared_ptr<TutorialData>> tutorialData;  // the entries not yet played, in order
  std::string id;  // key recorded in the user's completed tutorials
  std::map<TutorialFlag, bool> flags;

  bool FlagSet(TutorialFlag flag) const;  // false when the map has no entry
};

}  // namespace korvath
