/*
 * Turns one form post of the analytics client into checked AnalyticsEvent records, without storing
 * them. Read decodes the form, compares the key, and only then parses the JSON array and checks
 * each upload. Any fault throws a BackendError, so a post yields all of its uploads or none.
 */
#include "server/backend/AnalyticsSink.h"

#include <sodium.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/network/FormPoster.h"
#include "platform/network/PeerJson.h"
#include "server/backend/BackendError.h"

namespace korvath::server {

using nlohmann::json;

namespace {

// Limits are in bytes, not characters.
constexpr size_t kMaxTextBytes = 128;
constexpr size_t kMaxPropertiesBytes = 4096;

// With a repeated field the first one counts. The pointer leads into fields and is valid only as
// long as they are.
const std::string* FieldOf(const FormFields& fields, const char* name) {
  for (const auto& [key, value] : fields)
    if (key == name) return &value;
  return nullptr;
}

bool SameKey(const std::string& given, const std::string& configured) {
  // An empty configured key matches nothing, not even an empty given one. The sizes must be equal
  // first because sodium_memcmp reads the same number of bytes from both; its time does not depend
  // on where they differ.
  return !configured.empty() && given.size() == configured.size() &&
         sodium_memcmp(given.data(), configured.data(), given.size()) == 0;
}

std::string Text(const json& upload, const char* key, bool required) {
  auto it = upload.find(key);
  if (it == upload.end() && !required) return "";
  // Required means present and a string; an empty string still passes, so callers that need
  // content check for it.
  if (it == upload.end() || !it->is_string() || it->get_ref<const std::string&>().size() > kMaxTextBytes)
    throw BackendError(BackendError::BAD_VALUE, std::string("Bad ") + key);
  return it->get<std::string>();
}

std::string Properties(const json& properties) {
  // Invalid UTF-8 is replaced, where the default handler would throw an exception that is no
  // BackendError. The limit applies to this compact text, which is what gets stored.
  std::string text = properties.dump(-1, ' ', false, json::error_handler_t::replace);
  if (!properties.is_object() || text.size() > kMaxPropertiesBytes)
    throw BackendError(BackendError::BAD_VALUE, "Bad properties");
  return text;
}

}  // namespace

std::vector<AnalyticsEvent> AnalyticsSink::Read(std::string_view target, const std::string& body,
                                                const std::string& configuredKey, int64_t now) {
  auto fields = FormDecode(body);
  if (!fields) throw BackendError(BackendError::MALFORMED, "Malformed form");
  const std::string* key = FieldOf(*fields, "api_key");
  if (!key || !SameKey(*key, configuredKey)) throw BackendError(BackendError::NOT_ALLOWED, "Invalid API key");
  const bool identify = target == "/identify";
  const std::string* data = FieldOf(*fields, identify ? "identification" : "event");
  // A missing field becomes a JSON null, which is no array and so fails the same check as
  // malformed content.
  json uploads = data ? ParsePeerJson(*data) : json();
  if (!uploads.is_array() || uploads.empty() || uploads.size() > kMaxUploadsPerPost)
    throw BackendError(BackendError::MALFORMED, "Malformed uploads");
  std::vector<AnalyticsEvent> events;
  for (const json& upload : uploads) {
    if (!upload.is_object()) throw BackendError(BackendError::MALFORMED, "Malformed upload");
    AnalyticsEvent event;
    event.received = now;
    event.userID = Text(upload, "user_id", true);
    if (identify) {
      event.kind = "identify";
      json told = json::object();
      for (const char* name : {"language", "os_name", "platform"}) told[name] = Text(upload, name, false);
      // The default covers only a missing key; a value of another type comes through as it is,
      // hence the check after it.
      told["user_properties"] = upload.value("user_properties", json::object());
      if (!told["user_properties"].is_object()) throw BackendError(BackendError::BAD_VALUE, "Bad user_properties");
      event.properties = Properties(told);
    } else {
      event.kind = "event";
      event.eventType = Text(upload, "event_type", true);
      if (event.eventType.empty()) throw BackendError(BackendError::BAD_VALUE, "Bad event_type");
      auto session = upload.find("session_id");
      // A number above INT64_MAX is held as unsigned and would turn negative in the conversion
      // below, so 9223372036854775808 is refused. Negative ids are accepted, and a missing one
      // becomes 0.
      if (session != upload.end() &&
          (!session->is_number_integer() || (session->is_number_unsigned() && session->get<uint64_t>() > INT64_MAX)))
        throw BackendError(BackendError::BAD_VALUE, "Bad session_id");
      event.sessionID = session != upload.end() ? session->get<int64_t>() : 0;
      event.properties = Properties(upload.value("event_properties", json::object()));
    }
    events.push_back(std::move(event));
  }
  return events;
}

}  // namespace korvath::server
