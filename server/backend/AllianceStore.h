#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/backend/Database.h"

namespace korvath::server {

// Member statuses as the client knows them; -1 in a change request takes a player out.
enum class AllianceStatus : int64_t { INVITED = 0, MEMBER = 1, ADMIN = 2, OWNER = 3, REQUESTED = 4 };

struct AllianceRow {
  int64_t id = 0;
  std::string name;
  std::string description;
  int64_t ownerID = 0;
  std::string ownerName;
  int64_t numMembers = 0;  // statuses MEMBER to OWNER
};

struct AllianceMemberRow {
  int64_t accountID = 0;
  std::string playerName;
  int64_t status = 0;
  int64_t timeWonToday = 0;
  int64_t timeWonYesterday = 0;
  int64_t winsCounted = 0;  // the booked wins already reported as alliance wins
};

// The alliance tables, through one connection; every statement is parameterised. Names are
// unique without regard to case.
class AllianceStore {
 public:
  static constexpr int64_t kMaxMembers = 10;

  explicit AllianceStore(DbConnection& db) : db_(db) {}
  void CreateSchema();

  // The alliance the account is a member of (MEMBER to OWNER); none outside any.
  std::optional<int64_t> MembershipOf(int64_t accountID);
  // With lock, the alliance row stays locked until the transaction ends.
  std::optional<AllianceRow> Find(int64_t allianceID, bool lock);
  // None when the name is taken.
  std::optional<int64_t> Create(const std::string& name, const std::string& description, int64_t ownerID, int64_t now);
  void SetDescription(int64_t allianceID, const std::string& description);
  void Delete(int64_t allianceID);

  std::vector<AllianceMemberRow> Members(int64_t allianceID);
  std::optional<AllianceMemberRow> Member(int64_t allianceID, int64_t accountID);
  // Adds the entry or changes its status.
  void SetStatus(int64_t allianceID, int64_t accountID, AllianceStatus status, int64_t winsCounted);
  void Remove(int64_t allianceID, int64_t accountID);
  // Drops the account's invitations and requests (once it has joined an alliance).
  void DropPending(int64_t accountID);
  void SetWins(int64_t allianceID, int64_t accountID, int64_t timeWonToday, int64_t timeWonYesterday, int64_t winsCounted);

  // Alliances that invited the account, and alliances with room that it is not in.
  std::vector<AllianceRow> Invitations(int64_t accountID);
  std::vector<AllianceRow> Open(int64_t accountID, int limit);

  // The booked wins of all months of the account.
  int64_t BookedWins(int64_t accountID);

 private:
  std::vector<AllianceRow> Rows(const std::string& where, const std::vector<SqlValue>& params);
  DbConnection& db_;
};

}  // namespace korvath::server
