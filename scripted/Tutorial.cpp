/*
 * Provides the building blocks from which a tutorial assembles its script. Begin resets the state
 * and calls the derived Setup, whose calls append steps either to the main list or to the group
 * currently open. Later calls refine the entry added last, so the order of calls decides which
 * step gets an arrow, a card or a chained successor.
 */
#include "scripted/Tutorial.h"

#include "engine/LogError.h"

namespace korvath {

/* STEPS */

void TutorialStep::AddFocusTarget(TutorialFocusTargetEnum targetEnum, int playerLocation, Direction draftDirection,
                                  int districtPos, int childPos) {
  auto target = std::make_shared<TutorialFocusTarget>();
  target->targetEnum = targetEnum;
  target->playerLocation = playerLocation;
  target->draftDirection = draftDirection;
  target->districtPos = districtPos;
  target->childPos = childPos;
  focusTargets.push_back(std::move(target));
}

void TutorialStep::AddFocusArrow(TutorialFocusTargetEnum targetEnum, int playerLocation, Direction draftDirection,
                                 int districtPos, int childPos) {
  AddFocusTarget(targetEnum, playerLocation, draftDirection, districtPos, childPos);
  // Relies on AddFocusTarget appending at the end, so the last target is the one just made.
  focusTargets.back()->arrowNotRing = true;
}

TutorialFocusTargetPtr TutorialStep::GetLastFocusTarget() const {
  return focusTargets.empty() ? nullptr : focusTargets.back();
}

/* THE SCRIPT */

void Tutorial::Begin() {
  // The first call saves the flags as construction left them and later calls restore them, so
  // flags changed during one run do not carry over into the next.
  if (!_constructorFlags) _constructorFlags = flags;
  flags = *_constructorFlags;
  tutorialData.clear();
  _settingUpGroup = nullptr;
  _settingUpLocation = TutorialLocationEnum::DISTRICT_1_RIGHT;
  Setup();
  // Drops a group that Setup left open. Its steps are kept, because the group was already stored
  // in tutorialData when it was started.
  _settingUpGroup = nullptr;
}

void Tutorial::RuntimeStepSetup(TutorialStep&, const std::string&, TutorialScreen&) {}

// A flag that was never entered counts as not set, the same as one stored as false.
bool Tutorial::FlagSet(TutorialFlag flag) const {
  auto it = flags.find(flag);
  return it != flags.end() && it->second;
}

std::string Tutorial::GetTapOrClickText(bool capitalize, bool ing) {
  std::string word = capitalize ? "Tap" : "tap";
  return ing ? word + "ping" : word;
}

/* BUILDER */

std::shared_ptr<TutorialData> Tutorial::LastEntry() const {
  // While a group is open, only its own steps count. An open group without steps is reported as an
  // error instead of falling back to the entry before it.
  if (_settingUpGroup && !_settingUpGroup->steps.empty()) return _settingUpGroup->steps.back();
  if (_settingUpGroup || tutorialData.empty()) LogError::Log("the tutorial script has no step to build on", true);
  return tutorialData.back();
}

TutorialData& Tutorial::GetLastData() const { return *LastEntry(); }

// Right after a group is closed the last entry is the group, not a step, so the cast yields null
// and the misuse is logged. Add a step before calling a helper that needs one.
TutorialStep& Tutorial::GetLastStep() const {
  auto step = std::dynamic_pointer_cast<TutorialStep>(LastEntry());
  if (!step) LogError::Log("the tutorial script's last entry is no step", true);
  return *step;
}

TutorialStep& Tutorial::AddTutorialStep(const std::string& title, const std::string& content, TutorialTrigger trigger,
                                        bool suspendInput, bool pauseAnimation) {
  auto step = std::make_shared<TutorialStep>();
  step->title = title;
  // Both start out equal; originalContent preserves the template with placeholders such as
  // {damage} when content is filled in.
  step->content = step->originalContent = content;
  step->trigger = trigger;
  step->location = _settingUpLocation;
  step->suspendInput = suspendInput;
  step->pauseAnimation = pauseAnimation;
  // The link is stored on the predecessor, which starts this step when it completes. It must be
  // made before the step is appended below, or the step would find itself as the previous entry.
  if (trigger == TutorialTrigger::AFTER_PREVIOUS) {
    // The entry built just before: the group itself right after FinishBuildingGroup.
    std::shared_ptr<TutorialData> previous =
        _settingUpGroup && !_settingUpGroup->steps.empty() ? _settingUpGroup->steps.back() : nullptr;
    if (!previous && !_settingUpGroup && !tutorialData.empty()) previous = tutorialData.back();
    if (!previous) LogError::Log("a chained tutorial step has nothing before it", true);
    previous->triggerWhenComplete = step;
  }
  if (_settingUpGroup)
    _settingUpGroup->steps.push_back(step);
  else
    tutorialData.push_back(step);
  return *step;
}

void Tutorial::AddDraftCardToLastStep(const std::string& cardID) { GetLastStep().draftCards.push_back(cardID); }

void Tutorial::AddDraftCardsToLastStep(const std::vector<std::string>& cardIDs) {
  for (const std::string& cardID : cardIDs) AddDraftCardToLastStep(cardID);
}

void Tutorial::StartBuildingGroup() {
  _settingUpGroup = std::make_shared<TutorialGroup>();
  // Stored at once, so the group keeps its place in the script while steps are still being added
  // to it. Groups do not nest: starting another one simply redirects later steps.
  tutorialData.push_back(_settingUpGroup);
}

void Tutorial::AddTapADifferentCardSteps(TutorialTrigger trigger) {
  // The first step follows the box just built. The second listens for the same tap as that box, so
  // tapping that card again still has an answer, and doNotRemove keeps both available.
  for (TutorialTrigger shownBy : {TutorialTrigger::AFTER_PREVIOUS, trigger}) {
    TutorialStep& step = AddTutorialStep("Cards", "Tap a different card now.", shownBy, false, false);
    step.doNotRemove = true;
    step.doneTrigger = TutorialTrigger::ANY_DRAFT_CARD_TAPPED;
  }
}

void Tutorial::ArrowAllDrawCards() {
  TutorialStep& step = GetLastStep();
  for (Direction direction : {Direction::LEFT, Direction::RIGHT, Direction::UP, Direction::DOWN})
    step.AddFocusArrow(TutorialFocusTargetEnum::CARD, 0, direction);
}

void Tutorial::ArrowAllDistrictCards() {
  TutorialStep& step = GetLastStep();
  // Arrows address the eight district slots by index, 0 to 7, so the pool direction is NONE.
  for (int slot = 0; slot < 8; ++slot) step.AddFocusArrow(TutorialFocusTargetEnum::CARD, 0, Direction::NONE, slot);
}

}  // namespace korvath
