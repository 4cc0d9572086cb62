/*
 * Builds the status screen and reads back the texts it would show, once fed by a real server
 * process and once by a hand-made JSON array. In the first test two clients share one runtime and
 * one address: one opens a room, and the screen's own client can learn of it only through the
 * server. Both tests destroy the screen's object and run one more frame while the host still
 * lives.
 */
#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "opponents/GameStatus.h"
#include "platform/network/WebSocketRoomClient.h"
#include "platform/ui/Text.h"
#include "scene/StatusScene.h"
#include "server/ServerProcess.h"

namespace korvath {
namespace {

// The operators' screen on a real server: a room with one player waiting shows as a free seat.
TEST(StatusScreenTest, ShowsTheServersRoomsAndTheFreeSeat) {
  test::ServerProcess server;
  auto host = test::MakeHost();
  ASSERT_TRUE(host);
  const ServerAddress address{"127.0.0.1", server.Port()};
  WebSocketRoomClient waiting(host->runtime(), address);
  WebSocketRoomClient screen(host->runtime(), address);
  waiting.Connect("0.1");
  GameStatus* status = StatusScene::Build(host->runtime(), &screen, nullptr);
  bool created = false;
  // The server is another process, so frames alone are not enough: 400 passes with a 5 ms delay
  // give it at least two seconds of real time.
  for (int i = 0; i < 400; ++i) {
    host->RunFrames(1);
    // A room can be asked for only once the client is ready, and the flag keeps later passes from
    // opening a second one, which would spoil the counts of 1.
    if (!created && waiting.IsConnectedAndReady()) {
      waiting.CreateRoom("waiting-room", RoomOptions{2, true, {}, {}}, {});
      created = true;
    }
    if (created && status->statusText->text.find("Total Rooms: 1") != std::string::npos) break;
    SDL_Delay(5);
    // Asks on passes 19, 39, 59 and so on, roughly every 100 ms of delay.
    if (i % 20 == 19) status->RefreshRoomCounts();  // the screen's own refresh is every 5 seconds
  }
  const std::string& text = status->statusText->text;
  EXPECT_NE(text.find("Total Rooms: 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Players In Rooms: 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Available Rooms: 1"), std::string::npos) << text;
  std::string error;
  EXPECT_TRUE(host->SaveScreenshot("status-screen.png", error)) << error;
  host->runtime().Destroy(&status->gameObject());
  host->RunFrames(1);
}

// Uploaded texts are shown as typed, markup and all, and every row keeps its line in every column
// however long or broken its fields are.
TEST(StatusScreenTest, UploadedTextsArePlainAndTheColumnsStayAligned) {
  auto host = test::MakeHost();
  ASSERT_TRUE(host);
  GameStatus* status = StatusScene::Build(host->runtime(), nullptr, nullptr);
  nlohmann::json results = nlohmann::json::array();
  results.push_back({{"timestamp", "2026-12-28 01:00:00"}, {"userName", "line\nbreaker"},
                     {"category", "<color=red>Alert</color>"}, {"sc", std::string(60, 'W')}, {"value", 7}});
  results.push_back({{"timestamp", "2026-12-28 01:00:01"}, {"userName", "plain"}, {"category", "Match"},
                     {"sc", "won"}, {"value", 1}});
  status->ShowEvents(results);
  host->RunFrames(1);
  const Text& categories = *status->eventsGrid[2];
  EXPECT_FALSE(categories.richText);
  EXPECT_NE(categories.text.find("<color=red>Alert</color>"), std::string::npos);
  const int lines = status->eventsGrid[0]->lineCount();
  EXPECT_GE(lines, 3);
  // A line break kept from the name, or 60 wide letters wrapped, would give one column more lines
  // than the first and push its later rows out of step.
  for (const Ref<Text>& column : status->eventsGrid) EXPECT_EQ(column->lineCount(), lines) << column->text;
  std::string error;
  EXPECT_TRUE(host->SaveScreenshot("status-events.png", error)) << error;
  host->runtime().Destroy(&status->gameObject());
  host->RunFrames(1);
}

}  // namespace
}  // namespace korvath
