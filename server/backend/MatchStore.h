#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/backend/Database.h"
#include "server/backend/RelayedMatches.h"

namespace korvath::server {

// The first answer of a paying request, kept by the request id its sender gave.
struct KeptAnswer {
  std::string eventKey;
  std::string answer;  // the answer's script data as JSON
};

// A match the server dealt: the seed it must be played with, and what of it has been booked.
struct MatchTicket {
  std::string id;
  int64_t accountID = 0;
  int gameType = 0;
  std::string levelID;  // a campaign level's, or a tutorial's id
  int32_t seed = 0;
  enum State { OPEN = 0, BOOKED = 1, PAID = 2 };
  int state = OPEN;    // OPEN until its record is checked and booked; PAID once its chest is
  int chestTier = -1;  // the chest its booked outcome earned, -1 for none

  // An online match (vs anyone, vs a friend): booked from what the room relayed.
  static bool Online(int gameType) { return gameType == 2 || gameType == 4; }
};

// Request answers and match tickets, through one connection, inside the event's transaction.
class MatchStore {
 public:
  static constexpr int64_t kAnswerSeconds = 7 * 24 * 3600;  // how long a resend gets the first answer
  static constexpr int64_t kTicketSeconds = 24 * 3600;      // a match not claimed by then pays nothing
  static constexpr int kOpenTicketsPerAccount = 16;

  explicit MatchStore(DbConnection& db) : db_(db) {}
  void CreateSchema();

  std::optional<KeptAnswer> Answer(int64_t accountID, const std::string& requestID);
  void KeepAnswer(int64_t accountID, const std::string& requestID, const KeptAnswer& answer, int64_t now);

  // Deals a ticket; the account's oldest open tickets beyond kOpenTicketsPerAccount lapse.
  void AddTicket(const MatchTicket& ticket, int64_t now);
  // The account's ticket of that id still within its time; none otherwise.
  std::optional<MatchTicket> Ticket(int64_t accountID, const std::string& ticketID, int64_t now);
  void SetTicketState(const std::string& ticketID, int state, int chestTier);
  // The ticket of that id, whoever's, still within its time: a room presents a ticket without
  // an account.
  std::optional<MatchTicket> AnyTicket(const std::string& ticketID, int64_t now);

  // The match a room relayed on a ticket, kept as long as the ticket is; the first one stays.
  void KeepRelayed(const std::string& ticketID, const RelayedMatch& match, int64_t now);
  std::optional<RelayedMatch> Relayed(const std::string& ticketID, int64_t now);
  bool HasRelayed(const std::string& ticketID, int64_t now);

  // Whether a record of that hash has paid the account already (offline matches); marks it.
  bool RecordBooked(int64_t accountID, const std::string& recordHash);
  void BookRecord(int64_t accountID, const std::string& recordHash, int64_t now);
  int64_t RecordsSince(int64_t accountID, int64_t since);  // records booked since then

 private:
  DbConnection& db_;
};

}  // namespace korvath::server
