#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameResult.h"
#include "metagame/AllianceData.h"
#include "platform/network/WebSocketRoomClient.h"
#include "platform/audio/AudioClip.h"
#include "platform/runtime/Ref.h"
#include "scene/MatchScene.h"

namespace korvath {

class EventSystem;
struct GameTables;
class GameStatsDialog;
class MainMenuManager;
class MatchContext;
class OfflineRoomService;
class RoomMatchmaker;
class Runtime;
class SpriteRegistry;
class User;

// How the two seats of a match are played.
enum class LocalMatchKind {
  PassAndPlay,  // two people take turns on this device
  Watch,        // both seats driven by automatic choices or computer players that someone else attaches
  VsComputer,   // the person at the local seat plays a computer player that someone else attaches
  Online,       // the top seat is this device's, the other is played on another device
};

// A whole match on a runtime, as the shell's roads set it up: the scene's managers, the match
// screen and its event system, the room manager, which joins a local room with both network
// players (or, online, finds a room on the room server and makes this device's one), and the
// end of the match: the metagame's with a profile, else the statistics dialog alone. One per
// runtime: its context (see engine/MatchContext.h) is the runtime's.
class LocalMatch {
 public:
  struct Options {
    LocalMatchKind kind = LocalMatchKind::PassAndPlay;
    std::shared_ptr<const GameTables> tables;  // the card and rival tables
    std::string botNamesTable;
    std::optional<int32_t> seed;  // none: drawn as every match seed is (online: by the room's master)
    // Both seats own every card of the table, as with the developer cheat (one-device matches).
    bool allCardsUnlocked = false;
    // The rivals of the seats on top and below, by id; an empty one on top is the table's first
    // and an empty one below is left to the match set-up (drawn for a computer, the table's second
    // in pass and play); with rivalsFromSeed both are drawn from the seed (outside the
    // replayable generator), so that matches over many seeds seat every rival.
    std::array<std::string, 2> rivalIDs;
    bool rivalsFromSeed = false;
    // The campaign level played against its computer player on the seat below ("" for none), as
    // the shell's campaign road sets it up; the level's rival replaces that seat's. An id that no
    // campaign holds plays no level (engine().campaignLevel stays none).
    std::string campaignLevelID;
    // Online: the room server, the friend password ("" for matchmaking) and this user's id.
    std::optional<ServerAddress> server;
    std::string friendPassword;
    std::string userID = "player";
    // Online: the backend's ticket of this match, presented to the room server ("" for none).
    std::string matchTicket;
    // The clip of a sound key; without it every clip is a silent stand-in that lasts no time.
    std::function<AudioClipPtr(const std::string& key)> makeSound;
    // The clip of a music track; without it the match plays no music.
    std::function<AudioClipPtr(const std::string& key)> makeMusic;
    // The shell's profile, copied into the match: the profile's managers book the match into it
    // and the metagame takes the end (statistics, reward, quests, the way back to the menus). Its
    // rival plays the seat on top unless rivalIDs names one. None: the match books nothing and
    // its end only shows the statistics dialog.
    const User* profile = nullptr;
    // With a profile: the player's alliance membership as the menus had it, for the report of
    // a won ladder match.
    std::optional<AllianceData> alliance;
  };

  // Builds everything and runs one zero-length frame, so that the engine has made its players.
  // The sprite keys of the match are declared in sprites, which must outlive the match. A seat
  // whose rival the table does not hold is seated without one.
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
  RoomMatchmaker& rooms() const { return *rooms_; }
  OfflineRoomService& roomService() const { return *room_; }
  EventSystem& events() const { return *events_; }
  // The statistics dialog once the match has ended and until it is closed.
  GameStatsDialog* statsDialog() const;
  // Without a profile: the match has ended and its result, for the player on top. With one the
  // metagame takes the end and these stay unset.
  bool ended() const { return result_.has_value(); }
  std::optional<GameResult> result() const { return result_; }

  // The rivals seated by options: ids for the seats on top and below, given or out of the table's.
  static std::array<std::string, 2> SeatRivals(const Options& options, const std::vector<std::string>& tableIDs);
  // The statistics dialog's title: at one device for two people (or none), the winner by name.
  static std::string GameOverTitle(GameResult result, const std::string& topPlayerName, const std::string& otherPlayerName,
                                   bool opponentLeft);

 private:
  void HandleGameOver(GameResult result, const std::string& otherPlayerName);
  void ShowResults(GameResult result, const std::string& otherPlayerName);  // the statistics dialog

  Runtime& runtime_;
  Options options_;
  MatchContext* context_ = nullptr;  // the runtime's
  MatchScene scene_;
  MainMenuManager* menu_ = nullptr;
  Ref<RoomMatchmaker> rooms_;
  EventSystem* events_ = nullptr;
  std::unique_ptr<OfflineRoomService> room_;
  std::optional<GameResult> result_;
};

}  // namespace korvath
