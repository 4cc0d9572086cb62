/*
 * Turns card values and, where the round pays for it, leftover gold into points, and settles how a
 * match ends. HandleScoring queues the steps; ScoreCards and ScoreGold compute amounts when they
 * run and pass them to FlyPoints, which adds them through HandleAddVP in a later step. Metrics and
 * stats are therefore written before the points arrive. LogEndOfRound and EndGame read the
 * players' totals, so they must run after the scoring chain is done.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "abilities/AbilityTrigger.h"
#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "engine/MatchEmotes.h"
#include "engine/MatchMetagame.h"
#include "engine/MatchMetrics.h"
#include "engine/MatchTutorial.h"
#include "engine/NetworkPlayer.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/PhaseDisplay.h"

namespace korvath {
namespace {

// A rule factor times a value in single precision, rounded down (towards negative infinity).
int FloorPoints(float factor, int value) { return static_cast<int>(std::floor(factor * static_cast<float>(value))); }

// A missing player or points widget counts as 0, so the two sides can be compared without further
// null tests.
int Points(const Player* player) { return player && player->vp ? player->vp->amount() : 0; }

// Flies the k-th icon of points from a widget to the owner's points, then adds them. shift moves the
// start sideways by that share of the widget's width, in its parent's space.
void FlyPoints(GameEngine& engine, PendingAction* invoker, const Stat* from, float shift, Player* owner, int points,
               int k) {
  if (!from || !owner->vp) LogError::Log("scoring needs the card's and the player's widgets", true);
  const SceneObject& widget = from->gameObject();
  // The shift is applied in the parent's space and then converted, so it scales with the parent. A
  // widget 50 wide starts its icon 10 units along x for a shift of 0.2 and 10 the other way for
  // -0.2. Without a parent the local position is used as it is.
  Vec2 local = widget.localPosition();
  local.x += shift * widget.size().x;
  Vec2 start = widget.parent() ? widget.parent()->TransformPoint(local) : local;
  Stat* icon = Stat::AddStat(nullptr, points, "VP", std::nullopt, "", StatSize::SIZE_SCORING_VP);
  float move = AnimationManager::MOVE_DURATION();
  // This argument grows by one move per icon, 0.5 then 1.0 for a move of 0.5, which staggers icons
  // that share one running k.
  FlyingIconManager::FlyIcon(invoker, icon, start, owner->vp->gameObject().position(), move * static_cast<float>(k),
                             move, {});
  Ref<Player> target(owner);
  // The player is held by Ref and skipped if gone. The engine is captured by reference, so it must
  // outlive the queued step.
  AnimationManager::AddAction(
      [&engine, target, points](PendingAction* node) {
        if (target) engine.HandleAddVP(node, target.Get(), points);
      },
      invoker);
}

// Every district card's culture, and its attack where the round pays for it, as points of its owner.
void ScoreCards(GameEngine& engine, PendingAction* invoker) {
  // The columns below follow netPlayer0 and netPlayer1, not local and opponent.
  Player* first = engine.netPlayer0();
  Player* second = engine.netPlayer1();
  std::vector<Card*> cards;
  for (Player* player : {first, second})
    if (player && player->district) {
      std::vector<Card*> district = player->district->GetCards();
      cards.insert(cards.end(), district.begin(), district.end());
    }
  int culture[2] = {0, 0};
  int attack[2] = {0, 0};
  // One count runs over both sides and both kinds of points. Zero amounts do not use up a number,
  // so they leave no gap in the sequence of icons.
  int k = 1;
  for (Card* card : cards) {
    // Rounding down works against negative values: with a factor of 0.5, a culture of 3 gives 1.5
    // and so 1 point, while -3 gives -1.5 and so -2.
    int culturePoints = FloorPoints(engine.round.vpPerCul, card->GetCurrentCulture());
    int attackPoints = FloorPoints(engine.round.vpPerMil, card->GetCurrentAttack(false));
    // Capping at 0 keeps losses: 4 becomes 0, but -2 stays -2.
    if (card->discardedPreResolution) {  // a knocked-out card scores nothing positive
      culturePoints = std::min(culturePoints, 0);
      attackPoints = std::min(attackPoints, 0);
    }
    // The owner is asked of the card, not taken from the district it was listed in, so the points
    // follow the card's current player.
    Player* owner = card->GetCurrentPlayer();
    if (!owner) LogError::Log("a district card without an owner: " + card->cardID, true);
    int column = owner == first ? 0 : 1;
    culture[column] += culturePoints;
    attack[column] += attackPoints;
    if (culturePoints != 0) FlyPoints(engine, invoker, card->culStat.Get(), 0.2f, owner, culturePoints, k++);
    if (attackPoints != 0) FlyPoints(engine, invoker, card->attStat.Get(), -0.2f, owner, attackPoints, k++);
  }
  Player* players[2] = {first, second};
  // Culture is logged for each present player even when the sum is 0.
  for (int column = 0; column < 2; ++column)
    if (players[column])
      MatchMetrics::Game(players[column]->userID(), MatchMetrics::GAME_EVENT_VPFromCulture, culture[column]);
  for (int column = 0; column < 2; ++column)
    engine.stats.AddStat(GameStats::STAT_CULTURE_VP, players[column], culture[column]);
  // With a factor of 0 the attack sums are 0 as well, so no stat is written for them.
  if (engine.round.vpPerMil > 0)
    for (int column = 0; column < 2; ++column)
      engine.stats.AddStat(GameStats::STAT_OTHER_VP, players[column], attack[column]);
}

// The final round's points for the gold each player has left; the gold itself stays.
void ScoreGold(GameEngine& engine, PendingAction* invoker) {
  int k = 1;
  for (Player* player : engine.orderedPlayers()) {
    // Rounded down like the cards: 5 gold at a factor of 0.5 gives 2 points. A player without a
    // gold widget gets 0, which is still logged but flies no icon.
    int points = FloorPoints(engine.round.vpPerGold, player->gold ? player->gold->amount() : 0);
    MatchMetrics::Game(player->userID(), MatchMetrics::GAME_EVENT_VPFromGold, points);
    engine.stats.AddStat(GameStats::STAT_GOLD_VP, player, points);
    if (points != 0) FlyPoints(engine, invoker, player->gold.Get(), 0, player, points, k++);
  }
}

// In the disguised computer game the computer reacts to the score, and leaves a hopeless third round.
void CheckDisguisedGame(GameEngine& engine) {
  if (!GameEngine::isFakeMPGame) return;
  int computer = Points(engine.GetPlayerByLocation(1));
  int human = Points(engine.GetPlayerByLocation(0));
  // Round index 2 is the third round. At 45 to 14 the human leads by more than 30, so the computer
  // leaves. At 30 to 9 the lower limit of 20 applies and it leaves too. At 30 to 10 neither test
  // holds, and it reacts with a negative emote instead.
  if (engine.currentRound == 2 && (human > computer + 30 || (computer <= 9 && human > computer + 20))) {
    engine.AIPlayerForfeit();
    return;
  }
  // A tie triggers no reaction.
  if (computer != human) MatchEmotes::AskComputer(computer > human ? EmoteEvent::POSITIVE : EmoteEvent::NEGATIVE);
}

}  // namespace


void GameEngine::HandleAddVP(PendingAction* invoker, Player* player, int amount) {
  if (player && player->vp) player->vp->Add(invoker, amount);
}

// Both choices are made while the chain is built, when round and currentRound still belong to the
// turn being scored; SetupRound replaces them only in the next StartRound.
void GameEngine::HandleScoring(PendingAction* invoker) {
  bool scoreGold = round.vpPerGold > 0;
  bool checkDisguisedGame = currentRound != 3;
  // Comes first so that gameOver is settled before any scoring step. cityFull was set at the start
  // of the round, so the round that begins with a full city is the one that ends the match.
  AnimationManager::AddAction(
      [this](PendingAction*) {
        if (!cityFull) return;
        gameOver = true;
        MatchMetrics::UserGame(MatchMetrics::USER_EVENT_FinishedGame);
      },
      invoker);
  AnimationManager::AddAction([this](PendingAction* node) { ChangePhase(node, PhaseDisplay::SCORE); }, invoker);
  AnimationManager::AddAction([](PendingAction*) { MatchTutorial::Fire(TutorialTrigger::PRE_SCORING); }, invoker);
  // A step of its own ahead of ScoreCards, so that culture and attack are read after these
  // abilities have run.
  AnimationManager::AddAction(
      [this](PendingAction* node) { TriggerAllCardAbilities(node, AbilityTrigger::PRE_SCORING, nullptr, nullptr); },
      invoker);
  AnimationManager::AddAction([this](PendingAction* node) { ScoreCards(*this, node); }, invoker);
  if (scoreGold) {
    AnimationManager::AddAction(
        [this](PendingAction* node) { SetStatusMessage(node, ".v1. for each leftover .g2."); }, invoker);
    AnimationManager::AddAction([this](PendingAction* node) { ScoreGold(*this, node); }, invoker);
  }
  // Queued last, so the comparison sees totals that include the points added by the steps before
  // it.
  if (checkDisguisedGame) AnimationManager::AddAction([this](PendingAction*) { CheckDisguisedGame(*this); }, invoker);
}

// Sends the same "left the game" call that LeaveGame sends for the local player, but through the
// computer's network player. It does not itself end the match or mark the player as gone; without
// a network player nothing is sent.
void GameEngine::AIPlayerForfeit() {
  Player* computer = GetOtherPlayer(GetLocalPlayer());
  NetworkPlayer* networkPlayer = computer ? computer->GetNetworkPlayer() : nullptr;
  if (!networkPlayer) return;
  networkPlayer->SendData(NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_LEFT_GAME, Direction::NONE, 0),
                          false);
}

// The round's duration is logged on each call, the match's results just when gameOver is set. The
// metrics are saved at the end in both cases.
void GameEngine::LogEndOfRound() {
  MatchMetrics* metrics = MatchMetrics::instance;
  if (!metrics) return;
  metrics->LogGameMetric("", MatchMetrics::GAME_EVENT_RoundDuration,
                         static_cast<int>(UnixTimestamp(true) - _roundStartTime));
  if (gameOver) {
    metrics->LogGameMetric("", MatchMetrics::GAME_EVENT_GameDuration,
                           static_cast<int>(UnixTimestamp(true) - _gameStartTime));
    for (Player* player : orderedPlayers()) {
      // Each player is compared with the other one: a 40 to 35 match logs Won with 40 for one side
      // and Lost with 35 for the other, and equal totals log Tied twice.
      int own = Points(player), other = Points(GetOtherPlayer(player));
      const char* outcome = own > other   ? MatchMetrics::GAME_EVENT_Won
                            : own < other ? MatchMetrics::GAME_EVENT_Lost
                                          : MatchMetrics::GAME_EVENT_Tied;
      metrics->LogGameMetric(player->userID(), outcome, own);
      for (Card* card : player->GetDeckCards())
        metrics->LogGameMetric(player->userID(), MatchMetrics::GAME_EVENT_DeckCardAtEnd, 0, card);
      if (player->district)
        for (Card* card : player->district->GetCards())
          metrics->LogGameMetric(player->userID(), MatchMetrics::GAME_EVENT_DistrictCardAtEnd, 0, card);
    }
  }
  metrics->SaveMetricsToDatastore(false, true);
}

// Decides the result from the local player's side, logs it and hands it on. The state changes
// before any handler is called, so a call that comes back here during the handover returns at
// once.
void GameEngine::EndGame() {
  if (state == StateEnum::STATE_POSTGAME) return;  // a match ends once
  SuspendInput();
  StopTimer(false);
  state = StateEnum::STATE_POSTGAME;

  Player* local = GetLocalPlayer();
  Player* opponent = GetOtherPlayer(local);
  bool friendMatchOnline =
      MatchMetrics::instance && MatchMetrics::instance->GetGameType() == MatchMetrics::GAME_TYPE_FRIEND_MP;
  GameResult result;
  // Departures outrank points, the opponent's first: if the opponent left, the local player wins
  // or gets the early-forfeit result, even when behind.
  if (opponent && opponent->leftGame) {
    // Before the first turn is taken, leaving is early in any kind of match. In an online friend
    // match it stays early through round indexes 0 to 2.
    bool early = turnsTaken < 1 || (friendMatchOnline && currentRound < 3);
    result = early ? GameResult::OPPONENT_FORFEIT_EARLY : GameResult::WON;
  } else if (local && local->leftGame) {
    // From the fourth round on, leaving counts as a loss instead of a forfeit, whatever the points
    // are.
    result = currentRound < 3 ? GameResult::FORFEIT : GameResult::LOST;
  } else if (Points(local) != Points(opponent)) {
    result = Points(local) > Points(opponent) ? GameResult::WON : GameResult::LOST;
  } else {
    result = GameResult::TIED;
  }
  // LogUserGameMetric itself logs nothing in a tutorial.
  if (opponent && opponent->leftGame)
    MatchMetrics::UserGame(MatchMetrics::USER_EVENT_OpponentAbandonedGame);
  else if (result == GameResult::FORFEIT)
    MatchMetrics::UserGame(MatchMetrics::USER_EVENT_AbandonGame);
  else
    MatchMetrics::UserGame(result == GameResult::WON    ? MatchMetrics::USER_EVENT_WonGame
                             : result == GameResult::LOST ? MatchMetrics::USER_EVENT_LostGame
                                                          : MatchMetrics::USER_EVENT_TiedGame);
  if (menuButton) menuButton->SetActive(false);
  std::string opponentName = opponent ? opponent->playerName() : "";
  // The callback is a fallback: with a MatchMetagame present, handleGameOver is not called.
  if (MatchMetagame::instance) MatchMetagame::instance->HandleGameOver(result, opponentName);
  else if (handleGameOver) handleGameOver(result, opponentName);
}

}  // namespace korvath
