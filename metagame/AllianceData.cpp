/*
 * Turns the backend's JSON objects into alliance structs, one field at a time. Each reader starts
 * from a default struct and lets the Read overloads overwrite the fields whose key and kind fit,
 * so a partial answer still gives a usable value.
 */
#include "metagame/AllianceData.h"

namespace korvath {

using nlohmann::json;

namespace {

void Read(const json& object, const char* key, std::string& field) {
  auto it = object.find(key);
  if (it != object.end() && it->is_string()) field = it->get<std::string>();
}

// Takes the number fields; for a std::string field the plain overload above wins over the
// template.
template <typename Number>
void Read(const json& object, const char* key, Number& field) {
  auto it = object.find(key);
  // A fraction such as 3.0 does not count as an integer here, so it leaves the default, as the
  // text "3" does.
  if (it != object.end() && it->is_number_integer()) field = static_cast<Number>(it->get<int64_t>());
}

}  // namespace

std::optional<AllianceData> ReadAllianceData(const json& object) {
  if (!object.is_object()) return std::nullopt;
  AllianceData data;
  Read(object, "allianceId", data.allianceId);
  Read(object, "allianceCollectTime", data.lastCollectionTime);
  return data;
}

std::optional<AllianceMember> ReadAllianceMember(const json& object) {
  if (!object.is_object()) return std::nullopt;
  AllianceMember member;
  Read(object, "playerId", member.playerId);
  Read(object, "playerName", member.playerName);
  Read(object, "timeWonToday", member.timeWonToday);
  Read(object, "timeWonYesterday", member.timeWonYesterday);
  Read(object, "memberStatus", member.memberStatus);
  return member;
}

// Leaves doc.members unset: AllianceManager reads the member list itself, since it also sorts it.
std::optional<AllianceDoc> ReadAllianceDoc(const json& object) {
  if (!object.is_object()) return std::nullopt;
  AllianceDoc doc;
  Read(object, "allianceId", doc.allianceId);
  Read(object, "allianceName", doc.allianceName);
  Read(object, "allianceDescription", doc.allianceDescription);
  Read(object, "allianceOwnerName", doc.allianceOwnerName);
  Read(object, "owner", doc.owner);
  Read(object, "numMembers", doc.numMembers);
  return doc;
}

}  // namespace korvath
