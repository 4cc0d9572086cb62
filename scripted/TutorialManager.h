#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/MatchContext.h"
#include "engine/MatchTutorial.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "scripted/Tutorial.h"

namespace korvath {

class FocusArrow;
class TutorialLocation;
class TutorialScreen;

// Runs at most one tutorial at a time: matches the triggers that the engine, the players, the
// abilities, the rules sheet and the shell announce against the head of the running script,
// shows the matching step in a TutorialScreen, tells the input road when moves are swallowed
// (HandleInput) and answers the engine's flag questions (FlagSet).
class TutorialManager : public Component, public MatchTutorial {
 public:
  static constexpr InContext<&MatchContext::tutorialManager> instance{};
  static constexpr int REWARD_COINS = 50;  // paid once per account for each tutorial

  // The arrows on screen by target identity, shared by every box: an arrow may outlive its box.
  using FocusArrows = std::vector<std::pair<TutorialFocusTargetPtr, Ref<FocusArrow>>>;

  TutorialManager();
  ~TutorialManager() override;

  /* SCENE */
  std::string tutorialScreenTemplate;  // the box, carrying a TutorialScreen
  std::vector<Ref<TutorialLocation>> locations;  // the anchors of the match scene
  // The live tutorials in the order a player meets them: Basics, War, Economy.
  std::vector<std::unique_ptr<Tutorial>> orderedTutorials;
  Tutorial* FindTutorial(const std::string& id) const;  // none for an id of no live tutorial

  /* RUNNING */
  // The tutorial must outlive its run (the manager's live tutorials last as long as the scene).
  void SetCurrentTutorial(Tutorial* tutorial) { _currentTutorial = tutorial; }
  void ClearTutorial() { _currentTutorial = nullptr; }
  Tutorial* GetCurrentTutorial() const { return _currentTutorial; }
  bool inTutorial() const override { return _currentTutorial != nullptr; }
  bool inTutorialForFirstTime() const;
  bool FlagSet(TutorialFlag flag) const override { return _currentTutorial && _currentTutorial->FlagSet(flag); }
  // A fresh run of the current tutorial: a new script and the constructor's flags.
  void StartCurrentTutorial();
  // Later triggers are ignored; the box on screen goes.
  void StopTutorial();

  bool stopping = false;
  bool hasPendingReward = false;  // a finished tutorial was left and its reward is due
  // The server's ticket for the tutorial being played ("" for none): its completion is booked
  // from the match's record on that ticket.
  std::string ticketID;

  /* TRIGGERS AND STEPS */
  void TriggerTutorial(TutorialTrigger trigger) override;
  // Takes the step out of the script and shows it.
  void TriggerTutorialStep(const TutorialStepPtr& step);
  void OnRemoveScreen(const TutorialStepPtr& triggerNext);
  bool HandleInput() const override;
  TutorialScreen* currentScreen() const { return _currentScreen.Get(); }

  /* REWARD */
  // The metagame's tutorial step at the end of a tutorial match: with a pending reward, pays the
  // coins behind "Saving..." and shows them; calls back whether coins were shown, and always.
  void PayPendingReward(std::function<void(bool paid)> onDone);

  /* THE MATCH */
  void LeaveMatch(GameEngine& engine) override;
  void DropRemainingSteps() override { _currentTutorial->tutorialData.clear(); }

  FocusArrows _focusArrows;
  // Told of every step shown, with the value of its "Tutorial" metric (the headless driver's log).
  std::function<void(const TutorialStep& step, int metric)> onStepShown;

 private:
  friend class TutorialScreen;
  Ref<TutorialScreen> _currentScreen;
  Tutorial* _currentTutorial = nullptr;
};

}  // namespace korvath
