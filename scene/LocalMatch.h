#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/GameResult.h"
#include "platform/network/WebSocketRoomClient.h"
#include "platform/audio/AudioClip.h"
#include "platform/runtime/Ref.h"
#include "scene/MatchScene.h"

namespace korvath {

class EventSystem;
class GameStatsDialog;
class MainMenuManager;
class MatchContext;
class OfflineRoomService;
class PhotonNetworkManager;
class Runtime;
class SpriteRegistry;

// How the two seats of a one-device match are played.
enum class LocalMatchKind {
  PassAndPlay,  // two people take turns on this device
  Watch,        // both seats driven by automatic choices that someone else attaches
  Online,       // the top seat is this device's, the other is played on another device
};

// A whole match on a runtime, as the shell's roads set it up: the scene's managers, the match
// screen and its event system, the room manager, which joins a local room with both network
// players (or, online, finds a room on the room server and makes this device's one), and the
// end of the match, which shows the statistics dialog. One per runtime: its context (see
// engine/MatchContext.h) is the runtime's.
class LocalMatch {
 public:
  struct Options {
    LocalMatchKind kind = LocalMatchKind::PassAndPlay;
    std::string cardsTable;
    std::string rivalsTable;
    std::string botNamesTable;
    std::optional<int32_t> seed;  // none: drawn as every match seed is (online: by the room's master)
    // Online: the room server, the friend password ("" for matchmaking) and this user's id.
    std::optional<RoomServerAddress> server;
    std::string friendPassword;
    std::string userID = "player";
    // The clip of a sound key; without it every clip is a silent stand-in that lasts no time.
    std::function<AudioClipPtr(const std::string& key)> makeSound;
  };

  // Builds everything and runs one zero-length frame, so that the engine has made its players.
  // The sprite keys of the match are declared in sprites, which must outlive the match.
  LocalMatch(Runtime& runtime, SpriteRegistry& sprites, Options options);
  ~LocalMatch();
  LocalMatch(const LocalMatch&) = delete;
  LocalMatch& operator=(const LocalMatch&) = delete;

  // Starts the room manager's road: the local room with its two network players, or online the
  // search. The set-up, the seed and the start run in the next frames.
  void Start();

  Runtime& runtime() const { return runtime_; }
  MatchContext& context() const { return *context_; }
  GameEngine& engine() const { return *scene_.engine; }
  const MatchScene& scene() const { return scene_; }
  MainMenuManager& menu() const { return *menu_; }
  PhotonNetworkManager& rooms() const { return *rooms_; }
  OfflineRoomService& roomService() const { return *room_; }
  EventSystem& events() const { return *events_; }
  // The statistics dialog once the match has ended and until it is closed.
  GameStatsDialog* statsDialog() const { return statsDialog_.Get(); }
  bool ended() const { return result_.has_value(); }
  std::optional<GameResult> result() const { return result_; }  // for the player on top

  // The statistics dialog's title for the player on top.
  static std::string GameOverTitle(GameResult result, const std::string& otherPlayerName, bool opponentLeft);

 private:
  void HandleGameOver(GameResult result, const std::string& otherPlayerName);

  Runtime& runtime_;
  Options options_;
  MatchContext* context_ = nullptr;  // the runtime's
  MatchScene scene_;
  MainMenuManager* menu_ = nullptr;
  Ref<PhotonNetworkManager> rooms_;
  EventSystem* events_ = nullptr;
  std::unique_ptr<OfflineRoomService> room_;
  Ref<GameStatsDialog> statsDialog_;
  std::optional<GameResult> result_;
};

}  // namespace korvath
