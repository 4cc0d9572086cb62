/*
 * Passes a member row's buttons on to the alliance manager with the row's player id and shown
 * name, or an empty name when the row has no name text.
 */
#include "shell/AllianceMemberView.h"

#include "metagame/AllianceManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace korvath {

void AllianceMemberView::RemoveMember() {
  if (AllianceManager::instance)
    AllianceManager::instance->RemoveAllianceMember(playerId, this, true, memberNameText ? memberNameText->text : "");
}

// The row goes at once; the answer's state rebuilds the lists.
void AllianceMemberView::AcceptRequest() {
  if (AllianceManager::instance)
    AllianceManager::instance->AcceptAllianceMembershipRequest(playerId, memberNameText ? memberNameText->text : "");
  runtime().Destroy(&gameObject());
}

// Shares the manager call with RemoveMember; the flag tells the two apart, false here and true
// there.
void AllianceMemberView::DismissRequest() {
  if (AllianceManager::instance)
    AllianceManager::instance->RemoveAllianceMember(playerId, this, false, memberNameText ? memberNameText->text : "");
}

}  // namespace korvath
