/*
 * Holds what is known of the player's alliance and drives the screens, dialogs and backend calls
 * around it. An operation typically puts up the loading dialog, sends a named event through
 * BackendClient and, in the callback, takes the dialog down and reports the result string, where
 * "success" is the one good answer. The data itself enters through the Update methods, which
 * replace a cached piece whole and refresh the view. Ownership and rewards are judged from
 * allianceData and allianceDoc together, so what the view offers depends on both having been
 * applied.
 */
#include "metagame/AllianceManager.h"

#include <algorithm>

#include "cards/GameData.h"
#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "platform/console/DevConsole.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "presentation/DialogManager.h"
#include "presentation/StaticTooltipShower.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "services/WordFilter.h"
#include "shell/AllianceMemberView.h"
#include "shell/AllianceMembersDialog.h"
#include "shell/AllianceView.h"
#include "shell/JoinAllianceDialog.h"
#include "shell/MainMenuManager.h"

namespace korvath {

using nlohmann::json;

namespace {

constexpr int64_t kDay = 86400;

int64_t StartOfToday() { return GameEngine::UnixTimestampAtStartOfDay(0); }

// The range is half open: a win at exactly today's midnight is not yesterday's but counts in
// HasWonToday, so no moment belongs to both days.
bool InYesterday(int64_t time) { return time >= GameEngine::UnixTimestampAtStartOfDay(-1) && time < StartOfToday(); }

const std::string& Input(const Ref<InputField>& input) {
  // The function returns a reference, so the empty text for a missing field has to outlive the
  // call; a temporary would dangle.
  static const std::string kEmpty;
  return input ? input->text() : kEmpty;
}

}  // namespace

AllianceManager::AllianceManager() = default;

AllianceManager::~AllianceManager() {
  // A manager destroyed after a newer one's Awake must leave the newer one registered.
  if (instance == this) instance = nullptr;
}

void AllianceManager::Awake() {
  instance = this;
  DevConsole* console = DevConsole::Current();
  if (!console) return;
  // The console keeps a command after this manager is gone, and the Has check stops a later
  // manager from registering it again. The handler therefore captures the method but not this, and
  // looks up instance each time it runs; with no manager present the command does nothing.
  auto add = [console](const char* name, const char* help, bool cheat, void (AllianceManager::*run)()) {
    if (!console->Has(name))
      console->Register({name, help, {}, cheat, [run](const ConsoleArgs&) {
                           if (instance) (instance->*run)();
                         }});
  };
  add("AllianceListAlliances", "list the alliances open to join", false, &AllianceManager::AllianceListAlliances);
  add("AllianceUpdateWin", "report a won match to the alliance", true, &AllianceManager::AllianceUpdateWin);
  add("AllianceCheat", "the backend's alliance test aid (admin accounts)", true, &AllianceManager::AllianceCheat);
}

// ---- helpers -----------------------------------------------------------------------------------

bool AllianceManager::Offline() { return !MainMenuManager::instance || MainMenuManager::instance->isOffline; }

// okSlot picks which of the dialog's three buttons carries the OK label; any other number leaves
// the dialog without one. Without a DialogManager the message is dropped.
void AllianceManager::Message(const std::string& title, const std::string& text, int okSlot) {
  if (!DialogManager::instance) return;
  DialogManager::instance->Show(title, text, okSlot == 1 ? DialogManager::Label("OK") : std::nullopt,
                                okSlot == 2 ? DialogManager::Label("OK") : std::nullopt,
                                okSlot == 3 ? DialogManager::Label("OK") : std::nullopt, true, nullptr);
}

void AllianceManager::Metric(const std::string& name, int value, const std::string& sc, const std::string& ssc) {
  if (MetricsManager::instance) MetricsManager::instance->LogUserMetric(name, value, sc, ssc);
}

// Used on text typed by the player before it is sent, while Shown is used on names and
// descriptions on their way to the screen. The two differ in the flag handed to the filter. With
// no filter present both return the text unchanged.
std::string AllianceManager::Filtered(const std::string& text) {
  return WordFilter::instance ? WordFilter::instance->FilterText(text, true) : text;
}

std::string AllianceManager::Shown(const std::string& text) {
  return WordFilter::instance ? WordFilter::instance->FilterText(text, false) : text;
}

void AllianceManager::ShowLoadingDialog() {
  // Closes an earlier loading dialog first: loadingDialog holds a single one, and overwriting it
  // would leave the old dialog open with nothing to close it. The dialog has no button labels, so
  // each path that shows it must also reach HideLoadingDialog.
  HideLoadingDialog();
  if (DialogManager::instance)
    loadingDialog = DialogManager::instance->Show("Contacting Server...", std::nullopt, std::nullopt, std::nullopt,
                                                  std::nullopt, false, nullptr);
}

void AllianceManager::HideLoadingDialog() {
  if (loadingDialog) loadingDialog->Close();
  // Cleared so that a further call finds nothing to close.
  loadingDialog = nullptr;
}

// Ends an invitation that AllianceInvite answers without asking the backend. As no backend
// callback will come, the loading dialog has to be taken down here.
void AllianceManager::NotifyFakeUserNameErrorAfterDelay(const std::string& playerName) {
  Invoke(1, [this, playerName] {
    HideLoadingDialog();
    Message("Could not invite player ", playerName + " is already a member of an alliance.", 2);
  });
}

void AllianceManager::LogErrorAfterFrame(const std::string& message) {
  // The message is captured by value, because the caller's string may be gone by the end of the
  // frame.
  EndOfFrame([message] { LogError::Log(message, false); });
}

// ---- queries -----------------------------------------------------------------------------------

bool AllianceManager::IsMemberOfAlliance() const { return allianceData && !allianceData->allianceId.empty(); }

// Needs both halves of the state: allianceData says that the player is in an alliance, allianceDoc
// names the owner. The test for an empty owner matters because a default document has none, and a
// user without an id would otherwise match it.
bool AllianceManager::IsOwner() const {
  const User* user = MainMenuManager::instance ? &MainMenuManager::instance->user : nullptr;
  return allianceData && allianceDoc && !allianceData->allianceId.empty() && !allianceDoc->owner.empty() && user &&
         user->userID == allianceDoc->owner;
}

bool AllianceManager::HasWonYesterday(const AllianceMember& am) {
  // Both fields are tested because the time in timeWonToday may itself be a day old: a member
  // whose latest win was yesterday evening counts through that field, and one who has won again
  // since can still count through timeWonYesterday.
  return InYesterday(am.timeWonToday) || InYesterday(am.timeWonYesterday);
}

// A win at 00:00:00 belongs to the day it starts.
bool AllianceManager::HasWonToday(const AllianceMember& am) { return am.timeWonToday >= StartOfToday(); }

std::string AllianceManager::GetRecencyString(const AllianceMember& am) {
  // Counts full spans of 24 hours since the win, not calendar days. A win at 23:00 still reads as
  // active today at 01:00, when HasWonToday already says no. 100000 seconds give 1 and read as
  // recent; 3 to 6 days read as this week, and from 7 on the member is inactive.
  const int64_t days = (GameEngine::UnixTimestamp(true) - am.timeWonToday) / kDay;
  const char* recency = days < 1 ? " Active Today" : days < 3 ? " Active Recently" : days <= 6 ? " Active This Week" : " Inactive";
  return Shown(am.playerName) + (am.timeWonToday == 0 ? " Inactive" : recency);
}

// Counts the statuses the reward dialog lists and pays (members, 1 to 3).
bool AllianceManager::IsRewardAvailable() const {
  if (!IsMemberOfAlliance() || !allianceDoc || !allianceDoc->members) return false;
  bool someoneWon = std::any_of(allianceDoc->members->begin(), allianceDoc->members->end(),
                                [](const AllianceMember& am) { return am.IsMember() && HasWonYesterday(am); });
  // One collection per calendar day: a time at or after today's midnight blocks the reward until
  // the next midnight, while 0, for never collected, passes.
  return someoneWon && allianceData->lastCollectionTime < StartOfToday();
}

bool AllianceManager::AreRequestsPresent() const {
  // Requests are reported to the owner alone, who is also the one AcceptAllianceMembershipRequest
  // lets through.
  if (!IsMemberOfAlliance() || !allianceDoc || !allianceDoc->members || !IsOwner()) return false;
  return std::any_of(allianceDoc->members->begin(), allianceDoc->members->end(), [](const AllianceMember& am) {
    return am.memberStatus == static_cast<int>(AllianceMemberStatus::REQUESTED);
  });
}

// ---- applying answers ----------------------------------------------------------------------------

void AllianceManager::UpdateAllianceData(const json* newAllianceData) {
  if (Offline()) return;
  InstantiateAllianceViewIfNecessary();
  allianceData = AllianceData{};
  // A null pointer or a value that is no object ends as an empty AllianceData, which the code
  // below treats like a player outside any alliance.
  if (newAllianceData) allianceData = ReadAllianceData(*newAllianceData).value_or(AllianceData{});
  if (!allianceView) return;
  AllianceView& view = *allianceView;
  // The server answers a player outside any alliance with an empty alliance id.
  if (!allianceData->allianceId.empty()) {
    // The reward button is switched on here and nowhere else in this class, from the member list
    // held at this moment. For it to show on a first load, the alliance document has to be applied
    // before this data.
    AllianceView::Show(view.collectRewardAllianceButton, IsRewardAvailable());
    AllianceView::Show(view.leaveAllianceButton, true);
    AllianceView::Show(view.allianceHeaders, true);
    AllianceView::Show(view.joinAllianceButton, false);
    AllianceView::Show(view.noAllianceText, false);
  } else {
    AllianceView::Show(view.joinAllianceButton, true);
    AllianceView::Show(view.noAllianceText, true);
    AllianceView::Show(view.leaveAllianceButton, false);
    AllianceView::Show(view.collectRewardAllianceButton, false);
    AllianceView::Show(view.allianceHeaders, false);
  }
  // IsOwner reads both allianceData and allianceDoc, so both of their update methods recompute the
  // owner's buttons; whichever comes last settles them.
  AddOwnerButtonsIfNecessary();
}

void AllianceManager::UpdateInvites(const json* inviteList) {
  // Cleared before the answer is looked at, so a missing or malformed list means no invites and
  // not the previous ones. Entries that are not objects are skipped. UpdateAvailableAlliances
  // works the same way.
  allianceInvites.clear();
  if (!inviteList || !inviteList->is_array()) return;
  for (const json& entry : *inviteList)
    if (auto doc = ReadAllianceDoc(entry)) allianceInvites.push_back(*doc);
}

void AllianceManager::UpdateAvailableAlliances(const json* newAvailableAlliances) {
  availableAlliances.clear();
  if (!newAvailableAlliances || !newAvailableAlliances->is_array()) return;
  for (const json& entry : *newAvailableAlliances)
    if (auto doc = ReadAllianceDoc(entry)) availableAlliances.push_back(*doc);
}

void AllianceManager::UpdateAllianceDocAndMemberView(const json* newAllianceDoc) {
  if (Offline()) return;
  allianceDoc = AllianceDoc{};
  if (newAllianceDoc) {
    allianceDoc = ReadAllianceDoc(*newAllianceDoc).value_or(AllianceDoc{});
    std::vector<AllianceMember> members;
    // find gives end() on a value that is not an object, so a malformed answer ends as an empty
    // document with an empty member list. With a null pointer members stays unset, and the queries
    // and RebuildMemberRows test for that.
    if (auto list = newAllianceDoc->find("members"); list != newAllianceDoc->end() && list->is_array())
      for (const json& entry : *list)
        if (auto member = ReadAllianceMember(entry)) members.push_back(*member);
    // Owner first, then the latest winners.
    std::stable_sort(members.begin(), members.end(), [](const AllianceMember& a, const AllianceMember& b) {
      bool aOwner = a.memberStatus == static_cast<int>(AllianceMemberStatus::OWNER);
      bool bOwner = b.memberStatus == static_cast<int>(AllianceMemberStatus::OWNER);
      if (aOwner != bOwner) return aOwner;
      // Members with equal times, such as several at 0, keep the order in which they came, because
      // the sort is stable.
      return a.timeWonToday > b.timeWonToday;
    });
    allianceDoc->members = std::move(members);
  }
  // The rows and buttons are drawn from allianceDoc, so these calls must come after the document
  // and its sorted members are in place.
  RebuildMemberRows();
  SetRequestsButtonVisibility();
  AddOwnerButtonsIfNecessary();
}

// ---- screens ------------------------------------------------------------------------------------

void AllianceManager::InstantiateAllianceViewIfNecessary() {
  // Does nothing once a view exists, so callers may call it freely. Without a parent or a template
  // the view stays null, which is why the methods that use it check it first.
  if (allianceView || !allianceViewParent || allianceViewTemplate.empty()) return;
  allianceView = runtime().Instantiate(allianceViewTemplate, allianceViewParent.Get())->GetComponent<AllianceView>();
}

void AllianceManager::Load() {
  // Offline is also true while there is no MainMenuManager. The two modes have a view each, and a
  // switch of mode has to hide the other one, since both hang under the same parent.
  if (Offline()) {
    if (!allianceViewComingSoon && allianceViewParent && !allianceViewComingSoonTemplate.empty())
      allianceViewComingSoon = runtime()
                                   .Instantiate(allianceViewComingSoonTemplate, allianceViewParent.Get())
                                   ->GetComponent<AllianceView>();
    if (allianceView) {
      allianceView->gameObject().SetActive(false);
      AllianceView::Show(allianceView->allianceHeaders, false);
    }
    if (allianceViewComingSoon) allianceViewComingSoon->gameObject().SetActive(true);
  } else {
    InstantiateAllianceViewIfNecessary();
    if (allianceViewComingSoon) allianceViewComingSoon->gameObject().SetActive(false);
    if (allianceView) {
      AllianceView& view = *allianceView;
      view.gameObject().SetActive(true);
      // Everything that depends on the membership starts hidden, so that buttons left from an
      // earlier load cannot be pressed before the new answer says which of them apply.
      for (const Ref<Button>* button : {&view.joinAllianceButton, &view.leaveAllianceButton, &view.inviteAllianceButton,
                                        &view.collectRewardAllianceButton, &view.allianceRequestButton,
                                        &view.allianceEditButton})
        AllianceView::Show(*button, false);
      AllianceView::Show(view.allianceHeaders, false);
    }
    AllianceGetMyData();
  }
  if (joinAllianceDialog) joinAllianceDialog->Close();
}

AllianceMemberView* AllianceManager::AddMemberRow(SceneObject& parent) {
  SceneObject* row = runtime().Instantiate(allianceMemberViewTemplate, &parent);
  // Null when no row could be made; RebuildMemberRows then skips that member.
  return row ? row->GetComponent<AllianceMemberView>() : nullptr;
}

void AllianceManager::RebuildMemberRows() {
  if (!allianceView) return;
  AllianceView& view = *allianceView;
  // Goes from the last child to the first, so that removing one does not shift the indices of
  // those still to come.
  if (view.allianceMembersHolder)
    for (int i = view.allianceMembersHolder->ChildCount() - 1; i >= 0; --i)
      runtime().Destroy(view.allianceMembersHolder->GetChild(i));
  // Comes after the old rows are destroyed, so a player who has left an alliance sees neither its
  // members nor its name.
  if (!allianceDoc || !allianceDoc->members || allianceDoc->allianceId.empty()) {
    AllianceView::Show(view.allianceName, false);
    AllianceView::Show(view.allianceDescription, false);
    AllianceView::Show(view.allianceHeaders, false);
    return;
  }
  const bool owner = IsOwner();
  for (const AllianceMember& am : *allianceDoc->members) {
    // Lists invited players, members, admins and the owner. Requests, status 4, are left out here
    // and have their own dialog, opened by AllianceRequests.
    if (am.memberStatus < 0 || am.memberStatus > 3 || !view.allianceMembersHolder) continue;
    AllianceMemberView* row = AddMemberRow(*view.allianceMembersHolder);
    if (!row) continue;
    row->playerId = am.playerId;
    row->memberNameText->text = Shown(am.playerName);
    row->memberNameText->color = AllianceMemberView::NAME_IN_VIEW;
    if (row->memberNameTooltip) row->memberNameTooltip->tipsString = GetRecencyString(am);
    AllianceView::Show(row->coinRewardStat, false);
    AllianceView::Show(row->dismissRequestButton, false);
    AllianceView::Show(row->acceptRequestButton, false);
    // An invited player has not joined yet, so the column that otherwise tells whether a member
    // won today says so instead.
    if (am.memberStatus == static_cast<int>(AllianceMemberStatus::INVITED)) {
      row->collectedText->text = "invited";
      row->collectedText->color = AllianceMemberView::NAME_IN_VIEW;
    } else {
      bool won = HasWonToday(am);
      row->collectedText->text = won ? "yes" : "no";
      row->collectedText->color = won ? AllianceMemberView::WON : AllianceMemberView::DID_NOT_WIN;
    }
    // The owner may take out anyone but themselves, invited players included; the owner's own way
    // out is AllianceQuit, which deletes the alliance.
    AllianceView::Show(row->removeFromAllianceButton, owner && am.playerId != allianceDoc->owner);
  }
  if (!allianceDoc->allianceName.empty()) {
    view.allianceName->text = Shown(allianceDoc->allianceName);
    view.allianceDescription->text = Shown(allianceDoc->allianceDescription);
    AllianceView::Show(view.allianceName, true);
    AllianceView::Show(view.allianceDescription, true);
    AllianceView::Show(view.allianceHeaders, true);
  }
}

void AllianceManager::SetRequestsButtonVisibility() {
  bool show = AreRequestsPresent() && allianceDoc;
  if (allianceView) AllianceView::Show(allianceView->allianceRequestButton, show);
  // Once the last request is dealt with, or the player is no longer the owner, a request dialog
  // still open has nothing valid to show and is closed together with the button.
  if (!show && allianceRequestsDialog && allianceRequestsDialog->gameObject().activeSelf()) allianceRequestsDialog->Close();
}

void AllianceManager::AddOwnerButtonsIfNecessary() {
  if (!allianceView) return;
  const bool owner = IsOwner();
  AllianceView::Show(allianceView->allianceEditButton, owner);
  // The comparison includes the limit: with numMembers equal to MAX_MEMBERS_FOR_INVITE the button
  // is still shown, with one more it is hidden.
  AllianceView::Show(allianceView->inviteAllianceButton,
                     owner && allianceDoc && allianceDoc->numMembers <= MAX_MEMBERS_FOR_INVITE);
}

void AllianceManager::SetupJoinAllianceDialog() {
  // An existing dialog is used again and a new one made only when none is held; without a parent
  // or template there is no dialog, and the call ends below.
  if (!joinAllianceDialog && dialogParent && !joinAllianceDialogTemplate.empty())
    joinAllianceDialog =
        runtime().Instantiate(joinAllianceDialogTemplate, dialogParent.Get())->GetComponent<JoinAllianceDialog>();
  if (!joinAllianceDialog) return;
  // Fills the dialog from the two cached lists and fetches nothing, so it shows what the last
  // UpdateAvailableAlliances and UpdateInvites left. Calling this again is how an open dialog is
  // brought up to date.
  joinAllianceDialog->SetupDialog(availableAlliances, allianceInvites);
  joinAllianceDialog->gameObject().SetActive(true);
}

void AllianceManager::AllianceJoin() { SetupJoinAllianceDialog(); }

void AllianceManager::AllianceRequests() {
  if (!allianceRequestsDialog && dialogParent && !allianceMembersDialogTemplate.empty())
    allianceRequestsDialog =
        runtime().Instantiate(allianceMembersDialogTemplate, dialogParent.Get())->GetComponent<AllianceMembersDialog>();
  if (!allianceRequestsDialog) return;
  allianceRequestsDialog->gameObject().SetActive(true);
  // The document is handed over on each opening, because the dialog object is kept between
  // openings.
  allianceRequestsDialog->SetupDialogForRequests(allianceDoc);
}

void AllianceManager::AllianceCollectReward() {
  if (!allianceCollectRewardDialog && dialogParent && !allianceMembersDialogTemplate.empty())
    allianceCollectRewardDialog =
        runtime().Instantiate(allianceMembersDialogTemplate, dialogParent.Get())->GetComponent<AllianceMembersDialog>();
  if (!allianceCollectRewardDialog) return;
  allianceCollectRewardDialog->gameObject().SetActive(true);
  // Without alliance data the time is 0, which stands for a reward never collected.
  allianceCollectRewardDialog->SetupDialogForRewardCollection(allianceDoc,
                                                              allianceData ? allianceData->lastCollectionTime : 0);
}

// ---- operations ---------------------------------------------------------------------------------

void AllianceManager::AllianceGetMyData() {
  if (!BackendClient::instance) return;
  BackendClient::instance->AllianceLogBackendEvent("AllianceGetMyData", std::nullopt, [this](const std::string& result) {
    if (result != "success") return Message("Could Not Retrieve Data", result, 2);
    // The callback receives a result string and no data, so this test reads allianceData as it
    // stands: the answer must have been applied through UpdateAllianceData by now. The open
    // alliances are fetched only for a player who could join one.
    if (!IsMemberOfAlliance()) AllianceListAlliances();
  });
}

// Both modes send the same backend event, AllianceCreate. An edit sends the present name along
// with the new description; the dialog then has no name field.
void AllianceManager::AllianceCreateOrEdit(bool create) {
  if (!DialogManager::instance) return;
  Dialog* dialog = DialogManager::instance->Show(
      create ? "Create Alliance" : "Edit Alliance Description",
      create ? "Enter an alliance name and description to create an alliance." : "Enter a new description for your alliance.",
      std::nullopt, "OK", create ? DialogManager::Label("Alliance Name") : std::nullopt, "Alliance Description", nullptr,
      true, [this, create](Dialog* closed) {
        if (!closed->button2Pressed) return;
        const std::string name = create ? Filtered(Input(closed->input1)) : allianceDoc ? allianceDoc->allianceName : "";
        const std::string description = Filtered(Input(closed->input2));
        // Stops without a message when no name was typed, when the filter left nothing of it, or
        // when an edit finds no document to take the name from.
        if (name.empty()) return;
        ShowLoadingDialog();
        BackendClient::instance->AllianceLogBackendEvent(
            "AllianceCreate", std::map<std::string, std::string>{{"allianceName", name}, {"allianceDescription", description}},
            [this, create, name](const std::string& result) {
              HideLoadingDialog();
              if (result == "success") {
                Message(create ? "Alliance Created" : "Alliance Description Edited",
                        create ? "You are now the owner of " + name : "Nice work!", 2);
                Metric(create ? "AllianceCreate" : "AllianceEdit");
              } else {
                // The server's reason, not a guess at one.
                Message(create ? "Could Not Create Alliance" : "Could Not Edit Description", result, 2);
              }
              // The join dialog is closed after a failed creation too, so the player starts again
              // from the alliance screen.
              if (create && joinAllianceDialog) joinAllianceDialog->Close();
            });
      });
  // The limits are set on the fields once Show has built them. input1 is missing in an edit, hence
  // the check.
  if (dialog->input1) dialog->input1->characterLimit = 25;
  if (dialog->input2) {
    dialog->input2->characterLimit = 120;
    dialog->input2->contentType = ContentType::Standard;
  }
}

void AllianceManager::AllianceInvite() {
  if (!DialogManager::instance) return;
  Dialog* dialog = DialogManager::instance->Show(
      "Invite to Alliance", "Enter the name of the player you would like to invite.", std::nullopt, "OK", "Player Name",
      std::nullopt, nullptr, true, [this](Dialog* closed) {
        if (!closed->button2Pressed) return;
        const std::string name = Input(closed->input1);
        // Names that GameData reports as random usernames are answered here and not sent to the
        // backend: the player sees the loading dialog and then the refusal from
        // NotifyFakeUserNameErrorAfterDelay.
        if (GameData::instance && GameData::instance->isRandomUsername(name)) {
          ShowLoadingDialog();
          NotifyFakeUserNameErrorAfterDelay(name);
          return;
        }
        if (name.empty()) return;
        ShowLoadingDialog();
        BackendClient::instance->AllianceLogBackendEvent(
            "AllianceInvite", std::map<std::string, std::string>{{"playerName", name}}, [this, name](const std::string& result) {
              HideLoadingDialog();
              if (result != "success") return Message("Could not invite player ", result, 2);
              Message("Invitation Sent", "Successfully invited player: " + name + " to the alliance.", 2);
              Metric("AllianceInvite");
            });
      });
  if (dialog->input1) dialog->input1->contentType = ContentType::Alphanumeric;
}

void AllianceManager::RequestAllianceMembership(const std::string& allianceId, const std::string& allianceName) {
  // Closed before the checks, so the join dialog goes away even when no request can be sent.
  // JoinInvitedAlliance does the same.
  if (joinAllianceDialog) joinAllianceDialog->Close();
  if (allianceId.empty() || !BackendClient::instance) return;
  ShowLoadingDialog();
  BackendClient::instance->AllianceLogBackendEvent(
      "AllianceRequestMembership", std::map<std::string, std::string>{{"allianceId", allianceId}},
      [this, allianceName](const std::string& result) {
        // Comes before the result is looked at, so that neither outcome leaves the loading dialog
        // over the message.
        HideLoadingDialog();
        if (result != "success")
          return Message("Membership Request Failed",
                         "Could not request membership to alliance: " + allianceName + ": " + result, 2);
        Message("Membership Requested", "Successfully requested membership to alliance: " + allianceName + ". ", 3);
        Metric("AllianceRequest");
      });
}

void AllianceManager::JoinInvitedAlliance(const std::string& allianceId) {
  if (joinAllianceDialog) joinAllianceDialog->Close();
  if (allianceId.empty() || !BackendClient::instance) return;
  ShowLoadingDialog();
  BackendClient::instance->AllianceLogBackendEvent(
      "AllianceJoin", std::map<std::string, std::string>{{"allianceId", allianceId}}, [this](const std::string& result) {
        HideLoadingDialog();
        if (result != "success")
          return Message("Could Not Join Alliance", "There was a problem joining the alliance. " + result, 2);
        Message("Successfully Joined Alliance", "Successfully joined alliance.", 2);
        Metric("AllianceJoin");
      });
}

void AllianceManager::AllianceRemoveInvite(const std::string& allianceId) {
  if (allianceId.empty() || !BackendClient::instance) return;
  ShowLoadingDialog();
  BackendClient::instance->AllianceLogBackendEvent(
      "AllianceRemoveInvite", std::map<std::string, std::string>{{"allianceId", allianceId}},
      [this, allianceId](const std::string& result) {
        HideLoadingDialog();
        if (result == "success") {
          Message("Successfully Removed Invite.", result, 2);
          Metric("AllianceRemoveInvite");
        } else {
          Message("Could Not Remove Invite", "Could not remove invite to allianceId: " + allianceId + ": " + result, 2);
        }
        // Runs after success and failure alike and refills the dialog from allianceInvites. The
        // removed invite disappears from it once UpdateInvites has applied a list without it.
        SetupJoinAllianceDialog();
      });
}

void AllianceManager::AllianceQuit() {
  if (!DialogManager::instance) return;
  std::string text = "Are you sure you want to leave the alliance?";
  if (IsOwner())
    text += " When the owner leaves the alliance, the alliance is deleted and no members will be able to receive rewards";
  DialogManager::instance->Show("Leave the alliance?", text, std::nullopt, "No", "Yes", true, [this](Dialog* closed) {
    // Yes sits on the third button, so No and any other way of closing the dialog end here without
    // a call.
    if (!closed->button3Pressed || !BackendClient::instance) return;
    ShowLoadingDialog();
    BackendClient::instance->AllianceLogBackendEvent("AllianceQuit", std::nullopt, [this](const std::string& result) {
      HideLoadingDialog();
      if (result != "success") return Message("Could Not Quit Alliance", "Could not quit alliance: " + result, 2);
      Message("Success Quitting Alliance", "Successfully quit current alliance.", 2);
      Metric("AllianceQuit");
      // The player is now outside any alliance, so the open ones are fetched for the join dialog,
      // as AllianceGetMyData does for a player without one.
      AllianceListAlliances();
    });
  });
}

void AllianceManager::AcceptAllianceMembershipRequest(const std::string& playerId, const std::string& playerName) {
  if (playerId.empty() || !IsOwner() || !BackendClient::instance) return;
  ShowLoadingDialog();
  // Accepting is a change of status: 1 is MEMBER, where a waiting request has 4. The owner check
  // above keeps other players from sending it.
  BackendClient::instance->AllianceChangeMember(playerId, 1, [this, playerName](const std::string& result) {
    HideLoadingDialog();
    if (result == "success") {
      Message("Successfully Accepted Player", "Successfully accepted " + playerName + " into alliance.", 3);
      Metric("AllianceAcceptRequest");
    } else {
      Message("Could Not Accept Request", result, 2);
    }
    // Evaluated again after either outcome, from the document held now; if that no longer has a
    // request, the button and the request dialog go away.
    SetRequestsButtonVisibility();
  });
}

void AllianceManager::RemoveAllianceMember(const std::string& userId, AllianceMemberView* memberViewObjectToRemove,
                                           bool showConfirmationDialog, const std::string& memberName) {
  if (!IsOwner()) return;
  // Without the confirmation the removal is sent at once; in both cases the owner check above has
  // already run.
  if (!showConfirmationDialog) return RemoveMember(userId, memberViewObjectToRemove);
  if (!DialogManager::instance) return;
  // The row can be destroyed while the question is open, since each new alliance document rebuilds
  // the rows. The Ref notices that, where a raw pointer in the closure would dangle.
  Ref<AllianceMemberView> row(memberViewObjectToRemove);
  DialogManager::instance->Show("Remove Member?", "Are you sure you want to remove " + memberName + " from the alliance?",
                                "No", "Yes", std::nullopt, true, [this, userId, row](Dialog* closed) {
                                  if (closed->button2Pressed) RemoveMember(userId, row.Get());
                                });
}

void AllianceManager::RemoveMember(const std::string& userId, AllianceMemberView* memberViewObjectToRemove) {
  if (!BackendClient::instance) return;
  ShowLoadingDialog();
  Ref<AllianceMemberView> row(memberViewObjectToRemove);
  // The status -1 asks the backend to take the player out. The row is held by a Ref again, because
  // the answer comes later and a rebuild may have destroyed the row by then.
  BackendClient::instance->AllianceChangeMember(userId, -1, [this, row](const std::string& result) {
    HideLoadingDialog();
    if (result != "success") return Message("Could Not Remove Member", result, 2);
    Metric("AllianceRemoveMember");
    // Removes just this row without waiting for a new document. When the row is already gone or
    // none was given, the removal still counts as done.
    if (row) runtime().Destroy(&row->gameObject());
  });
}

void AllianceManager::CollectRewardFromDialog(AllianceMembersDialog& dialog) {
  if (!BackendClient::instance || !MainMenuManager::instance) return;
  // The callback is told the result but not the amount, so the gain is the difference in coins:
  // 120 before and 150 after give 30. This needs the user's coins to be updated before the
  // callback runs. With no gain, a successful answer shows no message and logs no metric.
  const int coinsBefore = MainMenuManager::instance->user.coins();
  ShowLoadingDialog();
  // The player may close the dialog before the answer comes, so it is held by a Ref and tested
  // before it is closed.
  Ref<AllianceMembersDialog> shown(&dialog);
  BackendClient::instance->AllianceCollectReward([this, coinsBefore, shown](const std::string& result) {
    HideLoadingDialog();
    if (result != "success") {
      Message("Could not collect reward.", result, 2);
    } else if (int gained = MainMenuManager::instance ? MainMenuManager::instance->user.coins() - coinsBefore : 0;
               gained > 0) {
      Message("Reward Collected",
              "You have received " + std::to_string(gained) +
                  " coins. Come back tomorrow to collect your alliance reward again.",
              2);
      Metric("AddCoins", gained, "Alliances", "RewardCollected");
    }
    if (shown) shown->Close();
  });
}

void AllianceManager::AllianceListAlliances() {
  if (!BackendClient::instance) return;
  // Runs without a loading dialog and writes the outcome to the log, as it is also called in the
  // background after loading and after quitting. The list itself does not come with the callback;
  // in this class availableAlliances is filled by UpdateAvailableAlliances.
  BackendClient::instance->AllianceListAlliances([](const std::string& result) {
    Log::Debug(result == "success" ? "AllianceListAlliances successfully retrieved data"
                                   : "Could not list available alliances");
  });
}

void AllianceManager::AllianceUpdateWin() {
  if (!IsMemberOfAlliance() || !BackendClient::instance) return;
  // The backend event is called AllianceUpdatePlay, while the console command and the metric are
  // called AllianceUpdateWin; a search for one name misses the other.
  BackendClient::instance->AllianceLogBackendEvent("AllianceUpdatePlay", std::nullopt, [this](const std::string& result) {
    if (result != "success") return Message("Could Not Update Win", result, 2);
    Metric("AllianceUpdateWin");
  });
}

void AllianceManager::AllianceCheat() {
  if (!BackendClient::instance) return;
  BackendClient::instance->AllianceLogBackendEvent("AllianceCheat", std::nullopt, [this](const std::string& result) {
    // Shows the backend's result string in both cases, so success appears as the text "success"
    // under the title.
    Message(result == "success" ? "AllianceCheat success:" : "AllianceCheat failed:", result, 2);
  });
}

}  // namespace korvath
