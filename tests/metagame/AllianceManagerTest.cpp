/*
 * Drives the alliance manager inside a menu scene whose backend client talks to a scripted
 * service. A test queues a reply in the service, triggers a load or a button, and runs a frame so
 * that the reply is handled. It then reads the outcome from the view's widgets, from dialogs found
 * by title and from the list of sent requests. The replies are built as whole alliance states, so
 * each one states the full member list, and the signed-in user's id decides whether the owner's or
 * a member's side is shown.
 */
#include <gtest/gtest.h>

#include "cards/GameData.h"
#include "engine/GameEngine.h"
#include "metagame/AllianceManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "scene/AllianceTemplates.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "services/WordFilter.h"
#include "shell/AllianceMemberView.h"
#include "shell/AllianceMembersDialog.h"
#include "shell/AllianceView.h"
#include "shell/JoinAllianceDialog.h"
#include "tests/presentation/PresentationScene.h"
#include "tests/services/ScriptedBackendService.h"

namespace korvath::test {
namespace {

using nlohmann::json;
using Scripted = ScriptedBackendService;

constexpr int64_t kHour = 3600;

// The menu scene with the backend client on a scripted service and the alliance manager with
// its real templates.
class AllianceManagerTest : public ::testing::Test {
 protected:
  // The templates are registered before objects are built, and assigned to the manager before a
  // test can load anything. User id "1" matches the owner that State() writes, so tests start on
  // the owner's side.
  void SetUp() override {
    AllianceTemplates::Register(scene.rt);
    SceneObject* managers = scene.rt.CreateObject("Alliances");
    managers->AddComponent<MetricsManager>();
    gs = managers->AddComponent<BackendClient>();
    gs->SetBackend(&service);
    data = managers->AddComponent<GameData>();
    data->usernamesData = "Brutus\nCassia\n";
    managers->AddComponent<WordFilter>("darn\n");
    alliances = managers->AddComponent<AllianceManager>();
    AllianceTemplates::Assign(*alliances);
    alliances->allianceViewParent = scene.menuCanvas->CreateChild("Empire");
    alliances->dialogParent = scene.menuCanvas->CreateChild("AllianceDialogs");
    scene.menu->user.userID = "1";
  }
  // Members are destroyed in reverse order, so the service goes before the scene that holds the
  // client. Detaching it here keeps the client from holding a pointer to a destroyed service.
  void TearDown() override { gs->SetBackend(nullptr); }

  void Answer() { scene.host.RunFrame(); }
  // The title must match exactly, trailing space included. Hidden dialogs still match, since only
  // destroyed ones are skipped; with no match the result is null, which callers assert on before
  // use.
  Dialog* DialogTitled(const std::string& title) {
    for (Dialog* dialog : scene.rt.root().GetComponentsInChildren<Dialog>())
      if (!dialog->gameObject().destroyed() && dialog->titleText && dialog->titleText->text == title) return dialog;
    return nullptr;
  }
  // Rows come in hierarchy order, which lets tests index them by position. The pointers belong to
  // the scene and are not owned here.
  std::vector<AllianceMemberView*> Rows(SceneObject* holder) {
    std::vector<AllianceMemberView*> rows;
    for (AllianceMemberView* row : holder->GetComponentsInChildren<AllianceMemberView>())
      if (!row->gameObject().destroyed()) rows.push_back(row);
    return rows;
  }

  // The tests use status 0 for an invited player, 1 for a member, 3 for the owner and 4 for a
  // request to join. The win times are Unix seconds, and 0 stands for no win.
  static json Member(const std::string& id, const std::string& name, int status, int64_t wonToday = 0,
                     int64_t wonYesterday = 0) {
    return {{"playerId", id}, {"playerName", name}, {"memberStatus", status}, {"timeWonToday", wonToday},
            {"timeWonYesterday", wonYesterday}};
  }
  // A whole alliance state owned by user 1 with the given members.
  static json State(json members, int64_t collected = 0) {
    int count = 0;
    // Only statuses 1 to 3 count as members. An owner with 3, a member with 1 and a guest with 0
    // give numMembers 2, though the list holds three entries.
    for (const json& member : members) count += member["memberStatus"] >= 1 && member["memberStatus"] <= 3;
    return {{"result", "success"},
            {"allianceData", {{"allianceId", "7"}, {"allianceCollectTime", collected}}},
            {"allianceInvites", json::array()},
            {"allianceDoc",
             {{"allianceId", "7"}, {"allianceName", "Iron <b>Hand</b>"}, {"allianceDescription", "We win"},
              {"owner", "1"}, {"numMembers", count}, {"members", members}}}};
  }
  // The reply is queued before Load() so that it is there when the request goes out; the frame
  // afterwards lets the manager take it in.
  void Apply(const json& state) {
    service.answers.push_back(Scripted::Ok(state));
    alliances->Load();
    Answer();
  }

  presentationtest::PresentationScene scene;
  Scripted service;
  BackendClient* gs = nullptr;
  GameData* data = nullptr;
  AllianceManager* alliances = nullptr;
};

TEST_F(AllianceManagerTest, RecencyAndWinDaysFollowTheDayBounds) {
  const int64_t now = GameEngine::UnixTimestamp(true), today = GameEngine::UnixTimestampAtStartOfDay(0);
  // The labels go by hours elapsed, not by calendar day: at 10:00 a win 23 hours ago fell on the
  // previous date and still reads "Active Today". Exactly seven days is already inactive.
  struct Case {
    int64_t wonToday;
    const char* recency;
  } cases[] = {{now - 23 * kHour, "ann Active Today"}, {now - 25 * kHour, "ann Active Recently"},
               {now - 4 * 24 * kHour, "ann Active This Week"}, {now - 7 * 24 * kHour, "ann Inactive"},
               {0, "ann Inactive"}};
  for (const Case& c : cases) {
    // The order differs from Member(): yesterday's win time comes third, today's fourth and the
    // status last.
    AllianceMember am{"2", "ann", 0, c.wonToday, 1};
    EXPECT_EQ(AllianceManager::GetRecencyString(am), c.recency);
  }
  // A win at 00:00:00 is today's, not yesterday's; a win just before is yesterday's.
  EXPECT_TRUE(AllianceManager::HasWonToday({"2", "ann", 0, today, 1}));
  EXPECT_FALSE(AllianceManager::HasWonYesterday({"2", "ann", 0, today, 1}));
  // The time sits in the field for today's win but lies before midnight, so it has to count as
  // yesterday's. A stored win thus moves to yesterday when the day turns, without a new reply.
  EXPECT_TRUE(AllianceManager::HasWonYesterday({"2", "ann", 0, today - 1, 1}));
  // A win today does not hide one from yesterday, because the separate field for yesterday is
  // looked at too.
  EXPECT_TRUE(AllianceManager::HasWonYesterday({"2", "ann", today - 10, now, 1}));
}

TEST_F(AllianceManagerTest, TheRewardCountsMembersWhoWonYesterdayOnceADay) {
  const int64_t today = GameEngine::UnixTimestampAtStartOfDay(0);
  // Only an invited entry won yesterday: the button and the dialog agree there is nothing to collect.
  Apply(State({Member("1", "me", 3), Member("2", "guest", 0, today - 60)}));
  EXPECT_FALSE(alliances->IsRewardAvailable());
  EXPECT_FALSE(alliances->allianceView->collectRewardAllianceButton->gameObject().activeSelf());

  Apply(State({Member("1", "me", 3), Member("2", "ann", 1, today - 60)}));
  EXPECT_TRUE(alliances->IsRewardAvailable());
  // The collect time equals the first second of today, so the bound is inclusive: that second
  // already uses up today's reward.
  Apply(State({Member("1", "me", 3), Member("2", "ann", 1, today - 60)}, today));
  EXPECT_FALSE(alliances->IsRewardAvailable());  // collected at the start of today

  Apply(State({Member("1", "me", 3), Member("2", "ann", 1, today - 60), Member("3", "guest", 0, today - 60)}));
  alliances->AllianceCollectReward();
  AllianceMembersDialog& dialog = *alliances->allianceCollectRewardDialog;
  ASSERT_EQ(Rows(dialog.allianceMembersHolder.Get()).size(), 2u);  // the invited entry is not listed
  EXPECT_EQ(Rows(dialog.allianceMembersHolder.Get())[1]->collectedText->text, "Yes");
  EXPECT_TRUE(dialog.collectRewardButton->gameObject().activeSelf());

  // The reply carries a collect time of now, which is what makes the reward unavailable once this
  // state is applied. The coins sit at the top level, beside the alliance data.
  json paid = State({Member("1", "me", 3), Member("2", "ann", 1, today - 60)}, GameEngine::UnixTimestamp(true));
  paid["coins"] = 10;
  service.answers.push_back(Scripted::Ok(paid));
  dialog.collectRewardButton->onClick.Invoke();
  Answer();
  Dialog* collected = DialogTitled("Reward Collected");
  ASSERT_TRUE(collected);
  EXPECT_EQ(collected->contentText->text,
            "You have received 10 coins. Come back tomorrow to collect your alliance reward again.");
  EXPECT_EQ(scene.menu->user.coins(), 10);
  EXPECT_FALSE(dialog.gameObject().activeSelf());
  EXPECT_FALSE(alliances->IsRewardAvailable());
}

TEST_F(AllianceManagerTest, TheOwnerSeesInviteUpToNineMembersAndRemoveOnOthersRows) {
  json members = json::array({Member("1", "me", 3)});
  // The loop adds seven members to the owner, and the next one makes nine. The request with status
  // 4 stays out of the count, so there is still room to invite.
  for (int i = 2; i <= 8; ++i) members.push_back(Member(std::to_string(i), "m" + std::to_string(i), 1));
  members.push_back(Member("9", "DARNbob", 1));
  members.push_back(Member("20", "asker", 4));
  Apply(State(members));
  AllianceView& view = *alliances->allianceView;
  EXPECT_TRUE(view.inviteAllianceButton->gameObject().activeSelf());
  EXPECT_TRUE(view.allianceRequestButton->gameObject().activeSelf());
  std::vector<AllianceMemberView*> rows = Rows(view.allianceMembersHolder.Get());
  ASSERT_EQ(rows.size(), 9u);  // the request has no row here
  EXPECT_EQ(rows[0]->playerId, "1");
  EXPECT_FALSE(rows[0]->removeFromAllianceButton->gameObject().activeSelf());
  EXPECT_TRUE(rows[1]->removeFromAllianceButton->gameObject().activeSelf());
  // The filter's list holds "darn" in lower case, so the match ignores case and "DARNbob" is left
  // as "bob".
  EXPECT_EQ(rows[8]->memberNameText->text, "bob");  // listed words leave players' names
  EXPECT_EQ(view.allianceName->text, "Iron <b>Hand</b>");
  EXPECT_FALSE(view.allianceName->richText);  // player text shows as typed

  // This is the tenth member, and at ten the invite button goes away even for the owner.
  members.push_back(Member("10", "m10", 1));
  Apply(State(members));
  EXPECT_FALSE(view.inviteAllianceButton->gameObject().activeSelf());

  // The id changes before the next Apply(), so that the same member list is laid out again for
  // user 2.
  scene.menu->user.userID = "2";  // a member who is not the owner
  Apply(State(members));
  EXPECT_FALSE(view.inviteAllianceButton->gameObject().activeSelf());
  EXPECT_FALSE(view.allianceEditButton->gameObject().activeSelf());
  for (AllianceMemberView* row : Rows(view.allianceMembersHolder.Get()))
    EXPECT_FALSE(row->removeFromAllianceButton->gameObject().activeSelf());
}

TEST_F(AllianceManagerTest, InvitingABotNameSendsNothingAndSaysSoASecondLater) {
  Apply(State({Member("1", "me", 3)}));
  // Loading the state has already sent a request, so the later check compares with this count
  // instead of zero.
  size_t sent = service.sent.size();
  alliances->AllianceInvite();
  Dialog* ask = DialogTitled("Invite to Alliance");
  ASSERT_TRUE(ask);
  ask->input1->SetText("Brutus");
  ask->HandleButton2();
  Answer();
  // The refusal must not show yet after one frame; running 1.1 seconds then passes the one-second
  // wait.
  EXPECT_FALSE(DialogTitled("Could not invite player "));
  scene.host.RunSeconds(1.1);
  Dialog* refused = DialogTitled("Could not invite player ");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->contentText->text, "Brutus is already a member of an alliance.");
  EXPECT_EQ(service.sent.size(), sent);

  // A real name is sent; its success has a sentence for a title.
  alliances->AllianceInvite();
  Dialog* again = DialogTitled("Invite to Alliance");
  again->input1->SetText("brutus");  // not a whole line of the table: case counts
  service.answers.push_back(Scripted::Ok(State({Member("1", "me", 3), Member("5", "brutus", 0)})));
  again->HandleButton2();
  Answer();
  EXPECT_EQ(service.sent.back().kind, "AllianceInvite");
  EXPECT_EQ(service.sent.back().attributes, json({{"playerName", "brutus"}}));
  ASSERT_TRUE(DialogTitled("Invitation Sent"));
}

TEST_F(AllianceManagerTest, FailuresShowTheirReasonAndOfflineSendsNothing) {
  scene.menu->isOffline = true;
  alliances->Load();
  EXPECT_TRUE(alliances->allianceViewComingSoon);
  EXPECT_TRUE(alliances->allianceViewComingSoon->gameObject().activeSelf());
  alliances->AllianceCreateOrEdit(true);
  Dialog* ask = DialogTitled("Create Alliance");
  ASSERT_TRUE(ask);
  ask->input1->SetText("Iron Hand");
  ask->input2->SetText("We win");
  ask->HandleButton2();
  Answer();
  Dialog* failed = DialogTitled("Could Not Create Alliance");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->contentText->text, "You are offline.");
  // Nothing has been sent since the test began, which covers both the offline load and the offline
  // create.
  EXPECT_TRUE(service.sent.empty());

  scene.menu->isOffline = false;
  alliances->AllianceCreateOrEdit(true);
  ask = DialogTitled("Create Alliance");
  ask->input1->SetText("!!!");  // the filter empties it: nothing is sent
  ask->HandleButton2();
  Answer();
  EXPECT_TRUE(service.sent.empty());

  // A transport failure reads "Could not contact server."; a refused fetch keeps the buttons hidden.
  service.answers.push_back(Scripted::Timeout());
  alliances->Load();
  Answer();
  Dialog* fetch = DialogTitled("Could Not Retrieve Data");
  ASSERT_TRUE(fetch);
  EXPECT_EQ(fetch->contentText->text, "Could not contact server.");
  EXPECT_FALSE(alliances->allianceView->joinAllianceButton->gameObject().activeSelf());
}

TEST_F(AllianceManagerTest, AcceptingARequestRemovesItsRowAtOnceAndTheLastOneClosesTheDialog) {
  Apply(State({Member("1", "me", 3), Member("20", "asker", 4)}));
  alliances->AllianceRequests();
  AllianceMembersDialog& dialog = *alliances->allianceRequestsDialog;
  std::vector<AllianceMemberView*> rows = Rows(dialog.allianceMembersHolder.Get());
  ASSERT_EQ(rows.size(), 1u);
  // The reply lists the asker with status 1, so no request is left once it is applied. That is why
  // the request button and the dialog are both hidden at the end.
  service.answers.push_back(Scripted::Ok(State({Member("1", "me", 3), Member("20", "asker", 1)})));
  rows[0]->acceptRequestButton->onClick.Invoke();
  // Checked before any frame runs: the row goes on the click itself and does not wait for the
  // server. The request is recorded at the same moment, with status 1 for the new member.
  EXPECT_TRUE(rows[0]->gameObject().destroyed());
  EXPECT_EQ(service.sent.back().attributes, json({{"userIdToModify", "20"}, {"memberStatus", 1}}));
  Answer();
  ASSERT_TRUE(DialogTitled("Successfully Accepted Player"));
  EXPECT_FALSE(alliances->allianceView->allianceRequestButton->gameObject().activeSelf());
  EXPECT_FALSE(dialog.gameObject().activeSelf());
}

}  // namespace
}  // namespace korvath::test
