#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/DateTime.h"

namespace korvath {

class MatchContext;

// What the analytics of one run keep across the scenes the window swaps: the analytics user id,
// the session (its id, and the time of its last user metric, so that "Return" follows a pause
// however often the scene changed), the errors already sent as metrics (five a run) and whether
// the app-loaded metric went out.
class RunAnalytics {
 public:
  void Keep(const MatchContext& scene);  // before the scene goes
  void Give(MatchContext& scene) const;  // once the next scene's managers and clients exist

 private:
  bool kept_ = false;
  std::string userID_;
  int64_t sessionID_ = 0;
  std::optional<DateTime> lastUserEvent_;
  int loggedErrors_ = 0;
  bool loggedLoadEvent_ = false;
};

}  // namespace korvath
