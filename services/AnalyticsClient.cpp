/*
 * Posts analytics uploads and watches each one until it is answered or given up. The static calls
 * share the user id, poster and current component through the match context. User changes meet in
 * SendIdentifyRequest and events in SubmitWWWEvent; both end in Send, which posts the form and
 * starts a chain of timed checks.
 */
#include "services/AnalyticsClient.h"

#include "engine/GameEngine.h"
#include "platform/network/FormPoster.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/SystemInfo.h"

namespace korvath {

// Registers itself here, not just in Start, so a component made on demand is usable at once. The
// factor 1000 turns seconds into milliseconds: 1700000000 becomes 1700000000000.
AnalyticsClient::AnalyticsClient() : mSessionID(GameEngine::UnixTimestamp(true) * 1000) { instance = this; }

// Another component may have taken over as instance; only its own registration is cleared.
AnalyticsClient::~AnalyticsClient() {
  if (instance == this) instance = nullptr;
}

void AnalyticsClient::Start() {
  instance = this;
  Log::Debug("AnalyticsClient session " + std::to_string(mSessionID));
}

/* CLASS-LEVEL CALLS */

void AnalyticsClient::setUserId(const std::string& id) {
  Log::Debug("AnalyticsClient setUserId " + id);
  // Stored before the request, which reads userID for its body.
  userID = id;
  SendIdentifyRequest("", "");
}

void AnalyticsClient::setUserProperty(const std::string& property, const std::string& value) {
  Log::Debug("AnalyticsClient setUserProperty " + property + " " + value);
  SendIdentifyRequest(property, value);
}

void AnalyticsClient::setUserPropertyInt(const std::string& property, int value) {
  setUserProperty(property, std::to_string(value));
}

void AnalyticsClient::logEvent(const std::string& category, const std::string& sc, const std::string& ssc, int value,
                         const std::string& version) {
  // An event needs a user to belong to, so setUserId has to come first; until then events are
  // dropped, not held back.
  if (userID.get().empty()) {
    Log::Debug("AnalyticsClient cannot log event without a userID set.");
    return;
  }
  Log::Debug("AnalyticsClient logEvent " + category + " " + sc + " " + ssc + " " + std::to_string(value) + " " + version);
  // Unlike an identify upload, an event makes no component; without one it ends here.
  if (!instance) return;
  instance->SubmitWWWEvent(category, PropertiesJson({sc, ssc, value, version}));
}

void AnalyticsClient::SendIdentifyRequest(const std::string& property, const std::string& value) {
  // Makes the component on first use, and its constructor sets the instance used below. With no
  // runtime to hold it, the upload is dropped.
  if (!instance) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    runtime->CreateObject("AnalyticsClient")->AddComponent<AnalyticsClient>();
  }
  instance->Send("/identify", "identification",
                 IdentifyJson(userID, SystemInfo::Language(), SystemInfo::OperatingSystem(), SystemInfo::Platform(),
                              property, value));
}

/* UPLOADS */

void AnalyticsClient::SubmitWWWEvent(const std::string& eventType, const std::string& propertiesJson) {
  Send("/httpapi", "event", EventJson(userID, eventType, mSessionID, propertiesJson));
}

// Passing nullopt selects the body without "event_properties", rather than one with an empty
// object.
void AnalyticsClient::SubmitWWWEvent(const std::string& eventType) {
  Send("/httpapi", "event", EventJson(userID, eventType, mSessionID, std::nullopt));
}

void AnalyticsClient::Send(const std::string& path, const std::string& field, const std::string& json) {
  IFormPoster* road = poster;
  if (!road) return;  // no analytics host configured
  // The json goes along only so that a failure can be logged with the body that was sent.
  WaitForRequestResult(road->Post(path, {{"api_key", AnalyticsAPIKey}, {field, json}}), json);
}

// Checks the upload every half second; after 5 seconds without an answer it is given up.
void AnalyticsClient::WaitForRequestResult(std::shared_ptr<FormRequest> request, std::string json, int checksDone) {
  // The callback holds a share of the request, which keeps it alive between checks.
  Invoke(
      POLL_SECONDS,
      [this, request, json = std::move(json), checksDone] {
        // Tested before the time limit, so an answer found at the last check still counts.
        if (request->isDone()) {
          std::string error = request->error();
          if (!error.empty())
            Log::Debug("AnalyticsClient WWW request with URL: " + request->url() + " and jsonstring: " + json +
                       " has error: " + error);
          return;
        }
        // checksDone starts at 0 and the first check runs after 0.5 seconds. At the ninth, 9 * 0.5
        // = 4.5 leaves time for one more; at the tenth, 10 * 0.5 = 5 ends the wait. Giving up only
        // stops the checks; the request is not cancelled here.
        if ((checksDone + 1) * POLL_SECONDS >= TIMEOUT_SECONDS) {
          Log::Debug("AnalyticsClient request with URL:" + request->url() + " timed out at 5 seconds.");
          return;
        }
        // Schedules a fresh callback instead of looping, so nothing blocks between checks.
        WaitForRequestResult(request, json, checksDone + 1);
      },
      true);
}

}  // namespace korvath
