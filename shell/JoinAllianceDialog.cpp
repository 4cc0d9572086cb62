/*
 * Fills two lists, invitations and open alliances, through one shared routine that differs only in
 * its widgets, texts and row action. Each SetupDialog call rebuilds both from the documents passed
 * in, so no rows carry over from an earlier showing.
 */
#include "shell/JoinAllianceDialog.h"

#include "metagame/AllianceManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/AllianceDocViewItem.h"
#include "shell/AllianceView.h"

namespace korvath {

// A list is skipped as a whole unless its holder, title and empty text are set, since those are
// passed on by reference; the headers may be missing and go as a pointer.
void JoinAllianceDialog::SetupDialog(const std::vector<AllianceDoc>& availableAlliances,
                                     const std::vector<AllianceDoc>& allianceInvites) {
  if (allianceInviteHolder && allianceInviteTitle && noInvitesText)
    SetupAllianceDataListView(allianceInvites, *allianceInviteHolder, *allianceInviteTitle, allianceInviteHeaders.Get(),
                              *noInvitesText, "Pending Invites", "No pending invite requests.", "join");
  if (availableAlliancesHolder && availableAlliancesTitle && noAlliancesText)
    SetupAllianceDataListView(availableAlliances, *availableAlliancesHolder, *availableAlliancesTitle,
                              availableAlliancesHeaders.Get(), *noAlliancesText, "Available Alliances",
                              "All alliances are currently full, please create one.", "request");
}

void JoinAllianceDialog::SetupAllianceDataListView(const std::vector<AllianceDoc>& allianceDocList,
                                                   SceneObject& allianceDataParent, Text& titleText,
                                                   SceneObject* headerText, Text& emptyText,
                                                   const std::string& titleString,
                                                   const std::string& emptyAllianceString,
                                                   const std::string& rowFunction) {
  titleText.gameObject().SetActive(true);
  // Counting down keeps the remaining indexes valid even if a destroyed child leaves the parent at
  // once.
  for (int i = allianceDataParent.ChildCount() - 1; i >= 0; --i) runtime().Destroy(allianceDataParent.GetChild(i));
  // An empty list shows its message in place of the column headers and ends here.
  if (allianceDocList.empty()) {
    emptyText.gameObject().SetActive(true);
    emptyText.text = emptyAllianceString;
    if (headerText) headerText->SetActive(false);
    return;
  }
  emptyText.gameObject().SetActive(false);
  for (const AllianceDoc& doc : allianceDocList) {
    SceneObject* object = runtime().Instantiate(rowTemplate, &allianceDataParent);
    AllianceDocViewItem* row = object ? object->GetComponent<AllianceDocViewItem>() : nullptr;
    if (!row) continue;
    // Name and description go through Shown for display, while the id is stored unchanged for the
    // row's action.
    row->allianceName->text = AllianceManager::Shown(doc.allianceName);
    row->allianceDescription->text = AllianceManager::Shown(doc.allianceDescription);
    row->allianceNumMembers->text = std::to_string(doc.numMembers);
    row->allianceId = doc.allianceId;
    // Invitations get "join" and open alliances "request", so the same row template serves both
    // lists.
    row->SetItemFunction(rowFunction);
  }
  titleText.text = titleString;
  if (headerText) headerText->SetActive(true);
}

void JoinAllianceDialog::JoinAllianceDialogCreateAlliance() {
  if (AllianceManager::instance) AllianceManager::instance->AllianceCreateOrEdit(true);
}

// The dialog is only hidden; its rows stay until the next setup replaces them.
void JoinAllianceDialog::Close() { gameObject().SetActive(false); }

}  // namespace korvath
