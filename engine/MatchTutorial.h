#pragma once

#include "engine/MatchContext.h"

namespace korvath {

class GameEngine;

// The named moments of a match at which a tutorial step may be shown (the engine's, the
// players', the abilities', the rules sheet's and the shell's), and the two marks TAP and
// AFTER_PREVIOUS that are never fired.
enum class TutorialTrigger {
  READY_TO_DRAFT = 0,
  AFTER_PREVIOUS = 1,
  TAP = 2,
  LEFT_CARD_DRAFTED = 3,
  BEFORE_PLACE_ABILITIES = 4,
  AFTER_SWAP = 5,
  ANY_CARD_DRAFTED = 6,
  RIGHT_CARD_DRAFTED = 7,
  CARD_DISABLED = 8,
  PRE_COMBAT = 9,
  PRE_SACRIFICE = 10,
  POST_SACRIFICE = 11,
  PRE_SCORING = 12,
  PRE_RUINATION = 13,
  PRE_RESTORATION = 14,
  PRE_REFILL_DISTRICT = 15,
  READY_TO_FINAL_DRAFT = 16,
  LEFT_DRAFT_CARD_TAPPED = 17,
  RIGHT_DRAFT_CARD_TAPPED = 18,
  TOP_DRAFT_CARD_TAPPED = 19,
  BOTTOM_DRAFT_CARD_TAPPED = 20,
  ANY_DRAFT_CARD_TAPPED = 21,
  PRE_FIRST_ROUND = 22,
  DAMAGE_ASSIGNED = 23,
  DAMAGE_SPLIT = 24,
  RULES_CLOSED = 25,
  METAGAME_TUTORIAL_STARTED = 26,
  USER_TUTORIAL_SET = 27,
  CHEST_OPENED = 28,
  CARD_UNLOCKED = 30,
  CARD_UNLOCKED_DIALOG_CLOSED = 31,
  COLLECTION_TAB_CLICKED = 32,
  PLAY_TAB_CLICKED = 33,
  DAMAGE_TO_ASSIGN = 34,
  POST_REFILL_DISTRICT = 35,
  IMMEDIATE = 36,
  PRE_CONQUESTS = 37,
  PRE_CONQUEST_ANIMATION = 38,
  POST_CONQUESTS = 39,
  POST_SCORING = 40,
  PRE_AI_ABILITY = 41,
  POST_DISCARD_DISTRICT = 42,
  POST_RESTORATION = 43,
};

// Rule switches the engine and the cards read during a tutorial.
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

// What a match tells the running tutorial and asks of it. The tutorial manager implements it and
// installs itself in the match context when the scene makes it; without it no tutorial runs.
class MatchTutorial {
 public:
  static constexpr InContext<&MatchContext::tutorial> instance{};

  // The hook of every trigger point.
  static void Fire(TutorialTrigger trigger) {
    if (MatchTutorial* tutorial = instance) tutorial->TriggerTutorial(trigger);
  }
  static bool Running() {
    MatchTutorial* tutorial = instance;
    return tutorial && tutorial->inTutorial();
  }
  static bool Flag(TutorialFlag flag) {
    MatchTutorial* tutorial = instance;
    return tutorial && tutorial->FlagSet(flag);
  }

  virtual void TriggerTutorial(TutorialTrigger trigger) = 0;
  virtual bool inTutorial() const = 0;
  virtual bool FlagSet(TutorialFlag flag) const = 0;
  // A box that waits for a tap is up: unforced moves are dropped.
  virtual bool HandleInput() const = 0;
  // The player leaves the running tutorial's match: a first completion is booked (and its reward
  // made due) before the match ends; otherwise it ends at once.
  virtual void LeaveMatch(GameEngine& engine) = 0;
  // The rest of the running tutorial's script is dropped (the cheat that completes it).
  virtual void DropRemainingSteps() = 0;

 protected:
  ~MatchTutorial() = default;
};

}  // namespace korvath
