#pragma once

#include <cstdint>
#include <optional>

#include "metagame/AllianceData.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class AllianceMemberView;
class Button;
class SceneObject;
class Text;

// The members dialog, in one of two modes: the owner's pending requests, or the daily reward
// with yesterday's winners.
class AllianceMembersDialog : public Component {
 public:
  Ref<SceneObject> allianceMembersHolder;
  Ref<Text> allianceTitle;
  Ref<SceneObject> allianceHeaders;
  Ref<Button> collectRewardButton, closeButton;
  Ref<Text> rewardStatusText, wonYesterdayText, rewardHeaderText;
  std::string rowTemplate;  // an AllianceMemberView

  void SetupDialogForRequests(const std::optional<AllianceDoc>& allianceDoc);
  void SetupDialogForRewardCollection(const std::optional<AllianceDoc>& allianceDoc, int64_t lastCollectionTime);
  void CollectReward();
  void DestroyPreviousChildren();
  void Close();

 private:
  AllianceMemberView* AddRow();
  void ShowStatus(const std::string& text);
};

}  // namespace korvath
