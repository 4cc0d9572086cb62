#include <future>
#include <vector>

#include "tests/server/BackendFixture.h"

namespace korvath::test {
namespace {

using nlohmann::json;

class DatabaseRestartTest : public BackendFixture {};

// After PostgreSQL restarts, every worker finds its connection lost: it connects again and retries
// the request once, so no player sees an error.
TEST_P(DatabaseRestartTest, RequestsAfterADatabaseRestartSucceed) {
  std::string token = Register("steady1");
  auto burst = [&] {
    std::vector<std::future<int>> requests;
    for (int i = 0; i < 24; ++i)  // more than the workers: each one serves some
      requests.push_back(std::async(std::launch::async, [&] { return Post("account", json::object(), token).status; }));
    int ok = 0;
    for (auto& request : requests) ok += request.get() == 200;
    return ok;
  };
  ASSERT_EQ(burst(), 24);
  ASSERT_TRUE(PostgresCluster::Shared()->Restart());
  EXPECT_EQ(burst(), 24);
  EXPECT_EQ(Event(token, "AddFlag", {{"flag", "after"}}).status, 200);
}

INSTANTIATE_TEST_SUITE_P(Stores, DatabaseRestartTest, ::testing::Values("postgresql"), KindName);

}  // namespace
}  // namespace korvath::test
