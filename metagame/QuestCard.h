#pragma once

#include <optional>

#include "metagame/User.h"
#include "platform/ui/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Button;
class IClaimableReward;
class Text;

// One quest slot: the quest's texts and progress, its reward, and the claim and dismiss buttons.
class QuestCard : public Component {
 public:
  static constexpr Color kRecentProgressColor{0, 1, 1, 1};          // (0, 255, 255)
  static constexpr Color kProgressColor{0, 14 / 255.0f, 43 / 255.0f, 1};  // (0, 14, 43)

  Ref<Text> titleText;
  Ref<Text> descriptionText;
  Ref<Text> progressText;
  Ref<Text> gameTypeText;
  Ref<Text> noQuestAvailableText;
  Ref<Button> claimButton;
  Ref<Button> dismissButton;
  std::optional<User::QuestData> questData;  // none: an empty slot

  void Start() override;  // binds the buttons
  void RefreshUI();
  void HandleClaimButton();
  void HandleDismissButton();

 private:
  // The quest state before a claim or dismissal, put back when its save fails.
  struct Snapshot {
    std::vector<User::QuestData> currentQuests;
    std::vector<std::string> completedIntroQuests;
    int lastQuestTime = 0;
    int lastQuestDismissTime = 0;
  };
  IClaimableReward* rewardUI() const;
  Snapshot Take() const;
  static void Restore(const Snapshot& snapshot);
  void ReloadView();
};

}  // namespace korvath
