#pragma once

#include <string>

#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"

namespace korvath {

// The one funnel of the game's metrics.
class MetricsManager : public Component {
 public:
  static constexpr InContext<&MatchContext::metricsManager> instance{};

  static constexpr int GAME_TYPE_TUTORIAL = 0;
  static constexpr int GAME_TYPE_SOLO_HARD = 1;
  static constexpr int GAME_TYPE_MATCH_MP = 2;
  static constexpr int GAME_TYPE_FAKE_MP = 3;
  static constexpr int GAME_TYPE_FRIEND_MP = 4;
  static constexpr int GAME_TYPE_SOLO_NORMAL = 5;
  static constexpr int GAME_TYPE_CAMPAIGN = 6;
  static constexpr int GAME_TYPE_FRIEND_MP_LOCAL = 7;

  MetricsManager();
  ~MetricsManager() override;

  void LogUserMetric(const std::string& category, int value, const std::string& sc, const std::string& ssc);

  int GetGameType() const;
  std::string GetGameLevelID() const;  // "" when the match is no campaign level
};

}  // namespace korvath
