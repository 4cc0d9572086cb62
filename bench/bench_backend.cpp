// Requests per second and p99 latency of a typical backend event ("AddFlag" on the player's own
// account: a locked read, a write and the answer) on one korvath-server process, with SQLite and
// with PostgreSQL, at 100 concurrent clients on loopback. Bounded: each client sends at most
// kRequestsPerClient requests and stops after kSeconds.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/server/PostgresCluster.h"
#include "tests/server/ServerProcess.h"

namespace {

using namespace korvath::test;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 100;
constexpr int kRequestsPerClient = 200;
constexpr auto kSeconds = std::chrono::seconds(10);

// One client on one kept-alive connection.
class Client {
 public:
  explicit Client(uint16_t port) : stream_(io_) {
    stream_.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
  }
  json Post(const std::string& target, const json& body, const std::string& token = {}) {
    http::request<http::string_body> request{http::verb::post, "/backend/" + target, 11};
    request.set(http::field::host, "127.0.0.1");
    request.keep_alive(true);
    if (!token.empty()) request.set(http::field::authorization, "Bearer " + token);
    request.body() = body.dump();
    // Derives the content length from the body, so it has to come after the body is set.
    request.prepare_payload();
    stream_.expires_after(std::chrono::seconds(30));
    http::write(stream_, request);
    http::response<http::string_body> response;
    http::read(stream_, buffer_, response);
    // With exceptions turned off, an answer that is not JSON becomes a discarded value. That value
    // contains no "scriptData", so the timed loop counts it as a failure.
    return json::parse(response.body(), nullptr, false);
  }

 private:
  // Declared before the stream, which is constructed from it and must be destroyed first.
  boost::asio::io_context io_;
  boost::beast::tcp_stream stream_;
  // Kept across calls because a read may take in bytes beyond the current response, and the next
  // read on this connection needs them.
  boost::beast::flat_buffer buffer_;
};

void Run(const char* kind, const std::vector<std::string>& args) {
  ServerProcess server(args);
  // Accounts first (the password hash is deliberately slow), then the timed load.
  std::vector<std::string> tokens(kClients);
  {
    std::vector<std::thread> makers;
    // Eight threads share the accounts by stride: thread 1 makes 1, 9, 17 and so on up to 97. No
    // two write the same token slot, so no lock is needed.
    for (int t = 0; t < 8; ++t)
      makers.emplace_back([&, t] {
        Client client(server.Port());
        for (int i = t; i < kClients; i += 8)
          tokens[i] = client.Post("register", {{"userName", "bench" + std::to_string(i)}, {"password", "benchpass"}})
                          .value("authToken", "");
      });
    for (auto& maker : makers) maker.join();
  }
  // One list per client lets the threads record without locking; the failure count is the only
  // result they share, hence atomic.
  std::vector<std::vector<double>> latencies(kClients);
  std::atomic<int> failures = 0;
  // Taken before the threads exist, so connecting lowers the requests per second but does not
  // enter the latencies.
  auto start = Clock::now();
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i)
    clients.emplace_back([&, i] {
      Client client(server.Port());
      // The deadline is checked only before a request is sent; one already under way is finished
      // and counted.
      for (int n = 0; n < kRequestsPerClient && Clock::now() - start < kSeconds; ++n) {
        auto sent = Clock::now();
        json answer = client.Post("event", {{"eventKey", "AddFlag"}, {"attributes", {{"flag", "f" + std::to_string(n % 8)}}}},
                                  tokens[i]);
        latencies[i].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        if (!answer.contains("scriptData")) ++failures;
      }
    });
  for (auto& client : clients) client.join();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (auto& list : latencies) all.insert(all.end(), list.begin(), list.end());
  std::sort(all.begin(), all.end());
  // With the full 20000 requests this picks index 19800 of the sorted latencies. Without any
  // request it reports 0.
  double p99 = all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 99 / 100)];
  std::printf("%-10s clients %d  requests %zu  failures %d  %.0f requests/s  p50 %.1f ms  p99 %.1f ms\n", kind, kClients,
              all.size(), failures.load(), all.size() / seconds, all.empty() ? 0 : all[all.size() / 2], p99);
}

}  // namespace

int main() {
  // A writable array, because mkdtemp replaces the X characters in place.
  char folder[] = "/tmp/korvath-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  Run("sqlite", {"--db", std::string(folder) + "/bench.db"});
  // The server object lives inside Run and is destroyed before the folder with its database is
  // removed. A failed removal does not stop the benchmark.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  PostgresCluster* cluster = PostgresCluster::Shared();
  // A machine without PostgreSQL is no failure: the SQLite figures stand and the exit code is 0.
  if (!cluster || !cluster->ok()) {
    std::printf("postgresql: not installed or not started, skipped\n");
    return 0;
  }
  Run("postgresql", {"--db", cluster->NewDatabase()});
  return 0;
}
