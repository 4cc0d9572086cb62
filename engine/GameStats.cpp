/*
 * Keeps the match's counters in a map keyed by label, which the constructor fills. Additions and
 * reads share one lookup that fails on an unknown label, so InitStat must come first. The column
 * is worked out from the engine's local player at each call.
 */
#include "engine/GameStats.h"

#include <algorithm>

#include "cards/Card.h"
#include "engine/GameEngine.h"
#include "engine/LogError.h"

namespace korvath {
namespace {

// A label outside the table is a programming error.
template <class Map>
auto& FindStat(Map& stats, const std::string& label) {
  auto it = stats.find(label);
  // The fatal flag makes Log throw, so the end iterator is never dereferenced below.
  if (it == stats.end()) LogError::Log("no match statistic " + label, true);
  return it->second;
}

}  // namespace

GameStats::GameStats() {
  InitStat(STAT_VP, true, false);
  InitStat(STAT_CONQUEST_VP, true, false);
  InitStat(STAT_CULTURE_VP, true, false);
  InitStat(STAT_GOLD_VP, true, false);
  InitStat(STAT_OTHER_VP, true, false);
  InitStat(STAT_GOLD, true, false);
  InitStat(STAT_DISCOUNTS, true, false);
  InitStat(STAT_WASTE, true, true);
  InitStat(STAT_DAMAGE, false, false);
  InitStat(STAT_ARMOR, false, false);
  InitStat(STAT_KNOCK_OUT, true, false);
  InitStat(STAT_ABILITY_USED, true, false);
}

void GameStats::InitStat(const std::string& label, bool display, bool negative) {
  stats[label] = GameStat{label, {0, 0}, negative};
  // The order of the InitStat calls is the display order.
  if (display) orderedLabels.push_back(label);
}

int GameStats::Column(const Player* player) {
  return GameEngine::instance && player == GameEngine::instance->GetLocalPlayer() ? 0 : 1;
}

GameStat& GameStats::Find(const std::string& label) { return FindStat(stats, label); }

const GameStat& GameStats::GetGameStat(const std::string& label) const { return FindStat(stats, label); }

void GameStats::AddStat(const std::string& label, const Player* player, int value) {
  int column = Column(player);
  Find(label).values[column] += value;
  // Adding 3 to STAT_CULTURE_VP also raises STAT_VP by 3; adding to STAT_VP itself raises only the
  // total.
  if (label == STAT_CONQUEST_VP || label == STAT_CULTURE_VP || label == STAT_GOLD_VP || label == STAT_OTHER_VP)
    Find(STAT_VP).values[column] += value;
}

int GameStats::GetStat(const std::string& label, const Player* player) const {
  return GetGameStat(label).values[Column(player)];
}

void GameStats::ClearAbilityActivatedTracking() { _abilityCardsThisRound.clear(); }

void GameStats::AddAbilityActivatedStat(const Player* player, Card* card) {
  // The list holds cards of both players; a card counts again only after
  // ClearAbilityActivatedTracking.
  if (std::find(_abilityCardsThisRound.begin(), _abilityCardsThisRound.end(), card) != _abilityCardsThisRound.end())
    return;
  AddStat(STAT_ABILITY_USED, player, 1);
  _abilityCardsThisRound.emplace_back(card);
}

}  // namespace korvath
