/*
 * Turns HTTP requests into account, game event and analytics work on a database, and does it on
 * worker threads. Handle picks a pool and posts a job; the job runs Serve or ServeAnalytics, which
 * reach the database through OnDatabase and turn exceptions into HTTP answers. Serve signs the
 * caller in before it passes an event to its handler, and Event keeps the checks, the profile save
 * and the stored answer in one transaction. The rooms use the ordinary pool too, to check tickets
 * and to store relayed matches. Workers keep their own connection and random generator, while the
 * throttle, the limits, the match checker and the relayed matches are shared by all of them.
 */
#include "server/backend/Backend.h"

#include <chrono>
#include <cstdio>
#include <set>

#include "platform/network/PeerJson.h"
#include "server/backend/AllianceEvents.h"
#include "server/backend/AllianceStore.h"
#include "server/backend/AnalyticsSink.h"
#include "server/backend/BackendError.h"
#include "server/backend/BackendEvents.h"
#include "server/backend/Credentials.h"
#include "server/backend/MatchStore.h"

namespace korvath::server {

using nlohmann::json;
namespace http = boost::beast::http;

int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

namespace {

// The closing slash belongs to the prefix: Serve cuts the whole of it off, so "/backend/login"
// leaves "login".
constexpr const char* kPrefix = "/backend/";

// Codes without a case of their own, MALFORMED and BAD_VALUE, fall to the default and answer 400.
http::status StatusOf(BackendError::Code code) {
  switch (code) {
    case BackendError::NOT_AUTHENTICATED:
    case BackendError::BAD_CREDENTIALS: return http::status::unauthorized;
    case BackendError::NOT_ALLOWED: return http::status::forbidden;
    case BackendError::UNKNOWN_EVENT: return http::status::not_found;
    case BackendError::NAME_TAKEN:
    case BackendError::ALREADY_DONE:
    case BackendError::NOT_ENOUGH: return http::status::conflict;
    case BackendError::SERVER: return http::status::internal_server_error;
    case BackendError::TOO_MANY: return http::status::too_many_requests;
    case BackendError::BUSY: return http::status::service_unavailable;
    default: return http::status::bad_request;
  }
}

// A refusal as the client reads it, with the wait it asks for.
HttpResponse ErrorResponse(const HttpRequest& request, const BackendError& error) {
  // what() already ends with the code, so a body reads {"error":{"error":"Not enough coins (code
  // 3)"}}.
  json body = {{"error", {{"error", error.what()}}}};
  // The wait goes into the body and, below, into the Retry-After header; 0 means there is no wait
  // to tell and leaves both out.
  if (error.retryAfter > 0) body["error"]["retryAfter"] = error.retryAfter;
  HttpResponse response = MakeResponse(request, StatusOf(error.code), body.dump() + "\n", "application/json");
  if (error.retryAfter > 0) response.set(http::field::retry_after, std::to_string(error.retryAfter));
  return response;
}

// Lengths are in bytes, not characters: an accented letter in UTF-8 counts as two. A missing key,
// a value that is no string and a length outside the bounds, which are themselves allowed, get the
// same refusal.
std::string Field(const json& body, const char* key, size_t minLength, size_t maxLength) {
  auto it = body.find(key);
  // The type test must come before get_ref, which throws a JSON type error on anything but a
  // string; the client would then get a 500 instead of a 400.
  if (it == body.end() || !it->is_string() || it->get_ref<const std::string&>().size() < minLength ||
      it->get_ref<const std::string&>().size() > maxLength)
    throw BackendError(BackendError::MALFORMED, std::string("Bad ") + key);
  return it->get<std::string>();
}

// The id of a paying request: the sender's, so that its resend can be told from a new request.
std::string RequestID(const json& attributes) {
  auto it = attributes.find("requestId");
  if (it == attributes.end()) throw BackendError(BackendError::BAD_VALUE, "Missing attribute requestId");
  std::string id = Text(*it, "requestId", 64);
  // Text has already refused control characters and more than 64 bytes, so an accepted id has 16
  // to 64. It is never empty, which lets Event read an empty id as "this event pays nothing".
  if (id.size() < 16) throw BackendError(BackendError::BAD_VALUE, "Bad attribute requestId");
  return id;
}

// User names: letters, digits and "_.-", 3 to 32 characters.
std::string UserName(const json& body) {
  std::string name = Field(body, "userName", 3, 32);
  // The bytes are read as unsigned because std::isalnum is undefined for negative values, which a
  // plain char can give for bytes above 127.
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != '.' && c != '-')
      throw BackendError(BackendError::BAD_VALUE, "User names hold letters, digits, '_', '.' and '-' only");
  return name;
}

}  // namespace

// database_ is opened from options_.db, not from the parameter, which has been moved from by then.
// This relies on options_ being declared before database_ in the class.
Backend::Backend(Options options, Economy economy)
    : options_(std::move(options)), economy_(std::move(economy)), database_(OpenDatabase(options_.db)) {
  credentials::Init();
  {
    // This connection serves the table setup only and closes at the end of the block. A failure
    // here leaves the constructor before any pool exists.
    auto db = database_->Connect();
    AccountStore store(*db);
    store.CreateSchema();
    AllianceStore(*db).CreateSchema();
    AnalyticsStore(*db).CreateSchema();
    MatchStore(*db).CreateSchema();
  }
  // Made before the pools, since jobs use it through this object.
  checker_ = std::make_unique<MatchCheck>();
  // A worker starts without a connection; OnDatabase makes one at its first database work.
  pool_ = std::make_unique<WorkerPool<Worker>>(options_.workers, options_.maxWaiting, [] { return Worker{}; });
  loginPool_ =
      std::make_unique<WorkerPool<Worker>>(options_.loginWorkers, options_.maxWaitingLogins, [] { return Worker{}; });
}

// Members go in reverse order of declaration, so the two pools are destroyed before the database,
// the checker and the limits their jobs use. Keep the pools last in the class.
Backend::~Backend() = default;

// False means the target is not the backend's, and request and reply are then untouched for the
// caller. True means both have been taken and the reply is given exactly once, by the worker's job
// or by the refusal below.
bool Backend::Handle(HttpRequest& request, const boost::asio::ip::address& client, HttpReply& reply) {
  // A view into the request, valid only until the request is moved into the job; whatever depends
  // on the target is worked out before that.
  const std::string_view target(request.target().data(), request.target().size());
  const bool analytics = AnalyticsSink::Serves(target);
  if (!analytics && target.substr(0, std::string_view(kPrefix).size()) != kPrefix) return false;
  const bool hashes = target == "/backend/login" || target == "/backend/register";
  BackendError busy(BackendError::BUSY, "Server busy");
  // Built ahead of need: once the job owns the request, a refusal could no longer be made from it.
  HttpResponse refusal = analytics ? MakeResponse(request, http::status::service_unavailable, "Server busy\n")
                                   : ErrorResponse(request, busy);
  // Shared between the job and the refusal, because a job that TryPost turns down may already have
  // been moved from.
  auto shared = std::make_shared<HttpReply>(std::move(reply));
  auto job = [this, analytics, client = client.to_string(), request = std::move(request), shared](Worker& worker) {
    (*shared)(analytics ? ServeAnalytics(worker, request, client) : Serve(worker, request, client));
  };
  // With a full queue the calling thread itself sends the 503.
  if (!(hashes ? loginPool_ : pool_)->TryPost(std::move(job))) (*shared)(std::move(refusal));
  return true;
}

// The work may run twice from its start, so whatever it changes outside the database can happen
// twice. A retryable error on attempt 0 drops the connection and leads to attempt 1; an error
// there, or one that is not retryable, goes to the caller. Connecting is inside the try and
// follows the same rule.
template <typename Work>
auto Backend::OnDatabase(Worker& worker, Work&& work) {
  for (int attempt = 0;; ++attempt) {
    try {
      if (!worker.db) worker.db = database_->Connect();
      return work(*worker.db);
    } catch (const DatabaseError& error) {
      if (attempt > 0 || !error.retryable()) throw;
      worker.db.reset();
    }
  }
}

HttpResponse Backend::ServeAnalytics(Worker& worker, const HttpRequest& request, const std::string& client) {
  try {
    if (request.method() != http::verb::post)
      throw BackendError(BackendError::MALFORMED, "Analytics uploads are POST requests");
    const int64_t now = UnixNow();
    // The address is counted before the body is read, so refused uploads cost no parsing. The wait
    // runs to the next full minute: at second 45 it is 15, at second 0 it is 60, and it is never
    // 0, so the header is always sent.
    if (!analyticsAddressLimit_.Allow(client, now))
      throw BackendError(BackendError::TOO_MANY, "Too many uploads", 60 - now % 60);
    auto events = AnalyticsSink::Read(std::string_view(request.target().data(), request.target().size()), request.body(),
                                      options_.analyticsKey, now);
    // A set, so that an upload counts once for each user in it, however many events it carries.
    std::set<std::string> users;
    for (const AnalyticsEvent& event : events) users.insert(event.userID);
    for (const std::string& user : users)
      if (!analyticsLimit_.Allow(user, now)) throw BackendError(BackendError::TOO_MANY, "Too many uploads", 60 - now % 60);
    // One transaction for the upload: an event that fails to store takes the others back with it.
    OnDatabase(worker, [&](DbConnection& db) {
      AnalyticsStore store(db);
      InTransaction(db, [&] {
        for (const AnalyticsEvent& event : events) store.Add(event);
      });
    });
    return MakeResponse(request, http::status::ok, "success\n");
  } catch (const BackendError& error) {
    // Analytics answers are plain text, unlike the JSON that ErrorResponse makes.
    HttpResponse response = MakeResponse(request, StatusOf(error.code), std::string(error.what()) + "\n");
    if (error.retryAfter > 0) response.set(http::field::retry_after, std::to_string(error.retryAfter));
    return response;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "korvath-server: analytics upload failed: %s\n", error.what());
    // The state of the connection is unknown after such a failure, so the worker's next request
    // starts on a new one.
    worker.db.reset();
    return MakeResponse(request, http::status::internal_server_error, "Server error\n");
  }
}

HttpResponse Backend::Serve(Worker& worker, const HttpRequest& request, const std::string& client) {
  auto answer = [&](http::status status, const json& body) {
    return MakeResponse(request, status, body.dump() + "\n", "application/json");
  };
  // Handle has checked the prefix, so the cut is within the target. The name is made outside the
  // try because the catch below logs it.
  std::string target(request.target().substr(std::string_view(kPrefix).size()));
  try {
    if (request.method() != http::verb::post)
      throw BackendError(BackendError::MALFORMED, "Backend requests are POST requests");
    // An empty body stands for an empty object, so "account" and "logout" can be posted without
    // one.
    json body = request.body().empty() ? json::object() : ParsePeerJson(request.body());
    if (body.is_discarded() || !body.is_object()) throw BackendError(BackendError::MALFORMED, "Malformed request");
    return OnDatabase(worker, [&](DbConnection& db) {
      AccountStore store(db);
      if (target == "register") return answer(http::status::ok, Register(store, body));
      if (target == "login") return answer(http::status::ok, Login(store, body, client));
      std::string token;
      // Register and login come before this line because they have no session yet; everything
      // below needs one. An unknown request without a valid token is therefore answered 401, not
      // 404.
      int64_t accountID = Authenticate(store, request, token);
      if (target == "account") return answer(http::status::ok, AccountDetails(store, accountID));
      if (target == "event") return answer(http::status::ok, Event(worker, store, accountID, body, token));
      if (target == "logout") {
        // Ends only the session of this token; the account's other sessions stay.
        store.DropSession(credentials::TokenHash(token));
        return answer(http::status::ok, json::object());
      }
      throw BackendError(BackendError::UNKNOWN_EVENT, "No such request");
    });
  } catch (const BackendError& error) {
    // BackendError is a runtime_error, so it must be caught before std::exception. A refusal says
    // nothing against the connection, which is kept.
    return ErrorResponse(request, error);
  } catch (const std::exception& error) {
    // Database failures and broken invariants: logged for the operator, a plain text for the player.
    std::fprintf(stderr, "korvath-server: backend %s failed: %s\n", target.c_str(), error.what());
    worker.db.reset();  // reconnect on the next request
    BackendError failure(BackendError::SERVER, "Server error");
    return answer(http::status::internal_server_error, {{"error", {{"error", failure.what()}}}});
  }
}

json Backend::Register(AccountStore& store, const json& body) {
  std::string userName = UserName(body);
  std::string password = Field(body, "password", 6, 256);
  std::string displayName = body.contains("displayName") ? Field(body, "displayName", 1, 32) : userName;
  if (!IsPlainText(displayName)) throw BackendError(BackendError::BAD_VALUE, "Bad displayName");
  std::string hash = credentials::HashPassword(password);  // slow: outside the transaction
  int64_t now = UnixNow();
  // The client gets the token itself, while the session is stored under its hash.
  std::string token = credentials::NewToken();
  std::optional<int64_t> id;
  try {
    // The account and its first session are stored together. A name already taken gives no id and
    // adds no session.
    id = InTransaction(store.db(), [&] {
      auto created = store.CreateAccount(userName, displayName, hash, "player", now);
      if (created) store.AddSession(credentials::TokenHash(token), *created, now + AccountStore::kSessionSeconds);
      return created;
    });
  } catch (const DatabaseError&) {
    // Two registrations of one name at once: the unique key refuses the second.
    if (!store.FindLogin(userName)) throw;
  }
  // Reached without an id in two ways: CreateAccount found the name taken, or its insert failed
  // and the name now exists.
  if (!id) throw BackendError(BackendError::NAME_TAKEN, "User name taken");
  return {{"userId", std::to_string(*id)}, {"authToken", token}, {"newPlayer", true}};
}

json Backend::Login(AccountStore& store, const json& body, const std::string& client) {
  // The bounds are wider than at registration; a name of 40 bytes is simply an unknown name here
  // and gets the common answer.
  std::string userName = Field(body, "userName", 1, 64);
  std::string password = Field(body, "password", 1, 256);
  const std::string key = AccountStore::NameKey(userName);
  // Asked before the account lookup and the slow password check, so a throttled login costs
  // neither. Any wait other than 0 refuses.
  if (int64_t wait = throttle_.WaitSeconds(key, client, UnixNow()))
    throw BackendError(BackendError::TOO_MANY,
                       "Too many failed logins: try again in " + std::to_string(wait) + " seconds", wait);
  auto login = store.FindLogin(userName);
  // The same answer for an unknown name and a wrong password.
  if (!login || !credentials::VerifyPassword(login->second, password)) {
    throttle_.Failed(key, client, UnixNow());
    throw BackendError(BackendError::BAD_CREDENTIALS, "Wrong user name or password");
  }
  throttle_.Succeeded(key);
  std::string token = credentials::NewToken();
  // The clock is read again after the password check, which takes time, so the session gets its
  // full length.
  int64_t now = UnixNow();
  InTransaction(store.db(),
                [&] { store.AddSession(credentials::TokenHash(token), login->first, now + AccountStore::kSessionSeconds); });
  return {{"userId", std::to_string(login->first)}, {"authToken", token}};
}

// Also hands the token back through its parameter, since logout and the events need its hash
// later.
int64_t Backend::Authenticate(AccountStore& store, const HttpRequest& request, std::string& token) {
  auto header = request.find(http::field::authorization);
  constexpr std::string_view kBearer = "Bearer ";
  if (header != request.end()) {
    std::string_view value(header->value().data(), header->value().size());
    if (value.substr(0, kBearer.size()) == kBearer) token = std::string(value.substr(kBearer.size()));
  }
  // A missing header or another scheme leaves the token empty, and an empty token is refused
  // without a lookup.
  auto accountID = token.empty() ? std::nullopt : store.SessionAccount(credentials::TokenHash(token), UnixNow());
  if (!accountID) throw BackendError(BackendError::NOT_AUTHENTICATED, "Not signed in");
  return *accountID;
}

json Backend::AccountDetails(AccountStore& store, int64_t accountID) {
  auto account = store.Load(accountID, false);
  // A session can be valid while its account does not load; the client then has to sign in again.
  if (!account) throw BackendError(BackendError::NOT_AUTHENTICATED, "Not signed in");
  int64_t now = UnixNow();
  // A copy: removing the coins here leaves account->profile whole, and currency1 is read from that
  // below.
  json data = account->profile;
  data.erase("coins");
  data["created"] = account->created;
  data["now"] = now;
  data["aiTime"] = options_.aiSeconds;
  data["MinimumAPIVersion"] = options_.minimumAPIVersion;
  if (account->admin()) data["admin"] = true;
  json month = MonthKeys(store, accountID, AccountStore::MonthNumber(now));
  // MonthKeys marks its answer with a "result" of its own, which would otherwise be merged into
  // the account's data. On equal keys the later update wins.
  month.erase("result");
  data.update(month);
  data.update(AllianceState(store.db(), *account));
  return {{"displayName", account->displayName}, {"currency1", account->profile["coins"]}, {"scriptData", data}};
}

json Backend::Event(Worker& worker, AccountStore& store, int64_t accountID, const json& body, const std::string& token) {
  auto key = body.find("eventKey");
  if (key == body.end() || !key->is_string()) throw BackendError(BackendError::MALFORMED, "Missing eventKey");
  const EventEntry* entry = FindEvent(*key);
  if (!entry) throw BackendError(BackendError::UNKNOWN_EVENT, "Unknown event");
  // Static, so that the reference taken below stays valid; neither choice copies the attributes.
  static const json kNoAttributes = json::object();
  auto attributes = body.find("attributes");
  if (attributes != body.end() && !attributes->is_object())
    throw BackendError(BackendError::MALFORMED, "Malformed attributes");
  const json& given = attributes != body.end() ? *attributes : kNoAttributes;
  // Counted before the transaction, so a refused upload neither opens one nor locks the account.
  if (key->get_ref<const std::string&>() == "SaveMetrics") {
    const int64_t now = UnixNow();
    if (!metricsLimit_.Allow(std::to_string(accountID), now))
      throw BackendError(BackendError::TOO_MANY, "Too many metrics", 60 - now % 60);
  }
  const std::string requestID = entry->pays ? RequestID(given) : "";
  // The whole event is one transaction on the locked account: its checks and its grants.
  json data = InTransaction(store.db(), [&] {
    // The lock makes events of one account wait for each other. Without it two purchases of 100
    // coins could both see a balance of 100 and both pass.
    auto account = store.Load(accountID, true);
    if (!account) throw BackendError(BackendError::NOT_AUTHENTICATED, "Not signed in");
    if ((entry->adminOnly && !account->admin()) || (entry->operatorOnly && !account->operatorRole()))
      throw BackendError(BackendError::NOT_ALLOWED, "Not allowed");
    MatchStore matches(store.db());
    const int64_t now = UnixNow();
    // Looked up only after the account is locked: a resend that arrives while the first request
    // still runs waits, then finds its answer.
    if (!requestID.empty())
      if (auto kept = matches.Answer(accountID, requestID)) {
        // A resend: the first answer again, nothing booked twice.
        if (kept->eventKey != key->get<std::string>())
          throw BackendError(BackendError::BAD_VALUE, "Request id used for another request");
        return json::parse(kept->answer);
      }
    // The handler works on this account object and the stores of this transaction, and sets the
    // flag passed here as false when the profile must be saved.
    EventContext context{store,   *account, given, economy_, worker.rng, now, options_.minimumAPIVersion,
                         credentials::TokenHash(token), false, matches, *checker_, relayed_};
    json reply = entry->handler(context);
    // An event that saved the profile tells the count it made: the device knows that save as its
    // own, and its file keeps up with the account. A resend gets the same answer.
    if (context.changed) {
      store.SaveProfile(*account);
      if (reply.is_object()) reply["serverSaveCount"] = account->profile["serverSaveCount"];
    }
    // Kept last, so that it holds the save count too, and in the same transaction as the grants:
    // neither can be stored without the other.
    if (!requestID.empty()) matches.KeepAnswer(accountID, requestID, {*key, reply.dump()}, now);
    return reply;
  });
  return {{"scriptData", data}};
}

std::string Backend::CreateAccount(const std::string& userName, const std::string& password, const std::string& role) {
  try {
    auto db = database_->Connect();
    AccountStore store(*db);
    // Wrapped as a request body so that registration's own rules for names and passwords apply.
    json body = {{"userName", userName}, {"password", password}};
    std::string name = UserName(body);
    // Called for its length check alone; the result is not needed.
    Field(body, "password", 6, 256);
    std::string hash = credentials::HashPassword(password);
    auto id = InTransaction(*db, [&] { return store.CreateAccount(name, name, hash, role, UnixNow()); });
    return id ? "" : "user name taken";
  } catch (const std::exception& error) {
    return error.what();
  }
}

void Backend::CheckRoomTicket(const std::string& ticketID, std::function<void(std::optional<int64_t>)> done) {
  auto shared = std::make_shared<std::function<void(std::optional<int64_t>)>>(std::move(done));
  auto job = [this, ticketID, shared](Worker& worker) {
    // Stays empty when the ticket is refused or the database fails, so done is called once in each
    // case.
    std::optional<int64_t> accountID;
    try {
      accountID = OnDatabase(worker, [&](DbConnection& db) -> std::optional<int64_t> {
        MatchStore matches(db);
        const int64_t now = UnixNow();
        // Looked up by id alone, since the room does not yet know whose ticket it is; the account
        // found is the answer.
        auto ticket = matches.AnyTicket(ticketID, now);
        if (!ticket || !MatchTicket::Online(ticket->gameType) || ticket->state != MatchTicket::OPEN ||
            matches.HasRelayed(ticketID, now))
          return std::nullopt;
        return ticket->accountID;
      });
    } catch (const std::exception& error) {
      std::fprintf(stderr, "korvath-server: checking a room's ticket failed: %s\n", error.what());
      worker.db.reset();
    }
    (*shared)(accountID);
  };
  // Here done runs on the calling thread, not on a worker.
  if (!pool_->TryPost(std::move(job))) (*shared)(std::nullopt);
}

void Backend::KeepRelayed(RelayedMatches::RoomID room) {
  auto relayed = relayed_.Matches(room);
  // A room whose match never started keeps nothing: its tickets may yet play in another room.
  if (relayed.empty()) return relayed_.Forget(room);
  auto job = [this, room, relayed = std::move(relayed)](Worker& worker) {
    try {
      OnDatabase(worker, [&](DbConnection& db) {
        MatchStore matches(db);
        const int64_t now = UnixNow();
        // The room's matches are stored together or not at all.
        InTransaction(db, [&] {
          for (const auto& [ticketID, match] : relayed) matches.KeepRelayed(ticketID, match, now);
        });
      });
    } catch (const std::exception& error) {
      std::fprintf(stderr, "korvath-server: storing a room's matches failed: %s\n", error.what());
      worker.db.reset();
    }
    // Forgotten only after the attempt to store. BookMatch looks in the database first and in
    // memory second, so a match being stored can be found throughout.
    relayed_.Forget(room);
  };
  // Busy workers: the room's matches are lost, and its tickets book nothing.
  if (!pool_->TryPost(std::move(job))) relayed_.Forget(room);
}

// Runs on the calling thread with a connection of its own; unlike CreateAccount it lets database
// errors through to the caller.
std::vector<AnalyticsEvent> Backend::RecentAnalytics(int count) {
  auto db = database_->Connect();
  return AnalyticsStore(*db).Recent(count, false);
}

}  // namespace korvath::server
