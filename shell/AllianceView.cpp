/*
 * Forwards the alliance panel's buttons to the alliance manager; each handler does nothing while
 * there is no manager. The panel keeps no alliance logic of its own.
 */
#include "shell/AllianceView.h"

#include "metagame/AllianceManager.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"

namespace korvath {

// Defined here and not in the header, so that the Show template there works with a mere forward
// declaration of SceneObject.
void AllianceView::ShowObject(SceneObject& object, bool visible) { object.SetActive(visible); }

void AllianceView::HandleJoinButton() {
  if (AllianceManager::instance) AllianceManager::instance->SetupJoinAllianceDialog();
}
void AllianceView::HandleEditButton() {
  if (AllianceManager::instance) AllianceManager::instance->AllianceCreateOrEdit(false);
}
void AllianceView::HandleInviteButton() {
  if (AllianceManager::instance) AllianceManager::instance->AllianceInvite();
}
void AllianceView::HandleLeaveButton() {
  if (AllianceManager::instance) AllianceManager::instance->AllianceQuit();
}
void AllianceView::HandleCollectRewardButton() {
  if (AllianceManager::instance) AllianceManager::instance->AllianceCollectReward();
}
void AllianceView::HandleRequestsButton() {
  if (AllianceManager::instance) AllianceManager::instance->AllianceRequests();
}

void AllianceView::HandleGoOnlineButton() {
  // The callback is tested as well as the manager, since it may not have been set.
  if (AllianceManager::instance && AllianceManager::instance->goOnline) AllianceManager::instance->goOnline();
}

}  // namespace korvath
