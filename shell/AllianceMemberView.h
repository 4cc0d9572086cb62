#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Color.h"

namespace korvath {

class Button;
class SceneObject;
class StaticTooltipShower;
class Text;

// A member row of the alliance view or of the members dialog.
class AllianceMemberView : public Component {
 public:
  static constexpr Color NAME_IN_VIEW{233 / 255.f, 1, 1, 1};  // also the word "invited"
  static constexpr Color NAME_IN_REWARD{1 / 255.f, 27 / 255.f, 61 / 255.f, 1};
  static constexpr Color NAME_IN_REQUESTS{0, 0, 0, 1};
  static constexpr Color WON{125 / 255.f, 212 / 255.f, 101 / 255.f, 1};
  static constexpr Color DID_NOT_WIN{108 / 255.f, 20 / 255.f, 19 / 255.f, 1};

  Ref<Text> memberNameText;
  Ref<StaticTooltipShower> memberNameTooltip;  // the activity text, when the row has one
  Ref<Text> collectedText;
  Ref<SceneObject> coinRewardStat;  // the coin widget's place: "+10" beside a coin
  Ref<Button> removeFromAllianceButton, acceptRequestButton, dismissRequestButton;
  std::string playerId;

  void RemoveMember();
  void AcceptRequest();
  void DismissRequest();
};

}  // namespace korvath
