/*
 * Seats two players from a template, starts the match and decides when input may act on it. Init
 * clears the match state and must come before StartGame, which sets the rule constants and queues
 * the opening steps on the animation chain instead of running them at once. SuspendInput and
 * AcceptInput share one flag; accepting also drains the inputs that the replay log queued in the
 * meantime. The seat order in _players is separate from the screen location, which the scene
 * parent decides, and the top parent's player is the local one.
 */
#include "engine/GameEngine.h"

#include <algorithm>

#include "cards/DeckManager.h"
#include "cards/Player.h"
#include "engine/AnimationManager.h"
#include "engine/IInputPlayer.h"
#include "engine/LogError.h"
#include "engine/MatchCampaign.h"
#include "engine/MatchEmotes.h"
#include "engine/MatchMetagame.h"
#include "engine/MatchMetrics.h"
#include "engine/MatchProfile.h"
#include "engine/MatchShell.h"
#include "engine/MatchTutorial.h"
#include "engine/NetworkPlayer.h"
#include "engine/PauseDialog.h"
#include "platform/console/DevConsole.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/ConquestChest.h"
#include "presentation/IconInText.h"
#include "presentation/ObjectPoolManager.h"
#include "presentation/PhaseDisplay.h"

namespace korvath {
namespace {

constexpr Color kSpeedNormalTint{1, 1, 1, 1};
constexpr Color kSpeedFastTint{1, 235 / 255.0f, 90 / 255.0f, 1};

void Show(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

GameEngine::GameEngine() {
  instance = this;
  GameRandom::SetSeed(0, true);
  GameRandom::SetSeed(0, false);
  // The commands are lambdas without captures because RegisterMatchCommand takes a plain function
  // pointer; the engine comes in as the argument.
  RegisterMatchCommand("LeaveGame", "leave the match", [](GameEngine& engine) { engine.LeaveGame(); });
  RegisterMatchCommand("CompleteTutorialCheat", "complete the running tutorial",
                       [](GameEngine& engine) { engine.CompleteTutorialCheat(); });
  RegisterMatchCommand("HandleNewTurn", "end the round now", [](GameEngine& engine) { engine.HandleNewTurn(); });
  RegisterMatchCommand("AIPlayerForfeit", "the computer leaves the disguised game",
                       [](GameEngine& engine) { engine.AIPlayerForfeit(); });
}

void GameEngine::RegisterMatchCommand(const std::string& name, const std::string& description,
                                      void (*command)(GameEngine&)) {
  DevConsole* console = DevConsole::Current();
  // A second engine finds the names taken and registers nothing. The commands still reach it,
  // since they look instance up when they run.
  if (!console || console->Has(name)) return;
  // The command acts on the engine of the moment. Changing a match from the console is a cheat:
  // developer mode only, and never in an online match, where the other device would not follow.
  console->Register({name, description, {}, true, [name, command](const ConsoleArgs&) {
                       DevConsole* current = DevConsole::Current();
                       if (!isOfflineGame) {
                         if (current) current->PrintError("\"" + name + "\" does not run in an online match");
                         return;
                       }
                       if (instance) command(*instance);
                     }});
}

GameEngine::~GameEngine() {
  // A newer engine may already have put itself in instance, and that entry must survive the end of
  // this one.
  if (instance == this) instance = nullptr;
}

void GameEngine::OnApplicationQuit() { Log::Debug("GameEngine: application quitting"); }

// Serves the first start and Restart alike, so players left from an earlier match are destroyed
// before new ones are made.
void GameEngine::Init() {
  gameID.clear();
  for (const Ref<Player>& player : _players)
    if (player) runtime().Destroy(&player->gameObject());
  _players = {};
  // The lines below use the result without another test, so this call and the one in the loop must
  // not return when something is missing.
  if (!topPlayerParent || !bottomPlayerParent) LogError::Log("GameEngine needs both player parents", true);
  const std::array<SceneObject*, 2> parents{topPlayerParent.Get(), bottomPlayerParent.Get()};
  for (size_t i = 0; i < parents.size(); ++i) {
    Player* player = runtime().Instantiate(playerTemplate, parents[i])->GetComponent<Player>();
    if (!player) LogError::Log("the player template " + playerTemplate + " has no Player", true);
    _players[i] = player;
  }
  // Both players come from the same template, so the bottom one's off-screen area is mirrored: a y
  // of 900 becomes -900. The player is new on each Init, so the flip is never applied twice.
  if (SceneObject* offscreen = _players[1]->offscreenCards.Get()) {
    Vec2 position = offscreen->localPosition();
    offscreen->SetLocalPosition({position.x, -position.y});
  }
  StopTimer(false);
  state = StateEnum::STATE_PREGAME;
  AnimationManager::FORFEITING = false;
  // With the host's screen settings: keep the screen from sleeping.
  _cardsScheduledToTrigger.clear();
  afterPreCombat = false;
  afterEndPhase = false;
  turnsTaken = 0;
  currentRound = 0;
  gameOver = false;
  cityFull = false;
  _lastTurnRanOutOfTime = -2;
  _inputSuspended = false;
  _inputAcceptedAgain = false;
  catchingUpToServer = false;
  drawPoolHidden = false;
  touchedOnCanvas = false;
  round = Round();
  replayLog = ReplayLog();
  // Only the pointer is dropped, as the campaign owns the level. A level must therefore be set
  // after Init and before the second action queued by StartGame reads it.
  campaignLevel = nullptr;
  ConquestChest::Init();
}

void GameEngine::StartGame() {
  MatchProfile* profile = MatchProfile::instance;
  // A smaller multiplier is the faster speed. The value has just been read from the profile, so it
  // isn't written back.
  SetSpeed(profile && profile->fastMode() ? 0.5f : 1.0f, false);
  if (speedButtonImage) speedButtonImage->gameObject().SetActive(true);

  _gameStartTime = UnixTimestamp(true);
  _lastTurnRanOutOfTime = -2;
  if (gameBG) gameBG->color = Color::White();
  ShowOrHideDrawAreaMask(true, true);
  if (turnsText) turnsText->gameObject().SetActive(true);

  // Init leaves the statistics alone, so those of the last match stay readable until this point.
  stats = GameStats();
  if (MatchEmotes* emotes = MatchEmotes::instance) emotes->InitializeEmoticonManager();
  Show(tutorialAudioButtons, MatchTutorial::Flag(TutorialFlag::AUDIO_BUTTONS));
  if (ObjectPoolManager::instance) ObjectPoolManager::instance->Fill(PoolType::CARD, MatchTutorial::Running() ? 16 : 40);
  Button* quit = pauseDialog ? pauseDialog->quitButton.Get() : nullptr;
  if (Text* label = quit ? quit->gameObject().GetComponentInChildren<Text>(true) : nullptr)
    label->text = MatchTutorial::Running() ? "Quit" : "Forfeit";
  if (MatchShell* shell = MatchShell::instance) shell->OnGameStarted();
  if (MatchMetagame::instance) MatchMetagame::instance->HandleGameStart();

  if (!MatchTutorial::Running() && !fromReplay && MatchMetrics::instance) {
    MatchMetrics& metrics = *MatchMetrics::instance;
    const DateTime& searchStart = MatchContext::Current().road.startNewGameSearchTime;
    // Disguised computer games count as networked here and report their search time too; other
    // offline games report 0.
    int64_t searchMillis = isPerceivedNetworkedGame() ? MillisecondsSince(searchStart) : 0;
    metrics.LogUserMetric("StartGame", static_cast<int>(searchMillis), std::to_string(metrics.GetGameType()),
                          metrics.GetGameLevelID());
  }

  // Assigned afresh for each match so that changes made during the last one don't carry over. They
  // are in place before the players' OnGameStarted and the queued campaign setup run.
  maxCardsPerDistrict = MatchTutorial::Flag(TutorialFlag::SIX_CARDS_PER_DISTRICT) ? 6 : 8;
  numConquestChests = 3;
  conquestVPMultiplier = 1;
  vpPerMil = 0;
  vpPerCul = 1;
  vpPerGold = 0.5f;
  vpPerKnockout = 0;
  extraAttackerCost = 0;
  totalTurns = 16;
  initialGold = 20;
  goldIncome = 8;
  turnsTaken = 0;
  // SetupRound moves on to the next round, so starting from -1 makes the first round 0.
  currentRound = -1;

  // Nothing in StartGame accepts input again; that is left to the steps that follow.
  SuspendInput();

  PendingAction* invoker = AnimationManager::GetNewRootAction();
  if (DeckManager::instance) DeckManager::instance->LoadDeck();
  for (Player* player : orderedPlayers()) player->OnGameStarted();

  if (phaseDisplay) phaseDisplay->Init();
  RefreshUI();
  Show(menuButton, true);
  Show(conquestChests, false);
  // The match's first action: the tutorial trigger PRE_FIRST_ROUND; the next sets a campaign
  // level's start state up and starts the round.
  AnimationManager::AddAction([](PendingAction*) { MatchTutorial::Fire(TutorialTrigger::PRE_FIRST_ROUND); },
                               invoker);
  // Read while the actions are being queued and captured by value, so a later change of the flag
  // doesn't alter this start.
  bool noStartRound = MatchTutorial::Flag(TutorialFlag::NO_START_ROUND);
  AnimationManager::AddAction(
      [this, noStartRound](PendingAction* node) {
        // The level's start state has to be in place before the round is set up. The round start
        // hangs under this action's own node, not under the root.
        if (campaignLevel) campaignLevel->SetupGameStartState();
        if (noStartRound)
          SetupRound(true);
        else
          StartRound(node, true, false);
      },
      invoker);
}

// Skips players that no longer exist, so the list can be shorter than two and an index into it is
// then no longer the seat number.
PlayerList GameEngine::orderedPlayers() const {
  PlayerList players;
  for (const Ref<Player>& player : _players)
    if (Player* live = player.Get()) players.push_back(live);
  return players;
}

// Changes the order only: who is local depends on the scene parent, not on the index.
void GameEngine::SetOrderedPlayers(const std::array<Player*, 2>& players) {
  for (size_t i = 0; i < players.size(); ++i) _players[i] = players[i];
}

Player* GameEngine::GetPlayerByPlayerNetID(int playerNetID) const {
  for (const Ref<Player>& player : _players)
    if (Player* live = player.Get(); live && live->netID() == playerNetID) return live;
  return nullptr;
}

// Location 0 is the top seat and any other number means the bottom one.
Player* GameEngine::GetPlayerByLocation(int location) const {
  const Ref<SceneObject>& parent = location == 0 ? topPlayerParent : bottomPlayerParent;
  return parent ? parent->GetComponentInChildren<Player>(true) : nullptr;
}

// Null and a player found at neither parent also give 1, so 1 alone doesn't prove that the player
// sits at the bottom.
int GameEngine::GetPlayerLocation(const Player* player) const {
  return player && player == GetPlayerByLocation(0) ? 0 : 1;
}

// With null this returns the first live player, since no candidate equals null.
Player* GameEngine::GetOtherPlayer(const Player* player) const {
  for (const Ref<Player>& candidate : _players)
    if (candidate && candidate != player) return candidate.Get();
  return nullptr;
}

// In pass and play both seats belong to this device, so any player but null qualifies.
bool GameEngine::IsLocalPlayerOrLocalFriend(const Player* player) const {
  if (isLocalFriendGame) return player != nullptr;
  return player && player == GetPlayerByLocation(0);
}

void GameEngine::SuspendInput() {
  if (!MatchShell::MatchShown()) return;
  // A flag and not a count: one AcceptInput undoes any number of suspensions. It is set before the
  // refresh so that the players' displays see the new state.
  _inputSuspended = true;
  for (Player* player : orderedPlayers()) player->RefreshUI();
}

void GameEngine::AcceptInput() {
  if (!MatchShell::MatchShown()) return;
  _inputSuspended = false;
  for (Player* player : orderedPlayers()) player->RefreshUI();
  // A delivered input may accept input again before its handling returns (a tap does so at once).
  // The call that is delivering then goes on with the queue in a loop, so a long queue is drained
  // without one stack frame per entry.
  if (_deliveringQueuedInput) {
    _inputAcceptedAgain = true;
    return;
  }
  for (;;) {
    // Reset before each delivery, so that afterwards it tells only whether this one input accepted
    // input again.
    _inputAcceptedAgain = false;
    bool delivered = false;
    {
      // Cleared also when the input's handling is abandoned by a fatal error.
      struct Delivering {
        bool& flag;
        explicit Delivering(bool& f) : flag(f) { flag = true; }
        ~Delivering() { flag = false; }
      } delivering(_deliveringQueuedInput);
      delivered = replayLog.CatchUp();  // one queued input and nothing else
    }
    // Held-back network data goes out only once nothing is left to deliver. With two queued inputs
    // that both accept at once, the loop runs three times: two deliveries, then an empty one that
    // leads to the sending.
    if (!delivered) break;
    // The input just delivered is still being handled, or has suspended input again. The rest of
    // the queue waits for the next AcceptInput.
    if (!_inputAcceptedAgain || _inputSuspended) return;
  }
  auto sendHeld = [](Player* player) {
    // A null player or one without this interface yields null here and is skipped.
    auto* side = dynamic_cast<IInputPlayer*>(player);
    NetworkPlayer* networkPlayer = side ? side->GetNetworkPlayer() : nullptr;
    if (networkPlayer) networkPlayer->CheckAndSendPendingData();
  };
  sendHeld(GetLocalPlayer());
  if (isLocalFriendGame) sendHeld(GetRemotePlayer());
}

// Wider than inputShouldBeQueued, which looks at the suspension alone: catching up and a lost
// connection block input as well.
bool GameEngine::inputBlocked() const {
  return catchingUpToServer || replayLog.awaitingCatchUp || _inputSuspended || !MatchShell::Connected();
}

void GameEngine::SetSpeed(float speedMultiplier, bool persist) {
  AnimationManager::speedMultiplier = speedMultiplier;
  // Exact comparison works because 1 and 0.5 have exact float values. Any other speed, such as
  // 0.25, takes effect but changes neither the button's tint nor the profile.
  bool normal = speedMultiplier == 1.0f;
  bool fast = speedMultiplier == 0.5f;
  if (speedButtonImage && (normal || fast)) speedButtonImage->color = normal ? kSpeedNormalTint : kSpeedFastTint;
  // Remembered in the profile, which the next match start reads.
  if (!persist || !(normal || fast)) return;
  if (MatchProfile* profile = MatchProfile::instance) profile->SetFastMode(fast);
}

void GameEngine::ToggleSpeed() {
  if (AnimationManager::speedMultiplier == 1.0f)
    SetSpeed(0.5f, true);
  else if (AnimationManager::speedMultiplier == 0.5f)
    SetSpeed(1.0f, true);
}

// An empty description leaves the status line as it is, while the short text is replaced even by
// an empty one.
void GameEngine::ShowBuildMessage(PendingAction* invoker) {
  if (!round.description.empty()) SetStatusMessage(invoker, round.description);
  if (!descriptionText) return;
  descriptionText->text = round.shortDescription;
  if (auto* icons = descriptionText->GetComponent<IconInText>())
    icons->Init(descriptionText->gameObject().GetComponentInParent<Canvas>(true), nullptr, true);
}

void GameEngine::CompleteTutorialCheat() {
  if (!MatchTutorial::Running()) return;
  // The steps must go before LeaveGame, which then finds none remaining and books the tutorial as
  // completed.
  MatchTutorial::instance->DropRemainingSteps();
  LeaveGame();
}

// Rounds count from 0, so -1 and 0 both give "Round 1/4" and 3 gives "Round 4/4"; a full city
// overrides the number.
std::string GameEngine::RoundCaption() const {
  // Before the first round starts (currentRound -1) the caption already names the first round,
  // as the opening's banner does.
  return cityFull ? "Final Round" : "Round " + std::to_string(std::max(currentRound, 0) + 1) + "/4";
}

void GameEngine::RefreshUI() {
  if (turnsText) turnsText->text = RoundCaption();
  UpdateNetworkStatusMessage();
  for (Player* player : orderedPlayers()) player->RefreshUI();
}

void GameEngine::CheckConnectivity() {
  MatchShell* shell = MatchShell::instance;
  if (!shell) return;
  for (Player* player : orderedPlayers())
    if (!player->GetNetworkPlayer()) {
      // Returns after the first such seat, so the shell is told once per check even when both
      // seats have lost theirs.
      shell->OnNetworkPlayerDestroyed(nullptr);
      return;
    }
}

}  // namespace korvath
