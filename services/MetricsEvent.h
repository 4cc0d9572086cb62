#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvath {

// One metric as it is uploaded; the fields are written in this order.
struct MetricsEvent {
  int32_t timestamp = 0;  // Unix seconds of the server-corrected clock
  std::string userID;
  std::string category;
  int value = 0;
  std::optional<std::string> gameID;  // while the match screen shows
  std::string version;
};

// Something the player does in the app or around a match.
struct UserMetricsEvent : MetricsEvent {
  std::string sc;
  std::string ssc;
};

// A fact of a running match.
struct GameMetricsEvent : MetricsEvent {
  int gameType = 0;
  std::optional<std::string> gameLevelID;
  int round = 0;
  int turn = 0;
  std::optional<std::string> cardID;
  std::optional<std::string> cardType;
  std::optional<std::string> cardPhase;
  int cardCulture = 0;
  int cardAttack = 0;
  int cardDurability = 0;
  int abilityID = 0;
};

// The body of one "SaveMetrics" upload.
struct MetricsEventsForSerializing {
  std::vector<GameMetricsEvent> gameEvents;
  std::vector<UserMetricsEvent> userEvents;

  // {"gameEvents": [...], "userEvents": [...]}, every record's keys in field order; absent texts
  // are null and bytes that are not UTF-8 are replaced.
  std::string ToJson() const;
};

}  // namespace korvath
