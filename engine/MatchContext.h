#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/DateTime.h"
#include "engine/SubtractiveRandom.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Runtime.h"

namespace korvath {

class AllianceManager;
class AnalyticsClient;
class AnimationManager;
class AudioManager;
class CampaignManager;
class Card;
class DeckManager;
class DialogManager;
class DrawPool;
class EmoticonManager;
class FilterButton;
class FlyingIconManager;
class FocusManager;
class GameData;
class GameEngine;
class BackendClient;
class IFormPoster;
class InputHelper;
class IUserFlags;
class LocalStorageManager;
class MainMenuManager;
class MatchCampaign;
class MatchComputers;
class MatchEmotes;
class MatchMetagame;
class MatchMetrics;
class MatchProfile;
class MatchShell;
class MatchTutorial;
class MetagameManager;
class MetricsManager;
class NetworkPlayer;
class ObjectPoolManager;
class Plavora;
class Player;
class ProfileBackend;
class QuestManager;
class ReferenceSheet;
class Rival;
class SceneObject;
class Slider;
class SpriteReferences;
class TooltipManager;
class TutorialManager;
class UserStatsManager;
class WordFilter;
enum class CardView;
enum class GameResult;
enum class RarityEnum;

// Everything one match shares: its managers, its two generators, the action tree's flags, the
// input road's shared state and the seams to the parts of the game that are not there yet.
// Made with the scene and owned by its runtime, which makes it current around every frame, so
// that several matches can live in one process. The names of the game (`GameEngine::instance`,
// `GameRandom::Range`, ...) read the current context.
class MatchContext final : public RuntimeContext {
 public:
  // What the match is played with, fixed when it is made.
  struct Setup {
    std::optional<int32_t> seed;  // the match seed the master deals; none: a fresh one is drawn
    // Every card counts as unlocked, as with the developer cheat: a one-device match deals both
    // seats from the whole table.
    bool allCardsUnlocked = false;
  };

  // The context of the match of the moment: the runtime that is ticking, or else the last made.
  static MatchContext& Current() {
    if (!current_) NoneCurrent();
    return *current_;
  }

  // Made current at once. Both generators start from this device's clock.
  MatchContext();
  explicit MatchContext(Setup setup);
  ~MatchContext() override;
  MatchContext(const MatchContext&) = delete;
  MatchContext& operator=(const MatchContext&) = delete;

  RuntimeContext* Enter() override;
  void Leave(RuntimeContext* previous) override;

  // Makes another context current for a block (test code that reaches into one of two matches).
  class Scope {
   public:
    explicit Scope(MatchContext& context) : previous_(context.Enter()), context_(context) {}
    ~Scope() { context_.Leave(previous_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    RuntimeContext* previous_;
    MatchContext& context_;
  };

  /* THE MATCH */
  Setup setup;
  // How this match came about: what the road into it (the menus, the headless match, a replay)
  // sets before the match starts.
  struct Road {
    bool isOfflineGame = false;      // both seats play on this device
    bool isLocalFriendGame = false;  // two people pass this device between them
    bool isFakeMPGame = false;       // the computer plays the second seat dressed as an online player
    bool fromReplay = false;         // a recorded match played again
    // The rival chosen for the second seat: the loadout's second rival in pass and play, and the
    // computer's named rival (as a campaign level's) otherwise; "" for none.
    std::string secondSeatRivalID;
    DateTime startNewGameSearchTime{};  // when the search for the other player began
  } road;

  /* MANAGERS: each one sets itself when it is made and clears itself when it goes */
  AllianceManager* allianceManager = nullptr;
  AnalyticsClient* analyticsClient = nullptr;
  AnimationManager* animationManager = nullptr;
  AudioManager* audioManager = nullptr;
  CampaignManager* campaignManager = nullptr;
  DeckManager* deckManager = nullptr;
  DialogManager* dialogManager = nullptr;
  EmoticonManager* emoticonManager = nullptr;
  FlyingIconManager* flyingIconManager = nullptr;
  FocusManager* focusManager = nullptr;
  GameData* gameData = nullptr;
  GameEngine* gameEngine = nullptr;
  BackendClient* backendClient = nullptr;
  InputHelper* inputHelper = nullptr;
  LocalStorageManager* localStorageManager = nullptr;
  MainMenuManager* mainMenuManager = nullptr;
  MetagameManager* metagameManager = nullptr;
  MetricsManager* metricsManager = nullptr;
  ObjectPoolManager* objectPoolManager = nullptr;
  Plavora* plavora = nullptr;
  ProfileBackend* profileBackend = nullptr;  // the backend client, as the profile sees it
  QuestManager* questManager = nullptr;
  ReferenceSheet* referenceSheet = nullptr;
  SpriteReferences* spriteReferences = nullptr;
  TooltipManager* tooltipManager = nullptr;
  TutorialManager* tutorialManager = nullptr;
  UserStatsManager* userStatsManager = nullptr;
  WordFilter* wordFilter = nullptr;
  FilterButton* selectedFilterButton = nullptr;  // the app's one selected tab

  /* ANALYTICS: what the analytics client's class-level calls share */
  struct AnalyticsShared {
    IFormPoster* poster = nullptr;  // the uploads' road to the analytics host; none: nothing is sent
    std::string apiKey;             // a setting, never built in
    std::string userID;
  } analytics;

  /* GENERATORS */
  SubtractiveRandom replayRandom;
  SubtractiveRandom nonReplayRandom;

  /* ACTION TREE */
  float speedMultiplier = 1;  // 1, or 0.5 in fast mode
  bool catchingUp = false;
  bool forfeiting = false;
  bool multiAnimation = false;  // several stat animations overlap

  /* INPUT ROAD: what the ready exchange learned and the network players that started */
  struct NetworkShared {
    std::string userIDOfNetPlayer0;
    std::string remotePlayerName = "Unknown";
    std::string remotePlayerRivalID;
    std::string remotePlayerUserID = "Unknown";
    std::vector<std::string> remotePlayerUnlockedCards;
    std::vector<std::string> remotePlayerPinnedRivalCards;
    int remotePlayerUserExperienceLevel = 1;  // EARLY_USER
    std::string remoteGameIDPrefix;
    std::string localGameIDPrefix;
    bool twoPlayersOnOtherClient = false;
    std::vector<Ref<NetworkPlayer>> networkPlayers;  // in the order they started
  } network;

  /* ENGINE */
  std::function<void(GameResult result, const std::string& otherPlayerName)> handleGameOver;
  int64_t serverTimeOffset = 0;  // seconds the device's clock runs ahead of the backend's
  std::string storedRecord;      // the replay a download loads (no store exists)
  std::vector<DrawPool*> drawPools;  // every pool not yet deleted, in order of making
  bool reconnect = true;             // reconnection is enabled
  int loggedErrors = 0;              // errors already sent as metrics (at most 5)
  std::vector<std::string> chestNames;  // conquest chest names not yet used in this match

  /* UPWARD: what the match tells the layers above, through interfaces of its own; each layer's
     manager installs itself when the scene makes it and clears itself when it goes */
  MatchCampaign* campaign = nullptr;    // engine/MatchCampaign.h
  MatchComputers* computers = nullptr;  // engine/MatchComputers.h
  MatchEmotes* emotes = nullptr;        // engine/MatchEmotes.h
  MatchMetagame* metagame = nullptr;    // engine/MatchMetagame.h
  MatchMetrics* metrics = nullptr;      // engine/MatchMetrics.h
  MatchProfile* profile = nullptr;      // engine/MatchProfile.h
  MatchShell* shell = nullptr;          // engine/MatchShell.h
  MatchTutorial* tutorial = nullptr;    // engine/MatchTutorial.h

  /* SEAMS: see cards/CardSeams.h and presentation/PresentationSeams.h */
  struct CardSeamSet {
    std::function<CardView(const SceneObject& object)> viewOf;
    std::function<void(CardView view, Card& card)> viewCardClicked;
    bool printMode = false;
    std::function<bool(const std::string& cardID)> userOwnsCard;
    std::function<bool(const std::string& cardID)> pinnedForSelectedRival;
    std::function<void(int science, const std::string& cardID, std::function<void(bool)> onComplete)> craftCard;
    std::function<int()> unlockedCardCount;
    std::function<void()> refreshCardsView;
  } cardSeams;
  struct PresentationSeamSet {
    std::function<void(const std::string& url)> openPage;
    std::function<bool()> canGoOffline;
    std::function<void()> goOnline;
    std::string phaseIndicatorTemplate;
    std::function<std::optional<int>(RarityEnum rarity)> scienceCostOfRarity;
    std::function<SceneObject*(Card& card)> abilityHighlightOf;
    std::function<void(SceneObject& object)> startFloatAnimation;
    std::function<void(SceneObject& object)> stopFloatAnimation;
    std::function<void(SceneObject& rivalCard, const Rival& rival)> showRivalCard;
    std::function<void(const std::string& trigger)> tutorialTrigger;
    std::function<void()> rulesSheetClosed;
    std::function<std::vector<Slider*>()> scaleSliders;
    std::function<bool()> pageVisible;
    IUserFlags* userFlags = nullptr;
  } presentationSeams;

 private:
  [[noreturn]] static void NoneCurrent();

  static inline MatchContext* current_ = nullptr;  // the one mutable static of the game
};

// A name of the game that reads a field of the current context, so that `GameEngine::instance`
// and the other old statics keep their spelling: `Path` is the chain of member pointers from the
// context to the field. Holds nothing itself.
template <auto... Path>
class InContext {
  template <auto First, auto... Rest>
  static auto& Walk(auto& object) {
    if constexpr (sizeof...(Rest) == 0)
      return object.*First;
    else
      return Walk<Rest...>(object.*First);
  }

 public:
  using Type = std::remove_reference_t<decltype(Walk<Path...>(std::declval<MatchContext&>()))>;

  static Type& get() { return Walk<Path...>(MatchContext::Current()); }
  operator Type&() const { return get(); }
  template <class U>
  Type& operator=(U&& value) const {
    return get() = std::forward<U>(value);
  }

  friend bool operator==(const InContext&, const Type& other) { return get() == other; }

  // Managers: `GameEngine::instance->...`, `if (GameEngine::instance)`.
  Type operator->() const
    requires std::is_pointer_v<Type>
  {
    return get();
  }
  auto& operator*() const
    requires std::is_pointer_v<Type>
  {
    return *get();
  }
  // Seams: `if (CardSeams::viewOf) CardSeams::viewOf(object)`.
  explicit operator bool() const
    requires(!std::is_arithmetic_v<Type>)
  {
    return static_cast<bool>(get());
  }
  template <class... Args>
  decltype(auto) operator()(Args&&... args) const
    requires std::is_invocable_v<Type&, Args...>
  {
    return get()(std::forward<Args>(args)...);
  }
};

}  // namespace korvath
