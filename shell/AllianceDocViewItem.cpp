/*
 * Runs one row of an alliance list whose single button either joins or asks to join, depending on
 * a stored mode string. Set the alliance id and the mode before the button can be pressed, since
 * the click handler reads both.
 */
#include "shell/AllianceDocViewItem.h"

#include "metagame/AllianceManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/StaticTooltipShower.h"
#include "shell/AllianceView.h"

namespace korvath {

void AllianceDocViewItem::SetItemFunction(const std::string& newFunction) {
  itemFunction = newFunction;
  // JoinOrRequestAlliance compares with the exact strings "join" and "request", so pass one of
  // these; here anything but "join" takes the request wording.
  const bool join = newFunction == "join";
  if (actionButtonText) actionButtonText->text = join ? "Join" : "Request";
  if (actionButtonTooltip) actionButtonTooltip->tipsString = join ? "Join this alliance" : "Ask to join this alliance";
  AllianceView::Show(removeInviteButton, join);
  AllianceView::Show(allianceNumMembers, true);
}

void AllianceDocViewItem::JoinOrRequestAlliance() {
  AllianceManager* alliances = AllianceManager::instance;
  if (!alliances) return;
  if (itemFunction == "join") alliances->JoinInvitedAlliance(allianceId);
  if (itemFunction == "request") alliances->RequestAllianceMembership(allianceId, allianceName ? allianceName->text : "");
}

void AllianceDocViewItem::RemoveInvite() {
  if (AllianceManager::instance) AllianceManager::instance->AllianceRemoveInvite(allianceId);
}

}  // namespace korvath
