#pragma once

#include <string>
#include <vector>

#include "metagame/AllianceData.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Button;
class SceneObject;
class Text;

// The dialog of a player in no alliance: its invitations, the alliances open to join, and a
// button to create one.
class JoinAllianceDialog : public Component {
 public:
  Ref<Button> createAllianceButton, closeButton;
  Ref<SceneObject> allianceInviteHolder;
  Ref<Text> allianceInviteTitle;
  Ref<SceneObject> allianceInviteHeaders;
  Ref<Text> noInvitesText;
  Ref<SceneObject> availableAlliancesHolder;
  Ref<Text> availableAlliancesTitle;
  Ref<SceneObject> availableAlliancesHeaders;
  Ref<Text> noAlliancesText;
  std::string rowTemplate;  // an AllianceDocViewItem

  void SetupDialog(const std::vector<AllianceDoc>& availableAlliances, const std::vector<AllianceDoc>& allianceInvites);
  void SetupAllianceDataListView(const std::vector<AllianceDoc>& allianceDocList, SceneObject& allianceDataParent,
                                 Text& titleText, SceneObject* headerText, Text& emptyText,
                                 const std::string& titleString, const std::string& emptyAllianceString,
                                 const std::string& rowFunction);
  void JoinAllianceDialogCreateAlliance();
  void Close();
};

}  // namespace korvath
