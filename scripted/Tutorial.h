#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scripted/TutorialData.h"

namespace korvath {

class TutorialScreen;

// A tutorial script: an offline match against the computer steered by a list of steps. A script
// sets its name, id, metric offset and constant flags in its constructor and builds its steps in
// Setup with the builder operations below; TutorialManager runs it.
class Tutorial {
 public:
  using TutorialFlag = korvath::TutorialFlag;

  Tutorial() = default;
  virtual ~Tutorial() = default;
  Tutorial(const Tutorial&) = delete;
  Tutorial& operator=(const Tutorial&) = delete;

  std::vector<std::shared_ptr<TutorialData>> tutorialData;  // the entries not yet played, in order
  int stepNumberOffsetForMetrics = 0;
  std::string name = "Old Tutorial";  // the tutorial menu's label
  std::string id;                     // key recorded in the user's completed tutorials
  std::map<TutorialFlag, bool> flags;

  // A fresh run: the flags the constructor set (never those a hook changed in an earlier run),
  // an empty script, then Setup.
  void Begin();
  // Builds tutorialData and sets the run's flags.
  virtual void Setup() {}
  // Runs the hook named key for step, shown in screen; a key the script does not know does nothing.
  virtual void RuntimeStepSetup(TutorialStep& step, const std::string& key, TutorialScreen& screen);

  bool FlagSet(TutorialFlag flag) const;  // false when the map has no entry

  // "Tap", or "tap"; with ing, "Tapping" or "tapping".
  static std::string GetTapOrClickText(bool capitalize, bool ing);

 protected:
  /* BUILDER: used only inside Setup */
  TutorialStep& AddTutorialStep(const std::string& title, const std::string& content, TutorialTrigger trigger,
                                bool suspendInput, bool pauseAnimation);
  TutorialData& GetLastData() const;
  TutorialStep& GetLastStep() const;
  void AddDraftCardToLastStep(const std::string& cardID);
  // Several cards at once, in order.
  void AddDraftCardsToLastStep(const std::vector<std::string>& cardIDs);
  void StartBuildingGroup();
  void FinishBuildingGroup() { _settingUpGroup = nullptr; }
  void AddTapADifferentCardSteps(TutorialTrigger trigger);
  void ArrowAllDrawCards();
  void ArrowAllDistrictCards();

  std::shared_ptr<TutorialGroup> _settingUpGroup;
  TutorialLocationEnum _settingUpLocation = TutorialLocationEnum::DISTRICT_1_RIGHT;

 private:
  std::shared_ptr<TutorialData> LastEntry() const;
  std::optional<std::map<TutorialFlag, bool>> _constructorFlags;  // taken at the first run
};

}  // namespace korvath
