/*
 * Sets a simulated device clock and tests the engine's time functions against it. SetServerTime
 * compares the server's time with that clock and keeps the difference as a static offset. The
 * corrected functions subtract this offset, so days and elapsed times follow the server. The
 * calendar and text helpers at the end of the path are tested on plain numbers.
 */
#include <gtest/gtest.h>

#include "engine/GameEngine.h"
#include "platform/host/HeadlessHost.h"

using namespace korvath;

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kMarch16 = 1773619200;  // 2026-03-16 00:00 UTC

class TimeTest : public ::testing::Test {
 protected:
  // The offset is static and would carry over into other tests, so it is cleared on both sides of
  // each test.
  void SetUp() override { GameEngine::serverTimeOffset = 0; }
  void TearDown() override { GameEngine::serverTimeOffset = 0; }
  void SetClock(int64_t unixSeconds, int millis = 0) { host.clock().SetUnixMillis(unixSeconds * 1000 + millis); }
  HeadlessHost host;
};

TEST_F(TimeTest, ServerOffsetIsKeptFromSixtySecondsAhead) {
  const int64_t now = kMarch16 + 5000;
  SetClock(now);
  // The offset is how far the device is ahead. At 59 seconds it is dropped, from 60 on it is kept
  // in full, and a device behind the server gets 0. The last case follows an offset of 3600, so it
  // also shows that an old offset is replaced.
  const std::pair<int64_t, int64_t> cases[] = {{now - 59, 0}, {now - 60, 60}, {now - 3600, 3600}, {now + 100, 0}};
  for (const auto& [server, offset] : cases) {
    GameEngine::SetServerTime(server);
    EXPECT_EQ(GameEngine::serverTimeOffset, offset) << server;
  }
  GameEngine::SetServerTime(now - 90);
  EXPECT_EQ(GameEngine::UnixTimestamp(false), now);
  EXPECT_EQ(GameEngine::UnixTimestamp(true), now - 90);
  EXPECT_EQ(GameEngine::Now(false) - GameEngine::Now(true), std::chrono::seconds(90));
}

TEST_F(TimeTest, TimestampsCutFractionsAndPassTheYear2038) {
  SetClock(kMarch16, 999);
  EXPECT_EQ(GameEngine::UnixTimestamp(false), kMarch16);
  // The largest signed 32-bit value is 2147483647, so a timestamp cut to 32 bits would fail here.
  const int64_t year2040 = 2208988800;  // 2040-01-01 00:00 UTC, past the 32-bit range
  SetClock(year2040 + 30);
  EXPECT_EQ(GameEngine::UnixTimestamp(false), year2040 + 30);
  EXPECT_EQ(GameEngine::StartOfDay(year2040 + 30), year2040);
  EXPECT_EQ(GameEngine::GetMonthOfTimestamp(year2040), 1);
}

TEST_F(TimeTest, DaysFollowTheCorrectedClock) {
  SetClock(kMarch16 + 30);  // 00:00:30 on the device, 23:59:30 the day before on the server
  GameEngine::SetServerTime(kMarch16 - 30);
  // The device is 60 seconds ahead, just enough for the offset to count, so day 0 is the server's
  // day, March 15. The argument moves by whole days from there.
  EXPECT_EQ(GameEngine::UnixTimestampAtStartOfDay(0), kMarch16 - kDay);
  EXPECT_EQ(GameEngine::UnixTimestampAtStartOfDay(1), kMarch16);
  EXPECT_EQ(GameEngine::UnixTimestampAtStartOfDay(-2), kMarch16 - 3 * kDay);

  EXPECT_EQ(GameEngine::StartOfDay(kMarch16 + kDay - 1), kMarch16);
  // Rounds down before 1970 too: dividing towards zero would give 0 instead of the day before.
  EXPECT_EQ(GameEngine::StartOfDay(-1), -kDay);
  EXPECT_EQ(GameEngine::GetMonthOfTimestamp(kMarch16 - 15 * kDay - 1), 2);  // 2026-02-28 23:59:59
  // March 16 plus 15 days is March 31 and one more is April 1; months count from 1.
  EXPECT_EQ(GameEngine::GetMonthOfTimestamp(kMarch16 + 15 * kDay), 3);
  EXPECT_EQ(GameEngine::GetMonthOfTimestamp(kMarch16 + 16 * kDay), 4);
}

TEST_F(TimeTest, MillisecondsSinceUsesTheCorrectedClock) {
  SetClock(kMarch16);
  DateTime searchStart = GameEngine::Now(true);
  SetClock(kMarch16, 1500);
  EXPECT_EQ(GameEngine::MillisecondsSince(searchStart), 1500);
  GameEngine::SetServerTime(kMarch16 - 119);  // the corrected clock now reads two minutes earlier
  // The device reads second 1 after midnight and the server 119 before it, so the offset is 120
  // seconds. The result is negative, 1500 - 120000 = -118500, and is not raised to 0.
  EXPECT_EQ(GameEngine::MillisecondsSince(searchStart), 1500 - 120000);
}

TEST(SecondsToDisplayStringTest, Table) {
  // Hours appear from 3600 seconds on, and minutes are then padded to two digits: 3725 = 3600 + 2
  // x 60 + 5 gives 1:02:05.
  const std::pair<int, const char*> cases[] = {{75, "1:15"},   {5, "0:05"},       {3725, "1:02:05"}, {0, "0:00"},
                                               {59, "0:59"},   {600, "10:00"},    {3600, "1:00:00"}, {36000, "10:00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(GameEngine::SecondsToDisplayString(seconds), text) << seconds;
}

}  // namespace
