#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioClip.h"

namespace korvath {

class AudioManager;
class EventSystem;
class GameData;
struct GameTables;
class MainMenuManager;
class MatchContext;
class ObjectPoolManager;
class Runtime;
class SpriteRegistry;
class User;

// Who plays the two seats: each on its own device (an online match), both from this device, or
// two people passing this device between them.
enum class MatchSeats { Online, OneDevice, PassAndPlay };

// The managers of a match, built alike by every road into one (the one-device match, the headless
// match, the tests): a fresh context for the runtime, which resets everything match-wide, and on
// a "Managers" object the menu, event system, emotes, computer players, tutorial, campaigns,
// metrics, error log, action tree, pools, sprites, flying icons, focus, tooltips, dialogs,
// frame-rate metrics, touches, tables and audio with its music, and when asked the profile's
// managers; and the network player's template.
// The match screen comes after, from MatchScene::Build.
struct MatchManagers {
  struct Options {
    std::shared_ptr<const GameTables> tables;  // the card and rival tables
    std::string botNamesTable;
    std::optional<int32_t> seed;  // the match seed; none: drawn as every match seed is
    bool allCardsUnlocked = false;  // as the developer cheat: both seats of a one-device match own every card
    MatchSeats seats = MatchSeats::Online;
    std::string userID = "player";
    std::string displayName = "Player 1";
    int completedSoloGames = 0;
    // The profile's managers (local save, metagame, quests, ladder): a scene that books what the
    // player does into the profile. Without them a match books nothing.
    bool metagame = false;
    // The profile the scene starts with (the shell's, handed into its match); none: a new one
    // with the id, name and game count above.
    const User* profile = nullptr;
    // The clip of a sound key; without it every clip is a silent stand-in that lasts no time.
    std::function<AudioClipPtr(const std::string& key)> makeSound;
    // The clip of a music track; without it the match plays no music.
    std::function<AudioClipPtr(const std::string& key)> makeMusic;
  };

  MatchContext* context = nullptr;
  MainMenuManager* menu = nullptr;
  EventSystem* events = nullptr;
  ObjectPoolManager* pools = nullptr;
  GameData* data = nullptr;
  AudioManager* audio = nullptr;

  static constexpr const char* NETWORK_PLAYER_TEMPLATE = "NetworkPlayer";

  // The sprite references draw from sprites, which must outlive the match.
  static MatchManagers Build(Runtime& runtime, SpriteRegistry& sprites, const Options& options);
};

}  // namespace korvath
