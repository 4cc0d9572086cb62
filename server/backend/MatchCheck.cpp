/*
 * Replays a record through the engine and reads the outcome off the finished state, so result,
 * seats and log come from the replay itself. The constructor loads the tables once; Check and
 * CheckTutorial each build a new replayer over them while holding the mutex. On failure both
 * return none and put the cause in why.
 */
#include "server/backend/MatchCheck.h"

#include <stdexcept>

#include "app/HeadlessMatch.h"
#include "app/TutorialDriver.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "platform/files/TextAssets.h"
#include "scripted/CampaignLevel.h"

namespace korvath::server {

// The stored result is network player 0's, so the other seat gets its mirror image: WON turns into
// LOST, and a tie stays a tie.
GameResult CheckedMatch::ResultOf(int netID) const {
  if (netID == 0) return result;
  switch (result) {
    case GameResult::WON: return GameResult::LOST;
    case GameResult::LOST: return GameResult::WON;
    case GameResult::TIED: return GameResult::TIED;
    case GameResult::FORFEIT: return GameResult::WON;  // network player 0 left
    case GameResult::OPPONENT_FORFEIT_EARLY: return GameResult::FORFEIT;
  }
  return result;
}

MatchCheck::MatchCheck() {
  std::string error;
  auto tables = MatchTables::Read(TextAssets::folder(), error);
  if (!tables) throw std::runtime_error(error);
  tables_ = std::make_unique<MatchTables>(std::move(*tables));
}

MatchCheck::~MatchCheck() = default;

std::optional<CheckedMatch> MatchCheck::Check(const std::string& recordJson, std::string& why) {
  std::lock_guard lock(mutex_);
  HeadlessMatch match(*tables_);
  if (!match.Replay(recordJson)) {
    why = match.recordRefused() ? "refused: " + match.error() : "not a whole match: " + match.error();
    return std::nullopt;
  }
  MatchSummary summary = match.Summary();
  if (!summary.result) {
    why = "the match has no result";
    return std::nullopt;
  }
  const GameEngine& engine = match.match().engine();
  // What the caller needs is copied out here, because the engine goes away with match on return.
  CheckedMatch checked;
  checked.seed = summary.seed;
  checked.levelID = summary.level.value_or("");
  if (engine.campaignLevel && engine.campaignLevel->humanUnlockedCards) checked.levelCards = *engine.campaignLevel->humanUnlockedCards;
  checked.result = *summary.result;
  checked.log = engine.replayLog.log;
  for (int netID = 0; netID < 2; ++netID) {
    const Player* player = engine.GetPlayerByPlayerNetID(netID);
    // A seat without a player keeps its defaults, with empty lists and zero counts.
    if (!player) continue;
    CheckedMatch::Seat& seat = checked.seats[static_cast<size_t>(netID)];
    seat.name = player->playerName();
    seat.rivalID = player->rivalID;
    seat.unlockedCards = player->unlockedCards;
    seat.pinnedCards = player->pinnedRivalCards;
    seat.boughtCards = player->purchasedCards;
    seat.left = player->leftGame;
    seat.cultureVP = engine.stats.GetStat(GameStats::STAT_CULTURE_VP, player);
    seat.conquestVP = engine.stats.GetStat(GameStats::STAT_CONQUEST_VP, player);
    seat.knockouts = engine.stats.GetStat(GameStats::STAT_KNOCK_OUT, player);
    seat.abilities = engine.stats.GetStat(GameStats::STAT_ABILITY_USED, player);
  }
  return checked;
}

std::optional<int32_t> MatchCheck::CheckTutorial(const std::string& recordJson, const std::string& tutorialID,
                                                 std::string& why) {
  // The same mutex as in Check, so a tutorial and a match never replay at once on this object.
  std::lock_guard lock(mutex_);
  TutorialDriver replay(*tables_);
  if (!replay.Replay(tutorialID, recordJson)) {
    why = "not the whole tutorial: " + replay.error();
    return std::nullopt;
  }
  return replay.Record().log.front().d.iv;  // the log starts with the seed
}

}  // namespace korvath::server
