#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/BackendFixture.h"

namespace korvath::test {
namespace {

using nlohmann::json;
using std::chrono::steady_clock;

class LoginLimitTest : public BackendFixture {
 protected:
  // A login's status and its Retry-After (0 without one).
  std::pair<int, int> TryLogin(const std::string& name, const std::string& password) {
    auto reply = HttpCall(server->Port(), http::verb::post, "/backend/login",
                          json{{"userName", name}, {"password", password}}.dump());
    auto wait = reply.find(http::field::retry_after);
    return {static_cast<int>(reply.result_int()), wait == reply.end() ? 0 : std::stoi(std::string(wait->value()))};
  }
};

// Past five wrong passwords an account waits before each try, longer after every further failure,
// the right password included; a success clears the count.
TEST_P(LoginLimitTest, FailedLoginsOnOneAccountWaitLongerEachTime) {
  Register("target1");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(TryLogin("target1", "wrong12").first, 401) << i;
  auto [status, wait] = TryLogin("target1", "secret1");
  EXPECT_EQ(status, 429);
  EXPECT_EQ(wait, 1);
  std::this_thread::sleep_for(std::chrono::seconds(wait + 1));
  EXPECT_EQ(TryLogin("TARGET1", "wrong12").first, 401);  // the name's case makes no other account
  auto [again, longer] = TryLogin("target1", "secret1");
  EXPECT_EQ(again, 429);
  EXPECT_EQ(longer, 2);
  std::this_thread::sleep_for(std::chrono::seconds(longer + 1));
  EXPECT_EQ(TryLogin("target1", "secret1").first, 200);
  EXPECT_EQ(TryLogin("target1", "wrong12").first, 401);
  EXPECT_EQ(TryLogin("target1", "wrong12").first, 401);
}

// One address guessing at many accounts is held back as well.
TEST_P(LoginLimitTest, FailedLoginsFromOneAddressWait) {
  for (int i = 0; i < 21; ++i) EXPECT_EQ(TryLogin("guess" + std::to_string(i), "wrong12").first, 401) << i;
  EXPECT_EQ(TryLogin("guess99", "wrong12").first, 429);
}

// Password hashes run on a small pool of their own: a storm of logins is answered 503 when that
// pool is full, and other players' requests keep their pace.
TEST_P(LoginLimitTest, ALoginStormLeavesOtherRequestsFast) {
  std::string player = Register("player1");
  for (int i = 0; i < 16; ++i) Register("storm" + std::to_string(i));  // wrong passwords of real accounts hash
  std::vector<std::future<int>> storm;
  for (int i = 0; i < 128; ++i)
    storm.push_back(std::async(std::launch::async, [this, i] {
      return TryLogin("storm" + std::to_string(i % 16), "wrong12").first;
    }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  auto start = steady_clock::now();
  EXPECT_EQ(Post("account", json::object(), player).status, 200);
  EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(2));
  int busy = 0;
  for (auto& login : storm) busy += login.get() == 503;
  EXPECT_GT(busy, 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, LoginLimitTest, ::testing::Values("sqlite"), KindName);

}  // namespace
}  // namespace korvath::test
