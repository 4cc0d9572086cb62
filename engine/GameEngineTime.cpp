/*
 * Supplies the engine's time: the current moment, with or without a correction towards the
 * server's clock, plus day boundaries, months and a display format. The timestamp functions build
 * on Now, which reads milliseconds from the runtime's clock. SetServerTime stores the correction
 * in seconds.
 */
#include <cmath>

#include "engine/GameEngine.h"
#include "platform/runtime/Runtime.h"

namespace korvath {
namespace {

using std::chrono::days;
using std::chrono::duration_cast;
using std::chrono::floor;
using std::chrono::milliseconds;
using std::chrono::seconds;

int64_t ClockUnixMillis() {
  // Without a current runtime the system clock stands in, so time can be read before one exists.
  if (Runtime* runtime = Runtime::Current()) return runtime->clock().UnixMillis();
  static const SystemClock systemClock;
  return systemClock.UnixMillis();
}

std::string AtLeastTwoDigits(int64_t value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

}  // namespace


DateTime GameEngine::Now(bool withServerOffset) {
  int64_t ms = ClockUnixMillis();
  // The offset is in seconds, the clock in milliseconds: 90 takes off 90000.
  if (withServerOffset) ms -= serverTimeOffset * 1000;
  return DateTime(milliseconds(ms));
}

int64_t GameEngine::UnixTimestamp(bool withServerOffset) {
  return duration_cast<seconds>(Now(withServerOffset).time_since_epoch()).count();
}

int GameEngine::GameTimeInSeconds() const { return static_cast<int>(UnixTimestamp(true) - _gameStartTime); }

void GameEngine::SetServerTime(int64_t serverTime) {
  // Measured on the uncorrected clock, so an earlier offset does not enter the new one. A device
  // 60 seconds ahead stores 60; one 59 ahead, or behind by any amount, stores 0.
  int64_t ahead = UnixTimestamp(false) - serverTime;
  serverTimeOffset = ahead >= 60 ? ahead : 0;
}

int64_t GameEngine::MillisecondsSince(DateTime time) { return (Now(true) - time).count(); }

int64_t GameEngine::StartOfDay(int64_t time) {
  // floor goes to the earlier day for negative times too: -1 becomes -86400, not 0.
  return duration_cast<seconds>(floor<days>(std::chrono::sys_seconds(seconds(time))).time_since_epoch()).count();
}

int64_t GameEngine::UnixTimestampAtStartOfDay(int dayOffset) {
  auto day = floor<days>(Now(true)) + days(dayOffset);
  return duration_cast<seconds>(day.time_since_epoch()).count();
}

int GameEngine::GetMonthOfTimestamp(int64_t time) {
  std::chrono::year_month_day date{floor<days>(std::chrono::sys_seconds(seconds(time)))};
  return static_cast<int>(static_cast<unsigned>(date.month()));
}

std::string GameEngine::SecondsToDisplayString(int seconds) {
  // 3725 gives 1, 2 and 5, shown as 1:02:05. Without an hour the minutes are not padded: 65 shows
  // as 1:05.
  int64_t h = static_cast<int64_t>(std::floor(static_cast<float>(seconds) / 3600.0f));
  int64_t m = static_cast<int64_t>(std::floor(static_cast<float>(seconds - 3600 * h) / 60.0f));
  int64_t s = seconds - 3600 * h - 60 * m;
  if (h <= 0) return std::to_string(m) + ":" + AtLeastTwoDigits(s);
  return std::to_string(h) + ":" + AtLeastTwoDigits(m) + ":" + AtLeastTwoDigits(s);
}

}  // namespace korvath
