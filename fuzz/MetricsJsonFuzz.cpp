// Feeds arbitrary texts and numbers to the metric upload body and the analytics bodies: they
// must always be valid JSON with their keys in order, and valid UTF-8 texts must come back as given.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "services/AnalyticsClient.h"
#include "services/MetricsEvent.h"

using korvath::AnalyticsClient;
using Json = nlohmann::ordered_json;

namespace {

// Traps instead of using assert, so the check also holds in builds that define NDEBUG, and the
// fuzzer sees a failure as a crash.
void Require(bool holds) {
  if (!holds) __builtin_trap();
}

bool ValidUtf8(const std::string& text) {
  try {
    (void)Json(text).dump();  // the strict writer refuses anything that is not UTF-8
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

// A text as it must read back: itself when it is UTF-8, otherwise some text.
bool ReadsBack(const Json& value, const std::string& text) {
  return value.is_string() && (!ValidUtf8(text) || value.get<std::string>() == text);
}

// The order of the Consume calls decides which input bytes become which field; moving or adding
// one changes what saved inputs mean.
void CheckMetrics(FuzzedDataProvider& in) {
  korvath::MetricsEventsForSerializing body;
  korvath::UserMetricsEvent user;
  user.timestamp = in.ConsumeIntegral<int32_t>();
  user.userID = in.ConsumeRandomLengthString(64);
  user.category = in.ConsumeRandomLengthString(64);
  user.value = in.ConsumeIntegral<int>();
  // Leaves gameID unset for some inputs, so both the set and the unset form get written.
  if (in.ConsumeBool()) user.gameID = in.ConsumeRandomLengthString(64);
  user.sc = in.ConsumeRandomLengthString(128);
  korvath::GameMetricsEvent game;
  game.category = in.ConsumeRandomLengthString(64);
  if (in.ConsumeBool()) game.cardID = in.ConsumeRandomLengthString(32);
  game.cardAttack = in.ConsumeIntegral<int>();
  body.userEvents.push_back(user);
  body.gameEvents.push_back(game);
  // With exceptions switched off, a text that is not JSON gives a discarded value, which the next
  // check turns into a trap.
  Json parsed = Json::parse(body.ToJson(), nullptr, false);
  Require(!parsed.is_discarded() && parsed.is_object() && parsed.begin().key() == "gameEvents");
  const Json& row = parsed["userEvents"][0];
  static const char* const kUserKeys[] = {"timestamp", "userID", "category", "value", "gameID", "version", "sc", "ssc"};
  size_t k = 0;
  // k < 8 is tested before the array is read, so a ninth key traps instead of reading past
  // kUserKeys; the k == 8 check below catches a missing key.
  for (auto it = row.begin(); it != row.end(); ++it) Require(k < 8 && it.key() == kUserKeys[k++]);
  Require(k == 8 && row["value"] == user.value && row["timestamp"] == user.timestamp);
  Require(ReadsBack(row["category"], user.category) && ReadsBack(row["sc"], user.sc));
  Require(parsed["gameEvents"][0].size() == 17 && parsed["gameEvents"][0]["cardAttack"] == game.cardAttack);
}

void CheckAnalytics(FuzzedDataProvider& in) {
  AnalyticsClient::AnalyticsEventProperties properties{in.ConsumeRandomLengthString(64), in.ConsumeRandomLengthString(64),
                                                  in.ConsumeIntegral<int>(), in.ConsumeRandomLengthString(16)};
  std::string user = in.ConsumeRandomLengthString(64);
  std::string type = in.ConsumeRandomLengthString(64);
  int64_t session = in.ConsumeIntegral<int64_t>();
  // The properties are written to text first and must land in the event as a nested object, not as
  // a quoted string: the lookup of "value" in event_properties below works only on an object.
  Json event = Json::parse(AnalyticsClient::EventJson(user, type, session, AnalyticsClient::PropertiesJson(properties)), nullptr, false);
  Require(!event.is_discarded() && event.is_array() && event.size() == 1);
  static const char* const kEventKeys[] = {"user_id", "event_type", "session_id", "event_properties"};
  size_t k = 0;
  for (auto it = event[0].begin(); it != event[0].end(); ++it) Require(k < 4 && it.key() == kEventKeys[k++]);
  Require(k == 4 && event[0]["session_id"] == session && event[0]["event_properties"]["value"] == properties.value);
  // Texts are compared through ReadsBack, because a text that is not UTF-8 cannot come back byte
  // for byte.
  Require(ReadsBack(event[0]["user_id"], user) && ReadsBack(event[0]["event_type"], type));
  Require(ReadsBack(event[0]["event_properties"]["sc"], properties.sc));

  Json bare = Json::parse(AnalyticsClient::EventJson(user, type, session, std::nullopt), nullptr, false);
  Require(!bare.is_discarded() && bare[0].size() == 3 && std::next(bare[0].begin()).key() == "session_id");

  std::string property = in.ConsumeRandomLengthString(32);
  std::string value = in.ConsumeRandomLengthString(32);
  std::string os = in.ConsumeRandomLengthString(32);
  Json told = Json::parse(AnalyticsClient::IdentifyJson(user, "English", os, "LinuxDesktop", property, value), nullptr, false);
  // The property's name is arbitrary input too, so the check counts one entry instead of looking
  // it up by name.
  Require(!told.is_discarded() && told[0].size() == 5 && told[0]["user_properties"].size() == 1);
  Require(ReadsBack(told[0]["os_name"], os));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // Both checks draw from one provider, the second from what the first leaves. A drained provider
  // still hands out values, such as empty strings, so short inputs run both checks as well.
  CheckMetrics(in);
  CheckAnalytics(in);
  return 0;
}
