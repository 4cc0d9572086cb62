// The analytics client's bodies, written by hand in the service's key order.
#include <nlohmann/json.hpp>

#include "services/AnalyticsClient.h"

namespace korvath {

namespace {

// A text as a JSON string with the standard escaping; bytes that are not UTF-8 are replaced.
std::string JsonText(const std::string& text) {
  // Indent -1 gives one compact line with its own quotes. Without the replace handler, dump would
  // throw on bytes that are not UTF-8.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string AnalyticsClient::PropertiesJson(const AnalyticsEventProperties& properties) {
  return "{\"sc\":" + JsonText(properties.sc) + ",\"ssc\":" + JsonText(properties.ssc) +
         ",\"value\":" + std::to_string(properties.value) + ",\"version\":" + JsonText(properties.version) + "}";
}

std::string AnalyticsClient::EventJson(const std::string& userID, const std::string& eventType, int64_t sessionID,
                                 const std::optional<std::string>& propertiesJson) {
  // The two forms differ in key order as well: without properties session_id comes before
  // event_type, with them it comes after.
  if (!propertiesJson)
    return "[{\"user_id\":" + JsonText(userID) + ",\"session_id\":" + std::to_string(sessionID) +
           ",\"event_type\":" + JsonText(eventType) + "}]";
  // The properties go in as they stand, so they must already be a JSON object such as
  // PropertiesJson returns; JsonText here would turn them into a quoted string.
  return "[{\"user_id\":" + JsonText(userID) + ",\"event_type\":" + JsonText(eventType) +
         ",\"session_id\":" + std::to_string(sessionID) + ",\"event_properties\":" + *propertiesJson + "}]";
}

std::string AnalyticsClient::IdentifyJson(const std::string& userID, const std::string& language, const std::string& osName,
                                    const std::string& platform, const std::string& property,
                                    const std::string& value) {
  // The property name becomes a key and is escaped like a value: "vendor" with "abc" gives
  // "user_properties":{"vendor":"abc"}.
  return "[{\"user_id\":" + JsonText(userID) + ",\"language\":" + JsonText(language) + ",\"os_name\":" +
         JsonText(osName) + ",\"platform\":" + JsonText(platform) + ",\"user_properties\":{" + JsonText(property) +
         ":" + JsonText(value) + "}}]";
}

}  // namespace korvath
