/*
 * Answers the alliance requests of players: FindAllianceEvent maps a key to a handler, which
 * checks the rules through an AllianceStore on the request's connection, writes, and answers with
 * the state read back from the database. A broken rule comes back as a text, while a malformed
 * allianceId is thrown as a BackendError. Handlers that depend on the owner or the member count
 * lock the alliance row before they check, which holds only inside a transaction. Wins pass from
 * the booked count through UpdatePlay into two time columns, which CollectReward reads the day
 * after.
 */
#include "server/backend/AllianceEvents.h"

#include <map>

#include "server/backend/AllianceStore.h"
#include "server/backend/BackendError.h"

namespace korvath::server {

using nlohmann::json;

namespace {

// In seconds, like all the times here.
constexpr int64_t kDay = 86400;
constexpr int kCoinsPerWinner = 10;
constexpr int kListedAlliances = 20;
constexpr size_t kMaxNameBytes = 100;         // 25 characters of any script
constexpr size_t kMaxDescriptionBytes = 480;  // 120 characters
constexpr const char* kCollectTime = "allianceCollectTime";

json Result(const std::string& text) { return {{"result", text}}; }

// The answer of a change that was made: "success" and the whole state after it.
json Success(EventContext& context) {
  // The state is read back over the event's own connection, so this has to come after the event's
  // last write.
  json data = AllianceState(context.store.db(), context.account);
  data["result"] = "success";
  return data;
}

json DocOf(const AllianceRow& row) {
  // Ids go out as decimal text, not as JSON numbers; AllianceID and ChangeMember take them back in
  // that form.
  return {{"allianceId", std::to_string(row.id)}, {"allianceName", row.name},
          {"allianceDescription", row.description}, {"allianceOwnerName", row.ownerName},
          {"owner", std::to_string(row.ownerID)},   {"numMembers", row.numMembers}};
}

json DocsOf(const std::vector<AllianceRow>& rows) {
  json docs = json::array();
  for (const AllianceRow& row : rows) docs.push_back(DocOf(row));
  return docs;
}

// Builds the id digit by digit, so a sign, a space or a letter is refused: "42" gives 4, then 4 *
// 10 + 2 = 42.
int64_t AllianceID(const EventContext& context) {
  const std::string text = Str(context.attributes, "allianceId", 20);
  int64_t id = 0;
  for (char c : text) {
    if (c < '0' || c > '9') throw BackendError(BackendError::BAD_VALUE, "Bad attribute allianceId");
    id = id * 10 + (c - '0');
  }
  return id;
}

std::string Description(const EventContext& context) {
  auto it = context.attributes.find("allianceDescription");
  // A missing description and an empty one both mean "none" and end here; any other value, one
  // that is not a string included, goes on to the checks of Text.
  if (it == context.attributes.end() || (it->is_string() && it->get<std::string>().empty())) return "";
  return Text(*it, "allianceDescription", kMaxDescriptionBytes);
}

// Both columns must be looked at: a win stays in timeWonToday until the next report moves it, so
// yesterday's win is still there for a player who has not won since. With today = 172800, times
// from 86400 to 172799 count.
bool WonYesterday(const AllianceMemberRow& member, int64_t today) {
  auto inYesterday = [today](int64_t time) { return time >= today - kDay && time < today; };
  return inYesterday(member.timeWonToday) || inYesterday(member.timeWonYesterday);
}

// MEMBER to OWNER; the SQL of AllianceStore spells the same range as BETWEEN 1 AND 3, so a new
// status has to fit both.
bool IsMember(int64_t status) { return status >= 1 && status <= 3; }

// ---- the events -------------------------------------------------------------------------------

json GetMyData(EventContext& context) { return Success(context); }

// Creates an alliance, or, for its owner naming it, edits its description.
json Create(EventContext& context) {
  AllianceStore alliances(context.store.db());
  const std::string name = Str(context.attributes, "allianceName", kMaxNameBytes);
  const std::string description = Description(context);
  // An account that is in an alliance never gets past this block: it either edits its own alliance
  // or is refused.
  if (auto own = alliances.MembershipOf(context.account.id)) {
    auto alliance = alliances.Find(*own, true);
    // Names are compared by their keys, as the table does for uniqueness. The stored spelling of
    // the name stays as it was; only the description is written.
    if (alliance && alliance->ownerID == context.account.id &&
        AccountStore::NameKey(alliance->name) == AccountStore::NameKey(name)) {
      alliances.SetDescription(alliance->id, description);
      return Success(context);
    }
    return Result("You are already a member of an alliance.");
  }
  if (!alliances.Create(name, description, context.account.id, context.now))
    return Result("That alliance name already exists.");
  // Only after the create succeeded, so a player whose name was taken keeps their invitations. The
  // new OWNER entry is not a pending one and stays.
  alliances.DropPending(context.account.id);
  return Success(context);
}

json Invite(EventContext& context) {
  AllianceStore alliances(context.store.db());
  const std::string playerName = Str(context.attributes, "playerName");
  auto own = alliances.MembershipOf(context.account.id);
  // The lock comes before the checks, so the owner and the member count cannot change under them
  // by another event that locks the same alliance.
  auto alliance = own ? alliances.Find(*own, true) : std::nullopt;
  if (!alliance || alliance->ownerID != context.account.id) return Result("Only the owner can invite players.");
  // Open invitations take no place: with 9 members several players can be invited, the first to
  // join makes 10, and Join turns the others away.
  if (alliance->numMembers >= AllianceStore::kMaxMembers) return Result("Your alliance is full.");
  auto login = context.store.FindLogin(playerName);
  if (!login) return Result("There is no player named " + playerName + ".");
  const int64_t invited = login->first;
  if (alliances.MembershipOf(invited)) return Result(playerName + " is already a member of an alliance.");
  // Only a standing invitation stops here. An entry with status REQUESTED goes on and becomes an
  // invitation, which the player can then accept through Join.
  auto entry = alliances.Member(alliance->id, invited);
  if (entry && entry->status == static_cast<int64_t>(AllianceStatus::INVITED))
    return Result(playerName + " is already invited.");
  // The 0 counted wins have no effect while the entry is pending; becoming a member sets the real
  // starting count.
  alliances.SetStatus(alliance->id, invited, AllianceStatus::INVITED, 0);
  return Success(context);
}

json RequestMembership(EventContext& context) {
  AllianceStore alliances(context.store.db());
  auto alliance = alliances.Find(AllianceID(context), true);
  if (!alliance) return Result("That alliance no longer exists.");
  if (alliances.MembershipOf(context.account.id)) return Result("You are already a member of an alliance.");
  if (alliance->numMembers >= AllianceStore::kMaxMembers) return Result("That alliance is full.");
  auto entry = alliances.Member(alliance->id, context.account.id);
  // There is one entry for each pair of alliance and player, so a request would overwrite the
  // invitation, and the player would then need the owner's consent again.
  if (entry && entry->status == static_cast<int64_t>(AllianceStatus::INVITED))
    return Result("You are already invited: join from your invitations.");
  alliances.SetStatus(alliance->id, context.account.id, AllianceStatus::REQUESTED, 0);
  return Success(context);
}

json Join(EventContext& context) {
  AllianceStore alliances(context.store.db());
  // Locked before the member count is read, so two players joining at once cannot both take the
  // tenth place.
  auto alliance = alliances.Find(AllianceID(context), true);
  if (!alliance) return Result("That alliance no longer exists.");
  auto entry = alliances.Member(alliance->id, context.account.id);
  if (!entry || entry->status != static_cast<int64_t>(AllianceStatus::INVITED))
    return Result("You have no invitation from that alliance.");
  if (alliances.MembershipOf(context.account.id)) return Result("You are already a member of an alliance.");
  if (alliance->numMembers >= AllianceStore::kMaxMembers) return Result("That alliance is full.");
  // This also deletes the invitation being accepted, so SetStatus inserts a new entry whose win
  // times start at 0.
  alliances.DropPending(context.account.id);
  // The wins booked so far are the starting count, so that earlier wins bring the new alliance
  // nothing: who joins with 12 booked wins can report the next at 13.
  alliances.SetStatus(alliance->id, context.account.id, AllianceStatus::MEMBER, alliances.BookedWins(context.account.id));
  return Success(context);
}

json RemoveInvite(EventContext& context) {
  AllianceStore alliances(context.store.db());
  const int64_t allianceID = AllianceID(context);
  auto entry = alliances.Member(allianceID, context.account.id);
  // The status check keeps this event from removing a membership or a request, which are entries
  // in the same table.
  if (!entry || entry->status != static_cast<int64_t>(AllianceStatus::INVITED))
    return Result("You have no invitation from that alliance.");
  alliances.Remove(allianceID, context.account.id);
  return Success(context);
}

// A member leaves; when the owner leaves, the alliance is deleted.
json Quit(EventContext& context) {
  AllianceStore alliances(context.store.db());
  auto own = alliances.MembershipOf(context.account.id);
  auto alliance = own ? alliances.Find(*own, true) : std::nullopt;
  if (!alliance) return Result("You are not a member of an alliance.");
  // The owner cannot leave an alliance behind, since its row names the owner; deleting it takes
  // out the other members, invitations and requests too.
  if (alliance->ownerID == context.account.id)
    alliances.Delete(alliance->id);
  else
    alliances.Remove(alliance->id, context.account.id);
  return Success(context);
}

// Only the owner changes an entry: 1 accepts a request, -1 takes an entry out.
json ChangeMember(EventContext& context) {
  AllianceStore alliances(context.store.db());
  const std::string userID = Str(context.attributes, "userIdToModify", 20);
  const int status = Int(context.attributes, "memberStatus");
  if (status != 1 && status != -1) return Result("That member status cannot be set.");
  auto own = alliances.MembershipOf(context.account.id);
  auto alliance = own ? alliances.Find(*own, true) : std::nullopt;
  if (!alliance || alliance->ownerID != context.account.id) return Result("Only the owner can change members.");
  std::optional<AllianceMemberRow> entry;
  // Compares ids as text, so a userIdToModify that is no number simply matches nobody. Members
  // also lists invitations and requests, which is how a request is found here.
  for (const AllianceMemberRow& member : alliances.Members(alliance->id))
    if (std::to_string(member.accountID) == userID) entry = member;
  if (!entry) return Result("That player is not in your alliance.");
  // Taking the owner's entry out would leave an alliance whose owner is no member; the owner
  // leaves through Quit.
  if (entry->accountID == context.account.id) return Result("The owner cannot change their own membership.");
  // Works for an entry of any status: it expels a member, declines a request or withdraws an
  // invitation.
  if (status == -1) {
    alliances.Remove(alliance->id, entry->accountID);
    return Success(context);
  }
  // An invited player cannot be made a member by the owner; that takes the player's own Join.
  if (entry->status != static_cast<int64_t>(AllianceStatus::REQUESTED)) return Result("That player has not asked to join.");
  if (alliance->numMembers >= AllianceStore::kMaxMembers) return Result("Your alliance is full.");
  // The player's own events lock its account: joining elsewhere now waits for this, or this for it.
  context.store.Lock(entry->accountID);
  if (alliances.MembershipOf(entry->accountID)) {
    alliances.Remove(alliance->id, entry->accountID);
    return Result("That player has joined another alliance.");
  }
  // Deletes the accepted request along with the player's other pending entries; SetStatus then
  // inserts the membership afresh, with the wins booked until now as its starting count.
  alliances.DropPending(entry->accountID);
  alliances.SetStatus(alliance->id, entry->accountID, AllianceStatus::MEMBER, alliances.BookedWins(entry->accountID));
  return Success(context);
}

// A win counts for the alliance only when the ladder booked it: the player's booked wins must
// have grown since the last report.
json UpdatePlay(EventContext& context) {
  AllianceStore alliances(context.store.db());
  auto own = alliances.MembershipOf(context.account.id);
  if (!own) return Result("You are not a member of an alliance.");
  auto member = alliances.Member(*own, context.account.id);
  const int64_t booked = alliances.BookedWins(context.account.id);
  // Equal counts mean that nothing was booked since the last report, so sending the same win twice
  // changes nothing.
  if (!member || booked <= member->winsCounted) return Result("No new win to report.");
  const int64_t today = StartOfDay(context.now);
  // The last win moves to yesterday's column when it was made before today.
  const int64_t yesterday = member->timeWonToday < today ? member->timeWonToday : member->timeWonYesterday;
  // Stores the full booked count, so one report uses up all wins until now: going from 12 to 15 is
  // one report, and the next needs 16.
  alliances.SetWins(*own, context.account.id, context.now, yesterday, booked);
  return Success(context);
}

// Once a day: 10 coins for each member (statuses 1 to 3) who won yesterday.
json CollectReward(EventContext& context) {
  AllianceStore alliances(context.store.db());
  auto own = alliances.MembershipOf(context.account.id);
  if (!own) return Result("You are not a member of an alliance.");
  const int64_t today = StartOfDay(context.now);
  // A player who never collected has the time 0 and passes. The limit is the calendar day in UTC,
  // not 24 hours: collecting at 23:59 allows the next at 00:00.
  if (context.account.profile.value(kCollectTime, int64_t{0}) >= today) return Result("Come back tomorrow to collect your reward.");
  int winners = 0;
  // Pending entries are in this list as well, hence the status test. The collecting player counts
  // like the others and need not have won.
  for (const AllianceMemberRow& member : alliances.Members(*own))
    winners += IsMember(member.status) && WonYesterday(member, today);
  // Leaves before the collect time is written, so an attempt without winners does not use up the
  // day.
  if (winners == 0) return Result("No one won yesterday, try again tomorrow.");
  // Calculated in 64 bits so that the sum cannot overflow an int before Set gets it; 3 winners add
  // 30 coins.
  Set(context, "coins", int64_t{Get(context, "coins")} + int64_t{winners} * kCoinsPerWinner);
  context.account.profile[kCollectTime] = context.now;
  json data = Success(context);
  // The alliance state has no coins in it, so the new balance is added to the answer here.
  data.update(Keys(context, {"coins"}));
  return data;
}

json ListAlliances(EventContext& context) {
  AllianceStore alliances(context.store.db());
  // Answers with the list alone, without the player's alliance state.
  return {{"result", "success"}, {"allianceList", DocsOf(alliances.Open(context.account.id, kListedAlliances))}};
}

// A test aid for admins: every member of the player's alliance won yesterday, and the player
// may collect again.
json Cheat(EventContext& context) {
  AllianceStore alliances(context.store.db());
  auto own = alliances.MembershipOf(context.account.id);
  if (!own) return Result("You are not a member of an alliance.");
  // Noon of the day before, well inside the range that WonYesterday tests.
  const int64_t yesterday = StartOfDay(context.now) - kDay / 2;
  // Today's win and the counted wins are passed back unchanged, because SetWins overwrites all
  // three columns.
  for (const AllianceMemberRow& member : alliances.Members(*own))
    alliances.SetWins(*own, member.accountID, member.timeWonToday, yesterday, member.winsCounted);
  context.account.profile[kCollectTime] = 0;
  // The profile is written directly here and not through Set, so the change is flagged by hand.
  context.changed = true;
  return Success(context);
}

}  // namespace

// The second modulo keeps the remainder from 0 to 86399 for times before 1970 too, where % alone
// gives a negative one. 180000 has the remainder 7200 and gives 172800; -1 has 86399 and gives
// -86400.
int64_t StartOfDay(int64_t unixSeconds) { return unixSeconds - ((unixSeconds % kDay) + kDay) % kDay; }

json AllianceState(DbConnection& db, const Account& account) {
  AllianceStore alliances(db);
  auto own = alliances.MembershipOf(account.id);
  // Outside an alliance the id is "" and the document below stays an empty object, so the keys are
  // there in either case.
  json data = {{"allianceId", own ? std::to_string(*own) : ""},
               {kCollectTime, account.profile.value(kCollectTime, int64_t{0})}};
  json doc = json::object();
  if (own) {
    // Read without a lock, as nothing is decided from it.
    if (auto alliance = alliances.Find(*own, false)) {
      doc = DocOf(*alliance);
      // Holds invited and requesting players too, told apart by memberStatus, so it can be longer
      // than numMembers says.
      doc["members"] = json::array();
      for (const AllianceMemberRow& member : alliances.Members(*own))
        doc["members"].push_back({{"playerId", std::to_string(member.accountID)},
                                  {"playerName", member.playerName},
                                  {"timeWonToday", member.timeWonToday},
                                  {"timeWonYesterday", member.timeWonYesterday},
                                  {"memberStatus", member.status}});
    }
  }
  return {{"allianceData", data}, {"allianceInvites", DocsOf(alliances.Invitations(account.id))}, {"allianceDoc", doc}};
}

const EventEntry* FindAllianceEvent(const std::string& eventKey) {
  // Built on the first call and kept from then on, so the pointers handed out stay valid between
  // requests. AllianceCheat alone sets the second field of its entry.
  static const std::map<std::string, EventEntry> events = {
      {"AllianceGetMyData", {GetMyData}},
      {"AllianceCreate", {Create}},
      {"AllianceInvite", {Invite}},
      {"AllianceRequestMembership", {RequestMembership}},
      {"AllianceJoin", {Join}},
      {"AllianceRemoveInvite", {RemoveInvite}},
      {"AllianceQuit", {Quit}},
      {"AllianceUpdatePlay", {UpdatePlay}},
      {"AllianceCheat", {Cheat, true}},
      {"AllianceChangeMember", {ChangeMember}},
      {"AllianceCollectReward", {CollectReward}},
      {"AllianceListAlliances", {ListAlliances}},
  };
  auto it = events.find(eventKey);
  return it == events.end() ? nullptr : &it->second;
}

}  // namespace korvath::server
