/*
 * Plays the alliance events against the backend on two stores, SQLite and PostgreSQL, with the
 * token of each request deciding who acts. A refusal under the alliance rules comes back with
 * status 200 and a sentence in "result", while malformed attributes or a forbidden event give 400
 * or 403; the helpers expect 200, so those cases call Event directly. State builds up within a
 * test: an alliance is created, players are invited or ask to join, and only then can membership
 * change. The last two tests send competing requests from several threads and check that a single
 * one wins.
 */
#include <future>
#include <vector>

#include "tests/server/BackendFixture.h"

namespace korvath::test {
namespace {

using nlohmann::json;

class AllianceServerTest : public BackendFixture {
 protected:
  // EXPECT does not stop the test, so any status but 200 is reported here and the caller goes on
  // with an empty object, from which Result reads "".
  json Alliance(const std::string& token, const std::string& key, const json& attributes = json::object()) {
    Answer answer = Event(token, key, attributes);
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.status == 200 ? answer.data() : json::object();
  }
  std::string Result(const std::string& token, const std::string& key, const json& attributes = json::object()) {
    return Alliance(token, key, attributes).value("result", "");
  }
  // The player's id as its alliance entries name it.
  std::string PlayerID(const std::string& token, const std::string& name) {
    // Looks in the alliance of the token's own player, where a player who has only asked to join
    // is listed too. value() returns a copy that the loop keeps alive, so it does not matter that
    // the answer itself is already gone.
    for (const json& member : Alliance(token, "AllianceGetMyData")["allianceDoc"].value("members", json::array()))
      if (member["playerName"] == name) return member["playerId"];
    return "";
  }
  std::string Create(const std::string& token, const std::string& name) {
    json data = Alliance(token, "AllianceCreate", {{"allianceName", name}, {"allianceDescription", "We win"}});
    EXPECT_EQ(data["result"], "success") << data;
    return data["allianceData"].value("allianceId", "");
  }
  // Counts entries in the token's own alliance. In these tests 1 is a member who has joined and 3
  // is the owner.
  int Statuses(const std::string& token, int status) {
    int count = 0;
    for (const json& member : Alliance(token, "AllianceGetMyData")["allianceDoc"].value("members", json::array()))
      count += member["memberStatus"] == status;
    return count;
  }
};

TEST_P(AllianceServerTest, CreateInviteAcceptLeaveAndTheOwnersChanges) {
  std::string alice = Register("alice"), bob = Register("bob"), carol = Register("carol");
  std::string id = Create(alice, "Iron Hand");
  // Names are compared without regard to case, so "IRON hand" collides with "Iron Hand".
  EXPECT_EQ(Result(bob, "AllianceCreate", {{"allianceName", "IRON hand"}, {"allianceDescription", ""}}),
            "That alliance name already exists.");

  // An invitation: the state carries it, joining makes bob a member.
  ASSERT_EQ(Result(alice, "AllianceInvite", {{"playerName", "bob"}}), "success");
  json bobState = Alliance(bob, "AllianceGetMyData");
  ASSERT_EQ(bobState["allianceInvites"].size(), 1u);
  EXPECT_EQ(bobState["allianceInvites"][0]["allianceName"], "Iron Hand");
  EXPECT_EQ(bobState["allianceData"]["allianceId"], "");
  // The answer to a join already carries the new state: the alliance, its member count and the
  // invitation list, from which the used invitation is gone.
  json joined = Alliance(bob, "AllianceJoin", {{"allianceId", id}});
  ASSERT_EQ(joined["result"], "success");
  EXPECT_EQ(joined["allianceData"]["allianceId"], id);
  EXPECT_EQ(joined["allianceDoc"]["numMembers"], 2);
  EXPECT_TRUE(joined["allianceInvites"].empty());

  // A request: only the owner accepts it.
  ASSERT_EQ(Result(carol, "AllianceRequestMembership", {{"allianceId", id}}), "success");
  // The id is readable before carol is accepted, because her request is already an entry in the
  // alliance.
  std::string carolID = PlayerID(alice, "carol");
  ASSERT_FALSE(carolID.empty());
  EXPECT_EQ(Result(bob, "AllianceChangeMember", {{"userIdToModify", carolID}, {"memberStatus", 1}}),
            "Only the owner can change members.");
  // Status 3 is what the owner's own entry holds, and not even the owner can give it to someone
  // else.
  EXPECT_EQ(Result(alice, "AllianceChangeMember", {{"userIdToModify", carolID}, {"memberStatus", 3}}),
            "That member status cannot be set.");
  EXPECT_EQ(Result(alice, "AllianceChangeMember", {{"userIdToModify", carolID}, {"memberStatus", 1}}), "success");
  EXPECT_EQ(Statuses(alice, 1), 2);

  // A member's forged change of another member is refused and changes nothing.
  std::string aliceID = PlayerID(alice, "alice");
  // One attempt aims at the owner and the next at an ordinary member, so the refusal depends on
  // who sends the change and not on whom it names.
  EXPECT_EQ(Result(bob, "AllianceChangeMember", {{"userIdToModify", aliceID}, {"memberStatus", -1}}),
            "Only the owner can change members.");
  EXPECT_EQ(Result(carol, "AllianceChangeMember", {{"userIdToModify", PlayerID(alice, "bob")}, {"memberStatus", -1}}),
            "Only the owner can change members.");
  EXPECT_EQ(Statuses(alice, 1), 2);
  EXPECT_EQ(Statuses(alice, 3), 1);

  // Editing keeps the name; only the owner edits.
  json edited = Alliance(alice, "AllianceCreate", {{"allianceName", "Iron Hand"}, {"allianceDescription", "New words"}});
  // The create event doubles as the edit when the owner sends it, so the alliance's own name must
  // not count as taken.
  EXPECT_EQ(edited["allianceDoc"]["allianceDescription"], "New words");
  // The same event from an ordinary member is no edit. It is refused for his membership, although
  // the name is taken as well.
  EXPECT_EQ(Result(bob, "AllianceCreate", {{"allianceName", "Iron Hand"}, {"allianceDescription", "x"}}),
            "You are already a member of an alliance.");

  // The owner removes bob; carol leaves; the owner leaving deletes the alliance.
  EXPECT_EQ(Result(alice, "AllianceChangeMember", {{"userIdToModify", PlayerID(alice, "bob")}, {"memberStatus", -1}}),
            "success");
  EXPECT_EQ(Alliance(bob, "AllianceGetMyData")["allianceData"]["allianceId"], "");
  EXPECT_EQ(Result(carol, "AllianceQuit"), "success");
  EXPECT_EQ(Result(alice, "AllianceQuit"), "success");
  // The owner was the last one in, and leaving took the alliance away: the list is empty and the
  // old id can no longer be joined.
  EXPECT_TRUE(Alliance(bob, "AllianceListAlliances")["allianceList"].empty());
  EXPECT_EQ(Result(bob, "AllianceJoin", {{"allianceId", id}}), "That alliance no longer exists.");
}

TEST_P(AllianceServerTest, MembershipLimitsAndBadAttributes) {
  std::string owner = Register("owner");
  Create(owner, "Full House");
  EXPECT_EQ(Result(owner, "AllianceInvite", {{"playerName", "nobody"}}), "There is no player named nobody.");
  // Nine members and the owner make ten, which fills the alliance.
  for (int i = 1; i <= 9; ++i) {
    // member3 joined two passes earlier, and with the owner and four members there is still room,
    // so the refusal can only be about his membership.
    if (i == 5) {
      EXPECT_EQ(Result(owner, "AllianceInvite", {{"playerName", "member3"}}), "member3 is already a member of an alliance.");
    }
    std::string name = "member" + std::to_string(i), member = Register(name);
    ASSERT_EQ(Result(owner, "AllianceInvite", {{"playerName", name}}), "success");
    // The id comes from the invitation the new player received, the only one he has, which also
    // shows that it arrived.
    ASSERT_EQ(Result(member, "AllianceJoin", {{"allianceId", Alliance(member, "AllianceGetMyData")["allianceInvites"][0]["allianceId"]}}),
              "success");
  }
  std::string late = Register("late");
  EXPECT_EQ(Result(owner, "AllianceInvite", {{"playerName", "late"}}), "Your alliance is full.");
  EXPECT_TRUE(Alliance(late, "AllianceListAlliances")["allianceList"].empty());  // full ones are not listed
  // Malformed attributes are turned away by status, before any alliance rule answers with a
  // sentence.
  EXPECT_EQ(Event(late, "AllianceJoin", {{"allianceId", "1; DROP TABLE alliances"}}).status, 400);
  EXPECT_EQ(Event(late, "AllianceCreate", {{"allianceName", std::string(200, 'x')}}).status, 400);
  EXPECT_EQ(Event(late, "AllianceCheat").status, 403);  // cheats are for admins
}

TEST_P(AllianceServerTest, AWinCountsOnlyWhenTheLadderBookedItAndTheRewardIsPaidOnce) {
  // The alliance's owner is an admin account because the cheat further down is closed to ordinary
  // players.
  ASSERT_EQ(AdminCreate("boss", "secret99"), 0);
  std::string boss = Login("boss", "secret99"), ally = Register("ally");
  std::string id = Create(boss, "Night Watch");
  ASSERT_EQ(Result(boss, "AllianceInvite", {{"playerName", "ally"}}), "success");
  ASSERT_EQ(Result(ally, "AllianceJoin", {{"allianceId", id}}), "success");

  // A claimed win with nothing booked is refused.
  EXPECT_EQ(Result(ally, "AllianceUpdatePlay"), "No new win to report.");
  ASSERT_EQ(Event(ally, "UpdateUserStats", {{"score", -1}, {"wins", 0}, {"losses", 0}, {"abandons", 1}, {"ties", 0}}).status, 200);
  // The played match has to be booked first; only then does AllianceUpdatePlay find a win to
  // report.
  ASSERT_EQ(Book(ally, 3, PlayUntil(ally, 2, "Won")).status, 200);
  json reported = Alliance(ally, "AllianceUpdatePlay");
  ASSERT_EQ(reported["result"], "success");
  bool wonToday = false;
  for (const json& member : reported["allianceDoc"]["members"])
    wonToday |= member["playerName"] == "ally" && member["timeWonToday"].get<int64_t>() > 0;
  EXPECT_TRUE(wonToday);
  EXPECT_EQ(Result(ally, "AllianceUpdatePlay"), "No new win to report.");  // one booked win, one report

  // Today's win pays tomorrow: nothing yet.
  EXPECT_EQ(Result(ally, "AllianceCollectReward"), "No one won yesterday, try again tomorrow.");
  // The admin's cheat marks both as yesterday's winners: 20 coins, once.
  ASSERT_EQ(Result(boss, "AllianceCheat"), "success");
  json paid = Alliance(boss, "AllianceCollectReward");
  ASSERT_EQ(paid["result"], "success");
  EXPECT_EQ(paid["coins"], 20);
  EXPECT_GT(paid["allianceData"]["allianceCollectTime"].get<int64_t>(), 0);
  EXPECT_EQ(Result(boss, "AllianceCollectReward"), "Come back tomorrow to collect your reward.");
  // Read after the second, refused collection: a repeated payment would show as 40.
  EXPECT_EQ(Account(boss)["currency1"], 20);
  EXPECT_EQ(Account(boss)["scriptData"]["allianceDoc"]["allianceName"], "Night Watch");  // the download carries the state
}

// An owner accepts a player's request while that player joins another alliance by invitation:
// the player ends in exactly one of them, however the two interleave.
TEST_P(AllianceServerTest, AcceptAndJoinAtOnceLeaveThePlayerInOneAlliance) {
  std::string first = Register("first"), second = Register("second");
  std::string firstID = Create(first, "First"), secondID = Create(second, "Second");
  // Which request gets in first varies from run to run, so the race is repeated with a new player
  // each time.
  for (int run = 0; run < 25; ++run) {
    SCOPED_TRACE(run);
    std::string name = "racer" + std::to_string(run);
    std::string racer = Register(name);
    ASSERT_EQ(Result(racer, "AllianceRequestMembership", {{"allianceId", firstID}}), "success");
    ASSERT_EQ(Result(second, "AllianceInvite", {{"playerName", name}}), "success");
    // Looked up before the threads start, so that each side of the race is a single request.
    std::string racerID = PlayerID(first, name);
    // launch::async forces a thread of its own. Under the default policy the call could wait until
    // get() and the two would simply run one after the other.
    auto accept = std::async(std::launch::async, [&] {
      return Result(first, "AllianceChangeMember", {{"userIdToModify", racerID}, {"memberStatus", 1}});
    });
    auto join = std::async(std::launch::async, [&] { return Result(racer, "AllianceJoin", {{"allianceId", secondID}}); });
    int joined = (accept.get() == "success") + (join.get() == "success");
    EXPECT_EQ(joined, 1);
    // The answers alone are not enough, as both alliances could have stored the player. The owners
    // hold status 3 and a pending request is not status 1, so the racer is the only one who can be
    // counted.
    EXPECT_EQ(Statuses(first, 1) + Statuses(second, 1), 1);
    // The winner lets go, so the next run starts from two alliances of their owners alone.
    ASSERT_EQ(Result(racer, "AllianceQuit"), "success");
  }
}

// Creates of one name at once: one alliance, and every other creator hears the name is taken.
TEST_P(AllianceServerTest, CreatesOfOneNameAtOnceMakeOneAlliance) {
  std::vector<std::string> tokens;
  // All founders are registered beforehand, leaving only the creates to collide.
  for (int i = 0; i < 8; ++i) tokens.push_back(Register("founder" + std::to_string(i)));
  std::vector<std::future<Answer>> creates;
  for (const std::string& token : tokens)
    creates.push_back(std::async(std::launch::async, [this, token] {
      // Event is used instead of Result so that the status is checked on the main thread, once the
      // answers are collected.
      return Event(token, "AllianceCreate", {{"allianceName", "Same Name"}, {"allianceDescription", ""}});
    }));
  int made = 0;
  for (auto& create : creates) {
    Answer answer = create.get();
    // Leaving early here is orderly: a future from std::async waits for its thread when destroyed,
    // so no request outlives the test.
    ASSERT_EQ(answer.status, 200) << answer.body;
    std::string result = answer.data().value("result", "");
    if (result == "success") ++made;
    else EXPECT_EQ(result, "That alliance name already exists.");
  }
  // Zero would be wrong too: the creates may not all refuse one another.
  EXPECT_EQ(made, 1);
}

// Each of the five tests runs once per store, ten runs in all, and a rule has to hold on both.
INSTANTIATE_TEST_SUITE_P(Stores, AllianceServerTest, ::testing::Values("sqlite", "postgresql"), KindName);

}  // namespace
}  // namespace korvath::test
