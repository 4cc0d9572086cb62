#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace korvath {

// A member entry's status, as the backend keeps it. -1, sent to take a player out, is never stored.
enum class AllianceMemberStatus : int { INVITED = 0, MEMBER = 1, ADMIN = 2, OWNER = 3, REQUESTED = 4 };

// The player's membership.
struct AllianceData {
  std::string allianceId;  // "" outside any alliance
  int64_t lastCollectionTime = 0;  // the last daily reward collected (Unix seconds), 0 for never
};

// One entry of an alliance's member list.
struct AllianceMember {
  std::string playerId;
  std::string playerName;
  int64_t timeWonYesterday = 0;
  int64_t timeWonToday = 0;
  int memberStatus = 0;
  bool IsMember() const { return memberStatus >= 1 && memberStatus <= 3; }
};

// One alliance; members are filled only for the player's own.
struct AllianceDoc {
  std::string allianceId;
  std::string allianceName;
  std::string allianceDescription;
  std::string allianceOwnerName;
  std::string owner;  // the owner's user id
  int numMembers = 0;
  std::optional<std::vector<AllianceMember>> members;
};

// The backend's objects read by field name; keys that name no field are ignored and a field of
// the wrong kind keeps its default. None when the value is not an object.
std::optional<AllianceData> ReadAllianceData(const nlohmann::json& object);
std::optional<AllianceMember> ReadAllianceMember(const nlohmann::json& object);
std::optional<AllianceDoc> ReadAllianceDoc(const nlohmann::json& object);

}  // namespace korvath
