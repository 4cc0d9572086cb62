#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "server/Listener.h"
#include "server/backend/AccountStore.h"
#include "server/backend/AnalyticsStore.h"
#include "server/backend/Economy.h"
#include "server/backend/LoginThrottle.h"
#include "server/backend/MatchCheck.h"
#include "server/backend/MinuteLimit.h"
#include "server/backend/RelayedMatches.h"
#include "server/backend/WorkerPool.h"

namespace korvath::server {

// The backend over HTTP with JSON bodies, under /backend/:
//   POST register {userName, password, displayName}  -> {userId, authToken}
//   POST login    {userName, password}               -> {userId, authToken}
//   POST account                                     -> {displayName, currency1, scriptData}
//   POST event    {eventKey, attributes}             -> {scriptData}
//   POST logout
// and, for the analytics client, the form posts /httpapi and /identify (AnalyticsSink).
// Requests after login carry "Authorization: Bearer TOKEN". A refusal answers {"error": {"error":
// TEXT}} with a 4xx status. The database work runs on a worker pool, never on the I/O thread;
// logins and registrations, whose password hashes are slow and large, on a small pool of their
// own. A pool with too many requests waiting answers 503 at once.
class Backend {
 public:
  struct Options {
    std::string db = "korvath.db";  // a SQLite file or postgresql://...
    int workers = 8;
    int loginWorkers = 2;           // each argon2id hash holds 64 MiB while it runs
    size_t maxWaiting = 1024;       // requests waiting for a worker
    size_t maxWaitingLogins = 8;
    int minimumAPIVersion = 7;      // the oldest client API the server serves
    int aiSeconds = 20;             // matchmaking wait before a computer opponent
    std::string analyticsKey;       // the key analytics uploads must carry; none: the sink takes nothing
  };

  // Opens the database and makes its tables; throws when either fails.
  Backend(Options options, Economy economy);
  ~Backend();

  // Takes the requests under /backend/ and the analytics posts; answers through reply, from a
  // worker thread.
  bool Handle(HttpRequest& request, const boost::asio::ip::address& client, HttpReply& reply);

  static constexpr int kMetricsPerMinute = 10;          // SaveMetrics per account
  static constexpr int kAnalyticsPerMinute = 30;        // analytics posts per user id
  static constexpr int kAnalyticsPerAddressMinute = 120;
  // Makes an admin or operator account (for the terminal); returns an error text, empty on success.
  std::string CreateAccount(const std::string& userName, const std::string& password, const std::string& role);
  // The most recent analytics uploads, newest first (for the terminal).
  std::vector<AnalyticsEvent> RecentAnalytics(int count);

  // The rooms' side of online matches. A ticket a room peer presents is checked on a worker:
  // done gets its account when it is an open online match's ticket that no room has relayed a
  // match on yet; none otherwise, or when the workers are busy.
  void CheckRoomTicket(const std::string& ticketID, std::function<void(std::optional<int64_t> accountID)> done);
  // What the rooms relay on tickets; a closed room's started matches are stored by KeepRelayed
  // on a worker, then forgotten in memory.
  RelayedMatches& relayed() { return relayed_; }
  void KeepRelayed(RelayedMatches::RoomID room);

  // State of one worker: its own connection and random generator.
  struct Worker {
    std::unique_ptr<DbConnection> db;
    std::mt19937_64 rng{std::random_device{}()};
  };

 private:
  // Runs work on the worker's connection, made when it has none. After a lost connection (the
  // database restarted) or a transaction ended by a concurrent one, once more on a fresh one.
  template <typename Work>
  auto OnDatabase(Worker& worker, Work&& work);
  HttpResponse Serve(Worker& worker, const HttpRequest& request, const std::string& client);
  HttpResponse ServeAnalytics(Worker& worker, const HttpRequest& request, const std::string& client);
  nlohmann::json Register(AccountStore& store, const nlohmann::json& body);
  nlohmann::json Login(AccountStore& store, const nlohmann::json& body, const std::string& client);
  nlohmann::json AccountDetails(AccountStore& store, int64_t accountID);
  nlohmann::json Event(Worker& worker, AccountStore& store, int64_t accountID, const nlohmann::json& body,
                       const std::string& token);
  int64_t Authenticate(AccountStore& store, const HttpRequest& request, std::string& token);

  Options options_;
  Economy economy_;
  std::unique_ptr<Database> database_;
  std::unique_ptr<MatchCheck> checker_;
  RelayedMatches relayed_;
  LoginThrottle throttle_;
  MinuteLimit metricsLimit_{kMetricsPerMinute};
  MinuteLimit analyticsLimit_{kAnalyticsPerMinute};
  MinuteLimit analyticsAddressLimit_{kAnalyticsPerAddressMinute};
  std::unique_ptr<WorkerPool<Worker>> pool_;
  std::unique_ptr<WorkerPool<Worker>> loginPool_;
};

// Seconds since 1970, UTC.
int64_t UnixNow();

}  // namespace korvath::server
