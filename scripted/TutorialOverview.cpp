/*
 * Scripts a short chain of text boxes: the first waits for PRE_FIRST_ROUND and the others are
 * keyed to AFTER_PREVIOUS. Two steps carry hook keys that TutorialScreen hands back to
 * RuntimeStepSetup once the box is filled; the first clears the table and the last leaves the
 * match.
 */
#include "scripted/TutorialOverview.h"

#include "engine/GameEngine.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Image.h"
#include "scripted/TutorialHooks.h"

namespace korvath {
namespace {

using T = TutorialTrigger;
using Flag = Tutorial::TutorialFlag;

}  // namespace

TutorialOverview::TutorialOverview() {
  id = "overview";
  name = "Overview";
  stepNumberOffsetForMetrics = 19000;
  flags[Flag::AUDIO_BUTTONS] = true;
  flags[Flag::NO_START_ROUND] = true;
}

void TutorialOverview::Setup() {
  _settingUpLocation = TutorialLocationEnum::MIDDLE_CENTER;
  AddTutorialStep("Overview", "Korvath is a game of two rulers, each building an ancient city over 4 rounds.",
                  T::PRE_FIRST_ROUND, true, true)
      .runtimeStepPostSetupKey = "setup";
  AddTutorialStep("Overview", "Each round you buy cards in turns from a pool of 4 that passes between you.",
                  T::AFTER_PREVIOUS, true, true);
  AddTutorialStep("Overview",
                  "Culture  .c .  scores points, Attack  .a .  conquers cities and fights the WAR, and Gold  .g1.  "
                  "pays for it all.",
                  T::AFTER_PREVIOUS, true, true);
  AddTutorialStep("Overview", "The ruler with the most points  .v1.  after the Final Round wins.", T::AFTER_PREVIOUS,
                  true, true);
  // TutorialScreen deactivates a box whose title and content are both empty, so this step shows
  // nothing and serves only to run its hook.
  AddTutorialStep("", "", T::AFTER_PREVIOUS, true, true).runtimeStepPostSetupKey = "exitGame";
}

void TutorialOverview::RuntimeStepSetup(TutorialStep&, const std::string& key, TutorialScreen&) {
  GameEngine* engine = GameEngine::instance;
  // Both hooks act on a running match, so without an engine they do nothing.
  if (!engine) return;
  if (key == "setup") {
    if (engine->gameBG) engine->gameBG->gameObject().SetActive(false);
    TutorialHooks::ShowPlayerAreas(false);
  } else if (key == "exitGame") {
    engine->LeaveGame();
  }
}

}  // namespace korvath
