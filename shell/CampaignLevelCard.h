#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Button;
class CampaignLevel;
class IClaimableReward;
class StaticTooltipShower;
class Text;

// One level of the campaigns view's chosen part: its difficulty, its special rule, what beating
// it pays, and the buttons that start it and claim its reward once it is beaten.
class CampaignLevelCard : public Component {
 public:
  Ref<Text> titleText;
  Ref<Button> playButton;
  Ref<StaticTooltipShower> playButtonTooltip;
  Ref<Button> claimButton;
  Ref<Text> specialRuleText;
  const CampaignLevel* campaignLevel = nullptr;  // the level shown; the campaign manager owns it

  IClaimableReward* rewardUI() const;  // the reward widget among the card's children, if any
  void RefreshUI();
  void HandlePlayButton();
  void HandleClaimButton();
};

}  // namespace korvath
