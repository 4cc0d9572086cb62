/*
 * Copies a handful of analytics values out of a scene about to be destroyed and into the one built
 * after it, skipping a value whose holder the scene lacks.
 */
#include "app/RunAnalytics.h"

#include "engine/MatchContext.h"
#include "services/AnalyticsClient.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {

void RunAnalytics::Keep(const MatchContext& scene) {
  kept_ = true;
  userID_ = scene.analytics.userID;
  if (scene.analyticsClient) sessionID_ = scene.analyticsClient->mSessionID;
  if (scene.metricsManager) lastUserEvent_ = scene.metricsManager->timeOfLastUserEventInSession;
  loggedErrors_ = scene.loggedErrors;
  // OR-ed, so a later scene that never logged the event cannot clear it.
  if (scene.mainMenuManager) loggedLoadEvent_ = loggedLoadEvent_ || scene.mainMenuManager->loggedLoadEvent;
}

void RunAnalytics::Give(MatchContext& scene) const {
  if (!kept_) return;
  scene.analytics.userID = userID_;
  // Zero means no id was kept, so the client's own stays.
  if (scene.analyticsClient && sessionID_ != 0) scene.analyticsClient->mSessionID = sessionID_;
  if (scene.metricsManager) scene.metricsManager->timeOfLastUserEventInSession = lastUserEvent_;
  scene.loggedErrors = loggedErrors_;
  if (scene.mainMenuManager) scene.mainMenuManager->loggedLoadEvent = loggedLoadEvent_;
}

}  // namespace korvath
