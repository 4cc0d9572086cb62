#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"

namespace korvath {

class FormRequest;

// The analytics client: every user metric as an event upload to "/httpapi", and an identify
// upload to "/identify" whenever the user id or a user property changes. Nothing is queued,
// retried or reported back; failures are debug lines. The class-level calls need no component
// in the scene (an identify upload makes one).
class AnalyticsClient : public Component {
 public:
  static constexpr InContext<&MatchContext::analyticsClient> instance{};
  // 32 lowercase hexadecimal digits, a setting.
  static constexpr InContext<&MatchContext::analytics, &MatchContext::AnalyticsShared::apiKey> AnalyticsAPIKey{};
  static constexpr InContext<&MatchContext::analytics, &MatchContext::AnalyticsShared::userID> userID{};
  // The uploads' road to the analytics host, set by the app; none: nothing is sent.
  static constexpr InContext<&MatchContext::analytics, &MatchContext::AnalyticsShared::poster> poster{};

  static constexpr float POLL_SECONDS = 0.5f;
  static constexpr float TIMEOUT_SECONDS = 5;

  // An event's "event_properties".
  struct AnalyticsEventProperties {
    std::string sc;
    std::string ssc;
    int value = 0;
    std::string version;
  };

  AnalyticsClient();
  ~AnalyticsClient() override;
  void Start() override;

  int64_t mSessionID = 0;  // server-corrected Unix milliseconds when the component was made

  /* CLASS-LEVEL CALLS */
  static void setUserId(const std::string& id);
  static void setUserProperty(const std::string& property, const std::string& value);
  static void setUserPropertyInt(const std::string& property, int value);
  static void logEvent(const std::string& category, const std::string& sc, const std::string& ssc, int value,
                       const std::string& version);
  static void SendIdentifyRequest(const std::string& property, const std::string& value);

  /* UPLOADS */
  void SubmitWWWEvent(const std::string& eventType, const std::string& propertiesJson);
  void SubmitWWWEvent(const std::string& eventType);

  /* BODIES: texts written as JSON strings, bytes that are not UTF-8 replaced */
  static std::string PropertiesJson(const AnalyticsEventProperties& properties);
  // [{"user_id", "event_type", "session_id", "event_properties"}], or without properties
  // [{"user_id", "session_id", "event_type"}].
  static std::string EventJson(const std::string& userID, const std::string& eventType, int64_t sessionID,
                               const std::optional<std::string>& propertiesJson);
  // [{"user_id", "language", "os_name", "platform", "user_properties": {property: value}}]
  static std::string IdentifyJson(const std::string& userID, const std::string& language, const std::string& osName,
                                  const std::string& platform, const std::string& property, const std::string& value);

 private:
  void Send(const std::string& path, const std::string& field, const std::string& json);
  // One check of the upload half a second from now, and the next until it is answered or 5 seconds passed.
  void WaitForRequestResult(std::shared_ptr<FormRequest> request, std::string json, int checksDone = 0);
};

}  // namespace korvath
