/*
 * Steps a tutorial match frame by frame on a headless host, acting as its player. Open builds the
 * match; Run then makes at most one move a frame before it advances the clock and ticks the
 * runtime, until the match ends, an error is recorded or the frame limit is reached. Play derives
 * its moves from the game state, while Replay taps boxes and lets the replay log supply the
 * inputs. Failures meet in error_, which the log callback fills too, so a logged error also stops
 * the loop.
 */
#include "app/TutorialDriver.h"

#include "app/BackendConnection.h"
#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/NetworkPlayer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Text.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "scene/TutorialMatch.h"
#include "scripted/TutorialManager.h"
#include "scripted/TutorialScreen.h"

namespace korvath {
namespace {

constexpr double kFrameSeconds = 60;  // longer than any animation or pause

// The affordable pool card with the most culture and attack; with none affordable, any card.
Direction ChooseDraft(const Player& player) {
  if (!player.currentDrawPool) return Direction::NONE;
  Direction best = Direction::NONE;
  int bestScore = -1;
  for (Card* card : player.currentDrawPool->GetCards()) {
    if (card->undraftable) continue;
    // The 100 lifts affordable cards above the rest: culture 2 and attack 1 score 103, an
    // unaffordable card 0. As bestScore starts at -1, a 0 still wins when nothing is affordable,
    // and ties keep the earlier card.
    int score = card->CanAfford() ? 100 + card->culture + card->attack : 0;
    if (score > bestScore) {
      bestScore = score;
      best = player.currentDrawPool->GetDirectionOfCard(card);
    }
  }
  return best;
}

// A district card that can still take damage, sparing culture cards where it can.
Direction ChooseSacrifice(const Player& player) {
  if (!player.district) return Direction::NONE;
  Card* chosen = nullptr;
  for (Card* card : player.district->GetCards()) {
    // Pending damage counts as already taken: a card with durability 3 and 3 pending has 0 left
    // and is passed over.
    if (card->discardedPreResolution || card->GetCurrentDurability() - card->pendingDamage < 1) continue;
    // The first eligible card is the fallback. If it has culture, the first card without any
    // replaces it, and after that the choice stands.
    if (!chosen || (chosen->culture > 0 && card->culture == 0)) chosen = card;
  }
  return chosen ? player.district->GetDirectionForCombatCard(chosen) : Direction::NONE;
}

// The reward's dialog, when it is up: its button goes on.
bool AcknowledgeReward() {
  DialogManager* dialogs = DialogManager::instance;
  SceneObject* layer = dialogs ? dialogs->LiveLayer() : nullptr;
  if (!layer) return false;
  // The dialog is recognised only by the first words of its title, so this text must change along
  // with the title.
  for (Dialog* dialog : layer->GetComponentsInChildren<Dialog>(false))
    if (dialog->titleText && dialog->titleText->text.rfind("You earned", 0) == 0) {
      dialog->HandleButton1();
      return true;
    }
  return false;
}

}  // namespace

// A box waiting for a tap comes first, then the reward, then a move, which needs unblocked input.
// Each branch returns, so one call does one thing.
void TutorialDriver::PlayOneMove(GameEngine& engine, const SacrificeChooser& chooseSacrifice) {
  TutorialManager* tutorials = TutorialManager::instance;
  if (tutorials && tutorials->HandleInput()) {
    tutorials->currentScreen()->OnClick();
    return;
  }
  if (AcknowledgeReward() || engine.inputBlocked()) return;
  Player* local = engine.GetLocalPlayer();
  NetworkPlayer* seat = local ? local->GetNetworkPlayer() : nullptr;
  if (!seat) return;
  Direction move = Direction::NONE;
  // A selection still pending means the pick is made, so no second swipe is sent for it.
  if (engine.state == StateEnum::STATE_PLACING && local->pendingCardSelection == Direction::NONE)
    move = ChooseDraft(*local);
  else if (engine.state == StateEnum::STATE_COMBAT && !local->DoneWithCombat())
    move = chooseSacrifice ? chooseSacrifice(*local) : ChooseSacrifice(*local);
  if (move != Direction::NONE)
    seat->SendData(NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_SWIPE, move, 0), false);
}

TutorialDriver::TutorialDriver(const MatchTables& tables) : tables_(tables) {
  IAudioDevice::SetCurrent(&audioDevice_);
  // Keeps the first failure only. A message that starts with the red markup counts as one whatever
  // its level.
  logCallback_ = Log::AddCallback([this](LogLevel level, const std::string& message, const std::string&) {
    bool failure = level >= LogLevel::Error || message.rfind("<color=red>", 0) == 0;
    if (failure && error_.empty()) error_ = message;
  });
}

// The callback captures this, so it goes first. The match is destroyed while the audio device is
// still the current one.
TutorialDriver::~TutorialDriver() {
  Log::RemoveCallback(logCallback_);
  backend_.reset();
  match_.reset();
  IAudioDevice::SetCurrent(nullptr);
}

bool TutorialDriver::rewardPaid() const { return match_ && match_->rewardPaid(); }

bool TutorialDriver::Open(const std::string& tutorialID, std::optional<int32_t> seed, std::string replayRecord) {
  TutorialMatch::Options options;
  options.tutorialID = tutorialID;
  options.seed = seed;
  options.replayRecord = std::move(replayRecord);
  options.tables = tables_.cardsAndRivals;
  options.botNamesTable = tables_.botNames;
  match_ = std::make_unique<TutorialMatch>(host_.runtime(), sprites_, std::move(options));
  // An unknown id shows up only here, as a match without a tutorial.
  if (!match_->tutorial()) {
    error_ = "unknown tutorial " + tutorialID + " (basicsMerged, war or economy)";
    return false;
  }
  // Set before Run starts the match, so steps are recorded from the start; Run compares their
  // number with stopAfterSteps.
  TutorialManager::instance->onStepShown = [this](const TutorialStep& step, int metric) {
    shown_.push_back({step.title, step.content, metric});
  };
  return true;
}

bool TutorialDriver::Play(const std::string& tutorialID, int stopAfterSteps, std::optional<int32_t> seed) {
  if (!Open(tutorialID, seed, "")) return false;
  backend_ = std::make_unique<BackendConnection>(host_.runtime(), "");
  return Run(stopAfterSteps);
}

bool TutorialDriver::Replay(const std::string& tutorialID, const std::string& recordJson) {
  // The tables are loaded with the match, so the record's cards can be checked.
  if (!Open(tutorialID, std::nullopt, recordJson)) return false;
  // Parsed only as a check: the result is dropped, since Open has already handed the match the
  // same text.
  if (!ReplayLog::LogForSerializing::FromJson(recordJson, error_)) return false;
  replaying_ = true;
  if (!Run(0)) return false;
  // Run returns true for any match that ended, even one cut short, so completion needs its own
  // test.
  if (!match_->completed()) error_ = "the tutorial ends before its last step";
  return error_.empty();
}

// A replay taps each box once the inputs before its tap are applied; an input held back for a
// step or a tap goes in the frame after them, as the player's next move would.
void TutorialDriver::ReplayOneMove(GameEngine& engine) {
  ReplayLog& log = engine.replayLog;
  TutorialManager* tutorials = TutorialManager::instance;
  if (log.TapDue() && tutorials && tutorials->HandleInput()) {
    tutorials->currentScreen()->OnClick();
    return;
  }
  if (log.heldBack && !log.Held() && !engine.inputShouldBeQueued()) log.CatchUp();
}

bool TutorialDriver::Run(int stopAfterSteps) {
  match_->Start();
  GameEngine& engine = match_->match().engine();
  bool left = false;
  for (int frame = 0; frame < MAX_FRAMES && error_.empty(); ++frame) {
    if (match_->ended()) return true;
    // With stopAfterSteps 3, the match is left on the first frame that finds three steps shown.
    // The flag keeps LeaveGame to one call, and later frames play on until the match reports its
    // end.
    if (stopAfterSteps > 0 && !left && static_cast<int>(shown_.size()) >= stopAfterSteps) {
      left = true;
      engine.LeaveGame();
    } else if (replaying_) {
      ReplayOneMove(engine);
    } else {
      PlayOneMove(engine, chooseSacrifice);
    }
    // Clock and tick get the same step, so both measures of time agree.
    host_.clock().Advance(kFrameSeconds);
    host_.runtime().Tick(kFrameSeconds);
  }
  // An error that broke the loop keeps its own message; only running out of frames is reported as
  // a stall.
  if (error_.empty()) error_ = "the tutorial stalled after " + std::to_string(shown_.size()) + " steps";
  return false;
}

// Needs a match, so call it only after Play or Replay has opened one.
ReplayLog::LogForSerializing TutorialDriver::Record() const { return match_->match().engine().replayLog.Record(); }

}  // namespace korvath
