// Room server load: R rooms of two WebSocket clients each, every client sending one remote call a
// second to the other; reports the relay latency (send to arrival at the other client, loopback),
// the server's memory per room, and steps R up until p99 passes 5 ms. Bounded: at most
// kMaxSteps steps of kMeasureSeconds each.
//   load_rooms [ROOMS...]   (default 1000 2000 4000 8000)

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/ServerProcess.h"

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

// Each thread runs one io_context of its own, so the handlers of a client never run at the same
// time and need no lock.
constexpr int kThreads = 4;
constexpr double kMeasureSeconds = 6;
constexpr double kWarmUpSeconds = 1;

// Skips the six characters of "VmRSS:"; stol then passes over the blanks and stops before the
// unit. Gives 0 when the file or the line is not there.
long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// Sender and receiver live in this one process, so their readings of the steady clock can be
// subtracted from each other.
int64_t NowNanos() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

// One client: reads the other's calls and writes its own once a second.
struct Client : std::enable_shared_from_this<Client> {
  websocket::stream<tcp::socket> ws;
  boost::asio::steady_timer timer;
  beast::flat_buffer buffer;
  // Holds the text of the call being written; it must stay unchanged until the write completes,
  // because the socket's buffer only points at it.
  std::string out;
  // True from the start of a write to its completion: a Beast stream allows one outstanding write
  // at a time.
  bool writing = false;
  std::vector<double>* latencies = nullptr;  // microseconds, of this client's thread
  // Calls that arrive before this moment are read but not counted.
  Clock::time_point measureFrom;

  explicit Client(boost::asio::io_context& io) : ws(io), timer(io) {}

  // Blocks until the handshake is done. Without no_delay, the system could hold small messages
  // back and add that wait to the latency.
  void Open(uint16_t port) {
    ws.next_layer().connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    ws.next_layer().set_option(tcp::no_delay(true));
    ws.handshake("127.0.0.1", "/");
    ws.text(true);
  }
  // Sends a request and blocks, dropping other events, until the awaited one or a failure arrives.
  // It reads the stream directly, so it belongs before Start, which leaves a read pending.
  json Request(const json& request, const std::string& until) {
    ws.write(boost::asio::buffer(request.dump()));
    for (;;) {
      beast::flat_buffer b;
      ws.read(b);
      json message = json::parse(beast::buffers_to_string(b.data()));
      if (message["ev"] == until || message["ev"] == "failed" || message["ev"] == "error") return message;
    }
  }
  // The first call waits for phase seconds, which spreads the clients over the second instead of
  // letting them all send at once. Each handler holds a shared_ptr to the client, so the client
  // must be owned by one already.
  void Start(double phase) {
    Read();
    timer.expires_after(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(phase)));
    timer.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->Tick();
    });
  }
  void Tick() {
    // If the last write is still under way, this second's call is left out, but the timer is set
    // again all the same.
    if (!writing) {
      // The send time travels as a string inside the first argument, where Read looks for it on
      // the other side.
      out = json{{"op", "rpc"}, {"view", 0}, {"method", "RpcClientReceiveData"}, {"target", "others"},
                 {"args", {{{"s", std::to_string(NowNanos())}}}}}
                .dump();
      writing = true;
      ws.async_write(boost::asio::buffer(out), [self = shared_from_this()](beast::error_code, size_t) {
        self->writing = false;
      });
    }
    timer.expires_after(std::chrono::seconds(1));
    timer.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->Tick();
    });
  }
  void Read() {
    ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, size_t) {
      if (ec) return;
      // Taken before parsing, so the cost of the JSON is not counted as relay time.
      int64_t now = NowNanos();
      json message = json::parse(beast::buffers_to_string(self->buffer.data()));
      // async_read appends to the buffer, so the parsed message has to be removed before the next
      // read.
      self->buffer.consume(self->buffer.size());
      if (message["ev"] == "rpc" && Clock::now() >= self->measureFrom) {
        int64_t sent = std::stoll(message["args"][0]["s"].get<std::string>());
        // Nanoseconds to microseconds: 250,000 becomes 250.
        self->latencies->push_back((now - sent) / 1000.0);
      }
      self->Read();
    });
  }
  // Called once the threads have been joined, so it does not race with a handler.
  void Stop() {
    timer.cancel();
    beast::error_code ignored;
    ws.next_layer().close(ignored);
  }
};

struct Step {
  int rooms = 0;
  double p50 = 0, p99 = 0, max = 0;
  size_t samples = 0;
  double kibPerRoom = 0;
};

double Percentile(std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  size_t i = std::min(sorted.size() - 1, static_cast<size_t>(p * sorted.size()));
  return sorted[i];
}

Step Run(int rooms) {
  korvath::test::ServerProcess server;
  long before = ResidentKiB(server.Pid());
  std::vector<std::unique_ptr<boost::asio::io_context>> ios;
  for (int t = 0; t < kThreads; ++t) ios.push_back(std::make_unique<boost::asio::io_context>());
  std::vector<std::vector<double>> latencies(kThreads);
  std::vector<std::shared_ptr<Client>> clients;
  json lobby = {{"name", "bench"}, {"sql", false}};
  json options = {{"maxPlayers", 2}, {"visible", true}, {"properties", json::object()}, {"listed", json::array()}};
  for (int r = 0; r < rooms; ++r) {
    // Both clients of a room share a context, and so a thread, which leaves each latency vector a
    // single writer.
    boost::asio::io_context& io = *ios[r % kThreads];
    auto a = std::make_shared<Client>(io), b = std::make_shared<Client>(io);
    for (auto* c : {&a, &b}) {
      (*c)->Open(server.Port());
      (*c)->Request({{"op", "connect"}, {"version", "0.1"}}, "connected");
      (*c)->latencies = &latencies[r % kThreads];
    }
    std::string name = "bench-" + std::to_string(r);
    a->Request({{"op", "create"}, {"name", name}, {"options", options}, {"lobby", lobby}}, "joined");
    b->Request({{"op", "join"}, {"name", name}}, "joined");
    clients.push_back(a);
    clients.push_back(b);
  }
  // Read after all rooms are set up and before the calls begin, so the difference is the cost of
  // standing rooms with their two connections.
  long after = ResidentKiB(server.Pid());
  // A fixed seed gives the same spread of phases on each run.
  std::mt19937 phases(7);
  std::uniform_real_distribution<double> phase(0, 1);
  Clock::time_point measureFrom = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(kWarmUpSeconds));
  for (auto& client : clients) {
    client->measureFrom = measureFrom;
    client->Start(phase(phases));
  }
  std::vector<std::thread> threads;
  for (auto& io : ios)
    threads.emplace_back([&io] {
      // The timers re-arm themselves without end, so the time limit is what ends the loop: 7,000
      // ms, warm-up included.
      io->run_for(std::chrono::milliseconds(static_cast<int>((kWarmUpSeconds + kMeasureSeconds) * 1000)));
    });
  for (auto& thread : threads) thread.join();
  for (auto& client : clients) client->Stop();
  server.Stop();
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  Step step;
  step.rooms = rooms;
  step.samples = all.size();
  // The samples are microseconds and the report is in milliseconds.
  step.p50 = Percentile(all, 0.50) / 1000.0;
  step.p99 = Percentile(all, 0.99) / 1000.0;
  step.max = all.empty() ? 0 : all.back() / 1000.0;
  step.kibPerRoom = static_cast<double>(after - before) / rooms;
  return step;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> steps;
  for (int i = 1; i < argc; ++i) steps.push_back(std::atoi(argv[i]));
  if (steps.empty()) steps = {1000, 2000, 4000, 8000};
  std::printf("rooms  clients  samples  p50_ms  p99_ms  max_ms  server_KiB_per_room\n");
  for (int rooms : steps) {
    Step step = Run(rooms);
    std::printf("%5d  %7d  %7zu  %6.3f  %6.3f  %6.2f  %6.1f\n", step.rooms, 2 * step.rooms, step.samples, step.p50,
                step.p99, step.max, step.kibPerRoom);
    // A step takes seconds, so its row is pushed out at once even when the output goes to a pipe.
    std::fflush(stdout);
    // The step that passes the limit is still printed; larger ones are not run.
    if (step.p99 > 5.0) break;
  }
  return 0;
}
