#pragma once

#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"
#include "scripted/Tutorial.h"

namespace korvath {

// Runs at most one tutorial at a time.
class TutorialManager : public Component {
 public:
  static constexpr InContext<&MatchContext::tutorialManager> instance{};

  TutorialManager();
  ~TutorialManager() override;

  // The tutorial must outlive its run (the manager's live tutorials last as long as the scene).
  void SetCurrentTutorial(Tutorial* tutorial) { _currentTutorial = tutorial; }
  void ClearTutorial() { _currentTutorial = nullptr; }
  Tutorial* GetCurrentTutorial() const { return _currentTutorial; }
  bool inTutorial() const { return _currentTutorial != nullptr; }
  bool FlagSet(Tutorial::TutorialFlag flag) const { return _currentTutorial && _currentTutorial->FlagSet(flag); }
  // Later triggers are ignored until the next tutorial starts.
  void StopTutorial();

  bool stopping = false;
  bool hasPendingReward = false;  // a finished tutorial was left and its reward is due

 private:
  Tutorial* _currentTutorial = nullptr;
};

}  // namespace korvath
