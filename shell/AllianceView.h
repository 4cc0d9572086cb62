#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Button;
class SceneObject;
class Text;

// The alliance panel of the Empire view: the alliance's name, description and members and a
// button for every action. The go-online view, shown while offline, carries it too.
class AllianceView : public Component {
 public:
  Ref<Text> allianceName;
  Ref<Text> allianceDescription;
  Ref<SceneObject> allianceMembersHolder;
  Ref<Button> joinAllianceButton, leaveAllianceButton, inviteAllianceButton, collectRewardAllianceButton,
      allianceRequestButton, allianceEditButton;
  Ref<Button> goOnlineButton;  // the go-online view's only button
  Ref<SceneObject> noAllianceText;
  Ref<SceneObject> allianceHeaders;

  void HandleJoinButton();
  void HandleEditButton();
  void HandleInviteButton();
  void HandleLeaveButton();
  void HandleCollectRewardButton();
  void HandleRequestsButton();
  void HandleGoOnlineButton();

  // Shows or hides a part, when the template has it.
  template <typename Part>
  static void Show(const Ref<Part>& part, bool visible) {
    if (part) ShowObject(ObjectOf(*part), visible);
  }

 private:
  static SceneObject& ObjectOf(SceneObject& object) { return object; }
  static SceneObject& ObjectOf(Component& component) { return component.gameObject(); }
  static void ShowObject(SceneObject& object, bool visible);
};

}  // namespace korvath
