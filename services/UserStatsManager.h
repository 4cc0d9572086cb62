#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameResult.h"
#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"

namespace korvath {

// Books matchmaking games in the monthly ladder and reads the months back.
class UserStatsManager : public Component {
 public:
  static constexpr InContext<&MatchContext::userStatsManager> instance{};
  static constexpr const char* MONTH_TYPE_CURRENT = "current";
  static constexpr const char* MONTH_TYPE_PREVIOUS = "previous";
  static constexpr const char* MONTH_TYPE_BEST = "best";

  // The deltas (score, win, loss, abandon, tie) of one booking.
  struct Booking {
    int score = 0, win = 0, loss = 0, abandon = 0, tie = 0;
  };
  // The booking at the start of a game, and at its end for each result (none for an own forfeit).
  static Booking StartBooking() { return {-1, 0, 0, 1, 0}; }
  static std::optional<Booking> EndBooking(GameResult result);

  UserStatsManager();
  ~UserStatsManager() override;

  // Asks for each month type in order; every answer refreshes the statistics panel.
  void GetUserStats(const std::vector<std::string>& monthTypes);
  // Books the deltas in this month (a penalty at a score of 0 or less is sent as 0), then reads
  // this month back.
  void UpdateUserStats(int score, int win, int loss, int abandon, int tie);
  void UpdateUserStats(const Booking& booking) {
    UpdateUserStats(booking.score, booking.win, booking.loss, booking.abandon, booking.tie);
  }
  // The previous month's reward may be claimed: the last claim was in another month (year and
  // month compared, on the server-corrected clock).
  bool CanClaimPreviousReward() const;
  static bool CanClaimPreviousReward(int64_t lastClaimTime, int64_t now);
};

}  // namespace korvath
