#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "abilities/AbilityTrigger.h"
#include "engine/DateTime.h"
#include "engine/GameRandom.h"
#include "engine/GameResult.h"
#include "engine/GameStats.h"
#include "engine/InlineList.h"
#include "engine/MatchContext.h"
#include "engine/ReplayLog.h"
#include "engine/Round.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/tween/Tween.h"

namespace korvath {

class Card;
class ConquestChest;
class Dialog;
class Image;
class MatchLevel;
class PauseDialog;
class PhaseDisplay;
class PendingAction;
class Player;
class SceneObject;
class Slider;
class Stat;
class Text;

// The live players of the match in order: a match seats two players.
using PlayerList = InlineList<Player*, 2>;

enum class StateEnum {
  STATE_PREGAME = 0,
  STATE_RUNNING_REMOTELY = 1,  // never entered
  STATE_PLACING = 2,
  STATE_COMBAT = 3,
  STATE_POSTGAME = 4,
};

// Owns one two-player match at a time: its state, rule constants, players and input gate.
class GameEngine : public Component {
 public:
  static constexpr InContext<&MatchContext::gameEngine> instance{};

  GameEngine();
  ~GameEngine() override;

  // Match state.
  StateEnum state = StateEnum::STATE_PREGAME;
  int turnsTaken = 0;
  int currentRound = 0;
  bool gameOver = false;
  bool cityFull = false;
  std::string gameID;
  MatchLevel* campaignLevel = nullptr;  // the level being played; the campaign owns it
  int64_t _gameStartTime = 0;           // Unix seconds
  int64_t _roundStartTime = 0;
  static constexpr InContext<&MatchContext::serverTimeOffset> serverTimeOffset{};  // seconds the device's clock runs ahead of the backend's
  std::vector<Ref<Card>> _cardsScheduledToTrigger;
  bool afterPreCombat = false;
  bool afterEndPhase = false;
  ReplayLog replayLog;  // every input of the match in order, and the inputs queued meanwhile

  // Input, timer and display state.
  bool _inputSuspended = false;
  bool _deliveringQueuedInput = false;  // AcceptInput is handing over a queued input
  bool _inputAcceptedAgain = false;     // and that input's handling accepted input again
  bool catchingUpToServer = false;
  bool touchedOnCanvas = false;
  bool drawPoolHidden = false;
  int _lastTurnRanOutOfTime = -2;

  // The kind of match, as the road into it set it.
  using Road = MatchContext::Road;
  static constexpr InContext<&MatchContext::road, &Road::isOfflineGame> isOfflineGame{};
  static constexpr InContext<&MatchContext::road, &Road::isLocalFriendGame> isLocalFriendGame{};
  static constexpr InContext<&MatchContext::road, &Road::isFakeMPGame> isFakeMPGame{};
  static constexpr InContext<&MatchContext::road, &Road::fromReplay> fromReplay{};
  static bool isPerceivedNetworkedGame() { return !isOfflineGame || isFakeMPGame; }
  static bool isPerceivedNonNetworkedGame() { return isOfflineGame && !isFakeMPGame; }
  // Offline, not disguised and not two people at one device: a match against the computer.
  static bool isPerceivedVsAIGame() { return isOfflineGame && !isFakeMPGame && !isLocalFriendGame; }
  bool aiOnlyGame() const;          // both seats are played by the computer
  static bool isTimedGame();        // matchmaking and disguised computer games run a turn timer

  // Rule constants; the first group is set by StartGame.
  int maxCardsPerDistrict = 8;
  int numConquestChests = 3;
  float conquestVPMultiplier = 1;
  float vpPerMil = 0;
  float vpPerCul = 1;
  float vpPerGold = 0.5f;
  float vpPerKnockout = 0;
  int extraAttackerCost = 0;
  int totalTurns = 16;
  int initialGold = 20;
  int goldIncome = 8;
  // Set on the scene.
  int milVPPerWin = 0;
  int culVPPerWin = 0;
  int goldPerWaste = 0;

  // Scene references.
  std::string playerTemplate = "Player";  // template of a player object, carrying a Player
  Ref<SceneObject> topPlayerParent;
  Ref<SceneObject> bottomPlayerParent;
  Ref<Text> turnsText;  // round caption
  Ref<Image> speedButtonImage;
  Ref<Image> gameBG;
  Ref<SceneObject> tutorialAudioButtons;
  Ref<SceneObject> menuButton;
  Ref<SceneObject> conquestChests;
  Ref<Image> drawAreaBG;            // the background behind the draw pools
  std::string vpBurstParticle;      // template of the victory-point widgets' burst
  std::string goldBurstParticle;    // template of the gold widgets' burst
  std::string spinnerTemplate = "Spinner";  // the wait spinner of the network status dialog

  // Life cycle.
  void Start() override { Init(); }
  void OnApplicationQuit() override;
  void Init();
  void Restart() { Init(); }
  void StartGame();

  // Players.
  PlayerList orderedPlayers() const;
  void SetOrderedPlayers(const std::array<Player*, 2>& players);
  Player* GetPlayerByPlayerNetID(int playerNetID) const;
  Player* netPlayer0() const { return GetPlayerByPlayerNetID(0); }
  Player* netPlayer1() const { return GetPlayerByPlayerNetID(1); }
  Player* GetPlayerByLocation(int location) const;
  int GetPlayerLocation(const Player* player) const;
  Player* GetLocalPlayer() const { return GetPlayerByLocation(0); }
  Player* GetOtherPlayer(const Player* player) const;
  Player* GetRemotePlayer() const { return GetOtherPlayer(GetLocalPlayer()); }
  bool IsLocalPlayerOrLocalFriend(const Player* player) const;

  // Input.
  void SuspendInput();
  void AcceptInput();
  bool inputShouldBeQueued() const { return _inputSuspended; }
  bool inputBlocked() const;
  bool isDeviceRunningGame() const { return true; }

  // Speed and display.
  void SetSpeed(float speedMultiplier, bool persist);
  void ToggleSpeed();
  void RefreshUI();
  // Hands a seat that has lost its network player to the shell's disconnection handling.
  void CheckConnectivity();
  std::string RoundCaption() const;  // "Round 2/4", or "Final Round"
  void HandleTouchByButton() { touchedOnCanvas = true; }
  // The round's description as a status message under invoker (when it has one), and its short
  // description with its icons in descriptionText.
  void ShowBuildMessage(PendingAction* invoker);
  Ref<Text> descriptionText;  // set on the scene
  // Console command: a running tutorial's remaining steps are dropped and it is left, which books
  // it as completed.
  void CompleteTutorialCheat();

  // The draw pools: passing them along the players, moving them out of view and back, and the
  // draw area's background.
  void SwapDrawPools(PendingAction* invoker, bool move);
  void ShowDrawPool();
  void HideDrawPool();
  void ToggleDrawPool();
  void ShowOrHideDrawAreaMask(bool show, bool immediately);

  // Shuffles l in place: each index swaps with a random index from there to the end.
  template <class List>
  static void Shuffle(List& l, bool replayable) {
    int n = static_cast<int>(l.size());
    for (int i = 0; i < n; ++i) {
      int j = GameRandom::Range(i, n, replayable);
      std::swap(l[i], l[j]);
    }
  }

  // Table lines and numbers.
  static std::vector<std::string> ParseLine(std::string_view input, bool includeEmpty);
  static int Parse(std::string_view data);  // 0 for anything but a 32-bit integer
  static float ParseFloat(std::string_view data);    // throws std::invalid_argument or std::out_of_range
  static double ParseDouble(std::string_view data);  // likewise
  static int ParseWithScaling(std::string_view data, float scaling);

  // Time, UTC, corrected by the backend's clock where asked. Unix times are 64-bit.
  static DateTime Now(bool withServerOffset);
  static int64_t UnixTimestamp(bool withServerOffset);
  int GameTimeInSeconds() const;
  static void SetServerTime(int64_t serverTime);
  static int64_t MillisecondsSince(DateTime time);
  static int64_t StartOfDay(int64_t time);
  static int64_t UnixTimestampAtStartOfDay(int dayOffset);
  static int GetMonthOfTimestamp(int64_t time);
  static std::string SecondsToDisplayString(int seconds);

  // ---- Turn timer, leaving, status line and match statistics ----
  int _timePerTurn = 30;  // seconds of a drafting turn in a timed match
  int _timePerCombatTurn = 45;
  SequencePtr _timeSequence;  // the running timer
  bool _outOfTime = false;    // the current turn's time has run out
  Ref<Dialog> _netStatusDialog;
  GameStats stats;
  Ref<Text> timeText;
  Ref<Slider> timeSlider;
  Ref<Image> timeSliderBackground;
  Ref<Text> statusText;  // the status line; its parent holds the line's fade group
  Ref<PauseDialog> pauseDialog;

  void SetTimePerTurnByUserTier(int remotePlayerUserExperienceLevel);
  void StartTimer();  // in timed matches only
  void UpdateTimer();
  void PauseTimer();
  void UnpauseTimer();
  void StopTimer(bool waitingForOtherPlayer);  // never runs the time-out
  void OnRanOutOfTime();
  bool OutOfTime() const { return _outOfTime; }
  void LeaveGame();  // the local player forfeits, or quits the tutorial
  void TogglePauseDialog();
  // Shows the message under invoker for a time that grows with its length, then fades it out;
  // no message hides the line.
  void SetStatusMessage(PendingAction* invoker, std::optional<std::string> message);
  void UpdateNetworkStatusMessage();
  void SetNetworkStatusMessage(std::optional<std::string> title, std::optional<std::string> message);

  // ---- End of the round, scoring and the end of the match ----
  // The end of a round after its war: SCORE, then RESTORE, then the next round or the end.
  void EndTurn(PendingAction* invoker);
  void HandleScoring(PendingAction* invoker);
  void LogEndOfRound();
  void EndGame();  // once per match: works out the local player's result
  void AIPlayerForfeit();
  void HandleAddVP(PendingAction* invoker, Player* player, int amount);  // to the player's VP widget
  // The end of a match where no metagame runs (the window's match and the engine's tests).
  static constexpr InContext<&MatchContext::handleGameOver> handleGameOver{};

  // ---- Rounds, phases and the drafting turn ----
  Round round;                     // the current round's rules
  Ref<PhaseDisplay> phaseDisplay;  // set on the scene: the phase banner, the record of the phase
  // Schedules a round start under invoker; noPause skips the first round's opening pauses.
  void StartRound(PendingAction* invoker, bool initialStart, bool noPause);
  void SetupRound(bool initialStart);  // the next currentRound and its Round
  // Shows the phase, which becomes current at once; the chain waits for the banner.
  void ChangePhase(PendingAction* invoker, int phase);
  void HandleNewTurn();  // console command: the end of the round, at once, on a new chain
  // A side's draft choice is complete: the other side is asked, or the turn resolves.
  void HandlePlayerSelection();
  bool IsDraftingTurn() const;  // new cards are dealt this turn
  // The start of a drafting turn: the first computer picks in a computer-only game, the
  // disguised opponent (with a human-like wait) in the disguised game.
  void AskComputerToDraft();
  // Drops the held-back own input of the local side, and in pass and play of the other side too.
  void ClearPendingInputs();
  void RefillDrawPool(PendingAction* invoker);
  // The replayable draws of a round start's city refill, made for both players in net-id order
  // when the first of them is due, so that how long one side's animations take never reorders
  // them: the cards each city gives back, or in the final round the order of each draw pile.
  void MakeCityDraws(bool finalRound);
  bool _cityDrawsMade = false;  // this round start's city draws are made

  // ---- Ability triggers, conquest and war ----
  // Hands the trigger to the abilities of the district cards (and of the pool cards that may
  // fire from a draw pool), card by card in slot order, as steps under invoker.
  void TriggerAllCardAbilities(PendingAction* invoker, AbilityTrigger trigger, Card* triggeringCard,
                               Player* triggeringPlayer);
  // A new list of both districts' cards: net player 0's then net player 1's, or ordered, slot by
  // slot with the pair's order drawn from the replayable generator.
  std::vector<Card*> GetAllDistrictCards(bool ordered) const;
  void RefreshCardAbilityVisibility();
  // CONQUER: the chests go one by one to the player with more attackers left.
  void HandleConquests(PendingAction* invoker);
  void AnimateConquest(PendingAction* invoker, Player* player, Stat* attackStat, ConquestChest* chest,
                       bool playSound, int vp, int gold, bool oneWinner);
  // WAR: both players place the damage of the other's attackers, then it is dealt.
  void StartCombat(PendingAction* invoker);
  void HandlePlayerCombatDone();
  void StopCombat();

 private:
  // A developer-console command that changes the match.
  static void RegisterMatchCommand(const std::string& name, const std::string& description,
                                   void (*command)(GameEngine&));

  std::array<Ref<Player>, 2> _players;
};

}  // namespace korvath
