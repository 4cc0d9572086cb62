/*
 * Drives the running tutorial: it matches game triggers against the head of the script, swaps the
 * text box on screen and settles completion and reward. TriggerTutorial first closes a box that
 * was waiting for the trigger, then hands a matching step to TriggerTutorialStep, which takes it
 * off the script before showing it. A removed box reports back through OnRemoveScreen, which may
 * start a chained step. These paths share _currentTutorial, _currentScreen and the stopping flag.
 * LeaveMatch books a first completion, and PayPendingReward later claims the coins for it.
 */
#include "scripted/TutorialManager.h"

#include <algorithm>
#include <array>

#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "presentation/PresentationSeams.h"
#include "scripted/TutorialBasicsMerged.h"
#include "scripted/TutorialEconomy.h"
#include "scripted/TutorialLocation.h"
#include "scripted/TutorialScreen.h"
#include "scripted/TutorialWar.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {

// Names must match exactly, including case. Others give no value, and the announcing seam then
// ignores them.
std::optional<TutorialTrigger> TutorialTriggerFromName(std::string_view name) {
  // The triggers that other parts of the game announce by name.
  static constexpr std::array<std::pair<std::string_view, TutorialTrigger>, 3> kNamed{{
      {"RULES_CLOSED", TutorialTrigger::RULES_CLOSED},
      {"COLLECTION_TAB_CLICKED", TutorialTrigger::COLLECTION_TAB_CLICKED},
      {"PLAY_TAB_CLICKED", TutorialTrigger::PLAY_TAB_CLICKED},
  }};
  for (const auto& [text, trigger] : kNamed)
    if (text == name) return trigger;
  return std::nullopt;
}

TutorialManager::TutorialManager() {
  instance = this;
  MatchTutorial::instance = this;
  // The order here is the order of the buttons in the tutorial menu.
  orderedTutorials.push_back(std::make_unique<TutorialBasicsMerged>());
  orderedTutorials.push_back(std::make_unique<TutorialWar>());
  orderedTutorials.push_back(std::make_unique<TutorialEconomy>());
  // Goes through instance instead of capturing this, so the callback never holds a pointer to a
  // destroyed manager.
  PresentationSeams::tutorialTrigger = [](const std::string& name) {
    std::optional<TutorialTrigger> trigger = TutorialTriggerFromName(name);
    if (trigger && instance) instance->TriggerTutorial(*trigger);
  };
}

TutorialManager::~TutorialManager() {
  // A newer manager may already have registered itself, and its registrations must survive the end
  // of the old one.
  if (instance == this) {
    instance = nullptr;
    PresentationSeams::tutorialTrigger = nullptr;
  }
  if (MatchTutorial::instance == this) MatchTutorial::instance = nullptr;
}

// The manager keeps ownership of the result; an unknown id gives null.
Tutorial* TutorialManager::FindTutorial(const std::string& id) const {
  for (const auto& tutorial : orderedTutorials)
    if (tutorial->id == id) return tutorial.get();
  return nullptr;
}

bool TutorialManager::inTutorialForFirstTime() const {
  MainMenuManager* menu = MainMenuManager::instance;
  return _currentTutorial && menu && !menu->user.CompletedTutorial(_currentTutorial->id);
}

void TutorialManager::StartCurrentTutorial() {
  // Cleared before Begin, because TriggerTutorial drops everything while stopping is set.
  stopping = false;
  hasPendingReward = false;
  if (_currentTutorial) _currentTutorial->Begin();
}

void TutorialManager::StopTutorial() {
  // Set before the box goes away, so that a trigger raised during its removal is ignored.
  stopping = true;
  if (TutorialScreen* screen = _currentScreen.Get()) screen->RemoveScreen();
}

/* TRIGGERS AND STEPS */

void TutorialManager::TriggerTutorial(TutorialTrigger trigger) {
  if (!_currentTutorial || stopping) return;
  // One trigger can both close the box that waited for it and show the next step below.
  if (TutorialScreen* screen = _currentScreen.Get(); screen && screen->step && screen->step->doneTrigger == trigger)
    screen->RemoveScreen();
  // Read after the removal, which may have shown a chained step (or stopped the tutorial).
  if (_currentTutorial && !stopping && !_currentTutorial->tutorialData.empty()) {
    // This copy keeps the entry alive while TriggerTutorialStep erases it from the script.
    std::shared_ptr<TutorialData> head = _currentTutorial->tutorialData.front();
    if (auto step = std::dynamic_pointer_cast<TutorialStep>(head)) {
      if (step->trigger == trigger) TriggerTutorialStep(step);
    } else if (auto group = std::dynamic_pointer_cast<TutorialGroup>(head)) {
      // Iterates over a copy because showing a step may erase it from the group. At most one step
      // is shown per trigger, the first that matches.
      for (const TutorialStepPtr& candidate : std::vector<TutorialStepPtr>(group->steps))
        if (candidate->trigger == trigger) {
          TriggerTutorialStep(candidate);
          break;
        }
    }
  }
  // Gives a head entry waiting for IMMEDIATE its chance after every other trigger. The condition
  // ends the recursion after that one extra pass.
  if (trigger != TutorialTrigger::IMMEDIATE) TriggerTutorial(TutorialTrigger::IMMEDIATE);
}

void TutorialManager::TriggerTutorialStep(const TutorialStepPtr& step) {
  if (!_currentTutorial || !step) return;
  // A box whose chained step is still to come cannot make room: the new step stays in the
  // script (so a later trigger can still show it) and the box on screen stays.
  if (TutorialScreen* screen = _currentScreen.Get(); screen && screen->step && screen->step->triggerWhenComplete) {
    LogError::Log("Cannot show new screen with currently active screen that has a next screen attached " +
                      screen->step->originalContent,
                  false);
    return;
  }
  auto& data = _currentTutorial->tutorialData;
  auto top = std::find(data.begin(), data.end(), step);
  if (top != data.end()) {
    data.erase(top);
  } else if (auto group = data.empty() ? nullptr : std::dynamic_pointer_cast<TutorialGroup>(data.front())) {
    auto& steps = group->steps;
    if (!step->doNotRemove) steps.erase(std::remove(steps.begin(), steps.end(), step), steps.end());
    // Also true for an emptied group. With a one-time step A and a repeatable step B, showing B
    // keeps the group, while showing A leaves only B and so uses the group up.
    if (std::all_of(steps.begin(), steps.end(), [](const TutorialStepPtr& s) { return s->doNotRemove; })) {
      data.erase(data.begin());
      // The group's follow-up is handed to the step shown last, so it appears when that step's box
      // is removed.
      if (group->triggerWhenComplete) step->triggerWhenComplete = group->triggerWhenComplete;
    }
  }
  // The check at the top has ruled out a chained step on this box, so its removal has no follow-up
  // to show.
  if (TutorialScreen* screen = _currentScreen.Get()) screen->RemoveScreen();

  SceneObject* parent = nullptr;
  for (const Ref<TutorialLocation>& anchor : locations)
    if (anchor) {
      parent = anchor->gameObject().parent();
      break;
    }
  SceneObject* box = runtime().Instantiate(tutorialScreenTemplate, parent);
  TutorialScreen* screen = box ? box->GetComponent<TutorialScreen>() : nullptr;
  if (!screen) {
    LogError::Log("the tutorial box template " + tutorialScreenTemplate + " has no TutorialScreen", false);
    return;
  }
  // The box and its step are registered before Show, because hooks run there may stop the tutorial
  // and must be able to find the box.
  _currentScreen = screen;
  screen->step = step;
  Tutorial* running = _currentTutorial;
  // Counted before Show, whose hooks may end the tutorial. A group counts as one entry, however
  // many steps it holds.
  const int left = static_cast<int>(running->tutorialData.size());
  // Kept with the match's inputs, so that a replay under the script shows it in its place.
  if (GameEngine* engine = GameEngine::instance) engine->replayLog.tutorialSteps.push_back(engine->replayLog.Count());
  screen->Show();
  // Show's hooks may have left the match, which stops the tutorial and takes the box away.
  if (!_currentTutorial) return;
  const int metric = left + running->stepNumberOffsetForMetrics;
  if (MetricsManager::instance) MetricsManager::instance->LogUserMetric("Tutorial", metric, running->id, step->title);
  if (onStepShown) onStepShown(*step, metric);
}

void TutorialManager::OnRemoveScreen(const TutorialStepPtr& triggerNext) {
  // Cleared before chaining; otherwise TriggerTutorialStep would still find the old box with its
  // follow-up attached and refuse to show the new one.
  _currentScreen = nullptr;
  if (triggerNext) TriggerTutorialStep(triggerNext);
}

// True only while the box on screen waits for a tap; boxes waiting for a game event leave input
// alone.
bool TutorialManager::HandleInput() const {
  TutorialScreen* screen = _currentScreen.Get();
  return screen && screen->step && screen->step->doneTrigger == TutorialTrigger::TAP;
}

/* THE MATCH */

void TutorialManager::LeaveMatch(GameEngine& engine) {
  // A tutorial must be running here. The reference is taken first because the id and the remaining
  // script are still needed after the stop.
  Tutorial& tutorial = *_currentTutorial;
  StopTutorial();
  AnimationManager::RemoveAllPendingActions();
  MainMenuManager* menu = MainMenuManager::instance;
  // An empty script means the last step was reached. Leaving early or repeating a completed
  // tutorial ends the match without booking anything.
  bool firstCompletion = tutorial.tutorialData.empty() && menu && !menu->user.CompletedTutorial(tutorial.id);
  if (!firstCompletion) {
    engine.EndGame();
    return;
  }
  hasPendingReward = true;
  Ref<Dialog> saving = DialogManager::instance ? DialogManager::instance->ShowSavingDialog(false, false) : nullptr;
  // The answer may arrive after the manager or the engine is gone, so the callback looks both up
  // again instead of capturing them.
  auto booked = [saving](bool success) {
    if (saving) saving->Close();
    // Nothing is paid for a completion that was not booked; the match ends either way.
    if (!success && instance) instance->hasPendingReward = false;
    if (success) Fire(TutorialTrigger::USER_TUTORIAL_SET);
    if (GameEngine::instance) GameEngine::instance->EndGame();
  };
  if (BackendClient::instance)
    BackendClient::instance->SetTutorialCompleted(tutorial.id, booked);
  else
    booked(false);
}

/* REWARD */

void TutorialManager::PayPendingReward(std::function<void(bool paid)> onDone) {
  Tutorial* tutorial = _currentTutorial;
  // Nothing is claimed unless LeaveMatch left a reward due; the caller still gets its answer, with
  // false.
  if (!hasPendingReward || !tutorial) {
    if (onDone) onDone(false);
    return;
  }
  DialogManager* dialogs = DialogManager::instance;
  Ref<Dialog> saving = dialogs ? dialogs->ShowSavingDialog(false, false) : nullptr;
  Ref<TutorialManager> self(this);
  auto booked = [self, saving, onDone](bool success, int granted) {
    if (saving) saving->Close();
    // A successful answer that grants 0 coins is treated like a failure, so hasPendingReward stays
    // set.
    if (!success || granted <= 0) {
      // Not booked: nothing is shown, and the reward stays due for a later try.
      Log::Debug("tutorial reward not booked");
      if (onDone) onDone(false);
      return;
    }
    // Cleared before the message appears, so a second call while it is open does not claim again.
    if (self) self->hasPendingReward = false;
    DialogManager* shown = DialogManager::instance;
    if (!shown) {
      if (onDone) onDone(true);
      return;
    }
    // The caller is told only once the message has been answered, so whatever follows waits for
    // the player.
    shown->Show("You earned " + std::to_string(granted) + " coins!", std::nullopt, "Okay", std::nullopt,
                std::nullopt, false, [onDone](Dialog*) {
                  if (onDone) onDone(true);
                });
  };
  if (BackendClient::instance)
    BackendClient::instance->ClaimTutorialReward(tutorial->id, booked);
  else
    booked(false, 0);
}

}  // namespace korvath
