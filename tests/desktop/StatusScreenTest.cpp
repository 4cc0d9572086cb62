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
  for (int i = 0; i < 400; ++i) {
    host->RunFrames(1);
    if (!created && waiting.IsConnectedAndReady()) {
      waiting.CreateRoom("waiting-room", RoomOptions{2, true, {}, {}}, {});
      created = true;
    }
    if (created && status->statusText->text.find("Total Rooms: 1") != std::string::npos) break;
    SDL_Delay(5);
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

}  // namespace
}  // namespace korvath
