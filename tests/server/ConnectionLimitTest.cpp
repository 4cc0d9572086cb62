#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "server/RoomSocket.h"
#include "server/ServerProcess.h"

namespace korvath::test {
namespace {

using std::chrono::steady_clock;

// A plain TCP connection from a loopback address of the test's choosing, which says nothing.
class IdleConnection {
 public:
  IdleConnection(uint16_t port, const char* from) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
  }
  ~IdleConnection() { close(fd_); }
  IdleConnection(const IdleConnection&) = delete;

  // One request written whole; the answer up to the server's close.
  std::string Ask(const std::string& request) {
    send(fd_, request.data(), request.size(), 0);
    std::string answer;
    char buffer[4096];
    pollfd watch{fd_, POLLIN, 0};
    while (poll(&watch, 1, 2000) == 1) {
      ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      answer.append(buffer, static_cast<size_t>(got));
    }
    return answer;
  }

  // True when the server closed it within the time.
  bool ClosedWithin(std::chrono::milliseconds time) {
    pollfd watch{fd_, POLLIN, 0};
    char byte;
    return !connected_ || (poll(&watch, 1, static_cast<int>(time.count())) == 1 && recv(fd_, &byte, 1, 0) <= 0);
  }

 private:
  int fd_;
  bool connected_ = false;
};

// /health from another address answers, and within 2 seconds.
void ExpectOthersServed(uint16_t port) {
  auto start = steady_clock::now();
  IdleConnection probe(port, "127.0.0.2");
  std::string answer = probe.Ask("GET /health HTTP/1.1\r\nHost: korvath\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(answer.substr(0, 15), "HTTP/1.1 200 OK");
  EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(2));
}

// The processor time the server has used, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  long ticks = 0;
  for (int i = 1; i <= 15 && stat >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stol(field);  // user and system time
  return ticks;
}

// Under `ulimit -n 1024`, 1,100 idle connections from one address: past the per-address cap they
// are closed at once, the server does not spin, and another address is served.
TEST(ConnectionLimitTest, AFloodFromOneAddressLeavesRoomForOthers) {
  ServerProcess server({}, 1024);
  std::vector<std::unique_ptr<IdleConnection>> flood;
  for (int i = 0; i < 1100; ++i) flood.push_back(std::make_unique<IdleConnection>(server.Port(), "127.0.0.1"));
  EXPECT_FALSE(flood[0]->ClosedWithin(std::chrono::milliseconds(100)));
  EXPECT_TRUE(flood[256]->ClosedWithin(std::chrono::milliseconds(1000)));
  EXPECT_TRUE(flood.back()->ClosedWithin(std::chrono::milliseconds(1000)));
  long before = CpuTicks(server.Pid());
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_LT(CpuTicks(server.Pid()) - before, sysconf(_SC_CLK_TCK) / 4);  // well under a quarter of a core
  ExpectOthersServed(server.Port());
}

// The caps are settings: in total as well as per address.
TEST(ConnectionLimitTest, TheCapsAreSettings) {
  ServerProcess server({"--max-connections", "20", "--max-connections-per-address", "4"});
  std::vector<std::unique_ptr<IdleConnection>> held;
  for (int i = 0; i < 5; ++i) held.push_back(std::make_unique<IdleConnection>(server.Port(), "127.0.0.3"));
  EXPECT_FALSE(held[3]->ClosedWithin(std::chrono::milliseconds(100)));
  EXPECT_TRUE(held[4]->ClosedWithin(std::chrono::milliseconds(1000)));
  held.pop_back();
  held.pop_back();  // a slot of that address is free again
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  held.push_back(std::make_unique<IdleConnection>(server.Port(), "127.0.0.3"));
  EXPECT_FALSE(held.back()->ClosedWithin(std::chrono::milliseconds(100)));
  for (int address = 4; address < 8; ++address)
    for (int i = 0; i < 4; ++i)
      held.push_back(std::make_unique<IdleConnection>(server.Port(), ("127.0.0." + std::to_string(address)).c_str()));
  EXPECT_FALSE(held.back()->ClosedWithin(std::chrono::milliseconds(100)));  // the 20th in total
  held.push_back(std::make_unique<IdleConnection>(server.Port(), "127.0.0.8"));
  EXPECT_TRUE(held.back()->ClosedWithin(std::chrono::milliseconds(1000)));
}

// A room peer that joins no room within 30 seconds is dropped, pongs or not.
TEST(ConnectionLimitTest, ARoomPeerInNoRoomIsDroppedAfter30Seconds) {
  ServerProcess server;
  RoomSocket lurker(server.Port());
  lurker.Send(nlohmann::json{{"op", "connect"}, {"version", "0.1"}});
  ASSERT_TRUE(lurker.ReadUntil("connected"));
  // While it reads, the socket answers the server's pings.
  auto start = steady_clock::now();
  EXPECT_FALSE(lurker.Read(std::chrono::seconds(45)));
  EXPECT_GE(steady_clock::now() - start, std::chrono::seconds(25));
  EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(40));
}

}  // namespace
}  // namespace korvath::test
