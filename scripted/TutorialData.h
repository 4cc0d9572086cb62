#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/RemoteCallData.h"
#include "scripted/TutorialTrigger.h"

namespace korvath {

class TutorialStep;

// One entry of a tutorial script: a step, or a group of steps shown in any order.
class TutorialData {
 public:
  virtual ~TutorialData() = default;

  // Shown as soon as this entry is finished: a step's box removed, or a group used up.
  std::shared_ptr<TutorialStep> triggerWhenComplete;
};

// A piece of the board that a box highlights, with a pulsing ring or an arrow. Compared by
// identity: a later step names an earlier arrow by its target.
struct TutorialFocusTarget {
  TutorialFocusTargetEnum targetEnum = TutorialFocusTargetEnum::VP;
  int playerLocation = 0;  // 0: the local side, 1: the opponent's
  Direction draftDirection = Direction::NONE;  // a card of that side's draw pool
  int districtPos = -1;                         // else a card of that side's district
  int childPos = 0;                             // a sub-widget of the card or side
  bool arrowNotRing = false;
  bool noAutoDestroy = false;  // the arrow outlives the step's box
};

using TutorialFocusTargetPtr = std::shared_ptr<TutorialFocusTarget>;

// One text box of a script: when it shows, what it highlights, deals and holds.
class TutorialStep : public TutorialData {
 public:
  std::string title;
  std::string content;          // hooks may rewrite it before it is shown
  std::string originalContent;  // the text as scripted
  TutorialTrigger trigger = TutorialTrigger::TAP;
  TutorialTrigger doneTrigger = TutorialTrigger::TAP;
  TutorialLocationEnum location = TutorialLocationEnum::DISTRICT_1_RIGHT;
  std::vector<TutorialFocusTargetPtr> focusTargets;
  std::vector<std::string> draftCards;  // queued to be dealt next, in order
  bool suspendInput = false;
  bool pauseAnimation = false;
  std::string showTemplate;  // a picture's template shown beside the box; "" for none
  TutorialLocationEnum templateLocation = TutorialLocationEnum::DISTRICT_2_RIGHT;
  bool doNotRemove = false;  // in a group: may be shown again
  std::string aiCardChoice;  // "" for none
  std::string aiCardSecondChoice;
  std::string runtimeStepSetupKey;      // hook run before the box is filled
  std::string runtimeStepPostSetupKey;  // hook run once the box is up
  std::vector<TutorialFocusTargetPtr> removeFocusTargets;  // earlier arrows to take away
  bool hideOtherFocusArrows = false;

  // A ring target, or with AddFocusArrow an arrow target.
  void AddFocusTarget(TutorialFocusTargetEnum targetEnum, int playerLocation, Direction draftDirection = Direction::NONE,
                      int districtPos = -1, int childPos = 0);
  void AddFocusArrow(TutorialFocusTargetEnum targetEnum, int playerLocation, Direction draftDirection = Direction::NONE,
                     int districtPos = -1, int childPos = 0);
  TutorialFocusTargetPtr GetLastFocusTarget() const;  // none when there is none
};

using TutorialStepPtr = std::shared_ptr<TutorialStep>;

// Steps that may be shown in any order, each by its own trigger.
class TutorialGroup : public TutorialData {
 public:
  std::vector<TutorialStepPtr> steps;
};

}  // namespace korvath
