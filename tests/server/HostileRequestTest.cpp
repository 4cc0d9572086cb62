#include <string>

#include "platform/network/FormPoster.h"
#include "tests/server/BackendFixture.h"

namespace korvath::test {
namespace {

using nlohmann::json;

class HostileRequestTest : public BackendFixture {};

// Arrays nested count deep.
std::string Nested(size_t count) { return std::string(count, '[') + std::string(count, ']'); }

// A body nested deeper than 32 is refused while it is read, before anything walks it: 100,000
// levels once ended the server on a worker's stack.
TEST_P(HostileRequestTest, BodiesNestedTooDeeplyAreRefused) {
  std::string token = Register("deep1");
  // The body, its attributes and "data" are three levels; the arrays inside make up the rest.
  auto metrics = [](size_t arrays) {
    return R"({"eventKey":"SaveMetrics","attributes":{"data":{"x":)" + Nested(arrays) + "}}}";
  };
  struct Case {
    const char* what;
    std::string body;
    int status;
  };
  for (const Case& c : {Case{"32 levels", metrics(29), 200}, Case{"33 levels", metrics(30), 400},
                        Case{"100,000 levels", metrics(100000), 400}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PostText("event", c.body, token).status, c.status);
  }
  std::string upload = R"([{"user_id":"u","event_type":"E","event_properties":{"p":)" + Nested(100000) + "}}]";
  auto analytics = HttpCall(server->Port(), http::verb::post, "/httpapi",
                            FormEncode({{"api_key", kAnalyticsKey}, {"event", upload}}));
  EXPECT_EQ(analytics.result(), http::status::bad_request);
  EXPECT_EQ(HttpCall(server->Port(), http::verb::get, "/health").result(), http::status::ok);
}

INSTANTIATE_TEST_SUITE_P(Stores, HostileRequestTest, ::testing::Values("sqlite", "postgresql"), KindName);

}  // namespace
}  // namespace korvath::test
