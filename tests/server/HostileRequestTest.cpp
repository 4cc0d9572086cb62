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

// A JSON escape of a code point given in hex ("\u202E"), kept out of the source as a character.
std::string Escape(const char* hex) { return std::string("\\u") + hex; }

// Values no honest client sends are refused, not wrapped, stored or shown to other players.
TEST_P(HostileRequestTest, BadValuesAreRefused) {
  std::string token = Register("values1");
  struct Case {
    const char* what;
    std::string target;
    std::string body;
  };
  auto event = [](const std::string& key, const std::string& attributes) {
    return R"({"eventKey":")" + key + R"(","attributes":)" + attributes + "}";
  };
  auto alliance = [&](const std::string& name, const std::string& description) {
    return event("AllianceCreate", R"({"allianceName":")" + name + R"(","allianceDescription":")" + description + R"("})");
  };
  auto registration = [](const std::string& displayName) {
    return R"({"userName":"values2","password":"secret1","displayName":")" + displayName + R"("})";
  };
  const std::vector<Case> cases = {
      {"a score of 2^64-1, once read as -1", "event",
       event("UpdateUserStats", R"({"score":18446744073709551615,"wins":0,"losses":0,"abandons":1,"ties":0})")},
      {"2^63 packs", "event", event("BuyCardPack", R"({"cardPacks":9223372036854775808,"coins":0})")},
      {"a number past 64 bits", "event", event("BuyCardPack", R"({"cardPacks":1e30,"coins":0})")},
      {"a NUL in a display name", "register", registration("Bob" + Escape("0000"))},
      {"a line feed in a display name", "register", registration("Bob" + Escape("000A") + "Admin")},
      {"a C1 control in a display name", "register", registration("Bob" + Escape("0085"))},
      {"a right-to-left override in a display name", "register", registration(Escape("202E") + "gnp.exe")},
      {"an isolate in an alliance name", "event", alliance("Iron" + Escape("2067") + "Hand", "")},
      {"an escape in an alliance description", "event", alliance("Iron Hand", Escape("001B") + "[31mred")},
      {"a made-up campaign", "event", event("BuyCampaign", R"({"coins":0,"campaignID":"made-up","numParts":1})")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PostText(c.target, c.body, token).status, 400);
  }
  json account = Account(token);
  EXPECT_EQ(account["currency1"], 0);
  EXPECT_EQ(account["scriptData"]["cardPacks"], 0);
  EXPECT_EQ(account["scriptData"]["ownedCampaigns"], json::array());
  // Letters of any script still pass.
  EXPECT_EQ(PostText("register", registration("Zoë Ωmega")).status, 200);
}

INSTANTIATE_TEST_SUITE_P(Stores, HostileRequestTest, ::testing::Values("sqlite", "postgresql"), KindName);

}  // namespace
}  // namespace korvath::test
