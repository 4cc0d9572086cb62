#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Button;
class StaticTooltipShower;
class Text;

// A row of the join dialog: one alliance, with "Join" for an invitation (and a decline button)
// or "Request" for an open alliance.
class AllianceDocViewItem : public Component {
 public:
  Ref<Text> allianceName, allianceDescription, allianceNumMembers, actionButtonText;
  Ref<Button> actionButton;
  Ref<StaticTooltipShower> actionButtonTooltip;
  Ref<Button> removeInviteButton;
  std::string allianceId;
  std::string itemFunction;  // "join" or "request"

  void SetItemFunction(const std::string& newFunction);
  void JoinOrRequestAlliance();
  void RemoveInvite();
};

}  // namespace korvath
