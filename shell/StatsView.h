#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Button;
class Dialog;
class SceneObject;
class Text;

// The monthly ladder panel of the Empire view: this month and the best month, the line that
// explains the ladder, the leaders page and the claim of the previous month's reward.
class StatsView : public Component {
 public:
  static constexpr const char* INFO_TEXT = "Vs. Anyone games only. Win up to 1000  .k .  at the end of the month.";

  Ref<Text> infoText;
  Ref<SceneObject> userStatsGrid;
  Ref<Text> thisMonthRank;
  Ref<Text> thisMonthRankDetails;
  Ref<Text> thisMonthWins;
  Ref<Text> thisMonthLosses;
  Ref<Text> thisMonthAbandons;
  Ref<Text> thisMonthTies;
  Ref<Text> bestMonthRank;
  Ref<Text> bestMonthRankDetails;
  Ref<Text> bestMonthWins;
  Ref<Text> bestMonthLosses;
  Ref<Text> bestMonthAbandons;
  Ref<Text> bestMonthTies;
  Ref<Button> claimRewardButton;
  Ref<Button> viewLeadersButton;

  void Load();
  void RefreshUI();
  void HandleClaimReward();

 private:
  Ref<Dialog> _savingDialog;  // the claim in progress
};

}  // namespace korvath
