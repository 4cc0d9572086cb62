#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/GameResult.h"

namespace korvath {

class GameEngine;

// What the match and replay commands print about a played match, so that determinism can be
// checked from outside.
struct MatchSummary {
  int32_t seed = 0;
  std::optional<GameResult> result;  // for network player 0; none while the match runs
  std::array<int, 2> vp{0, 0};       // network players 0 and 1
  std::array<int, 2> gold{0, 0};
  int inputs = 0;  // entries of the replay log
  int rounds = 0;
  uint64_t stateHash = 0;
  // Who played network players 0 and 1 ("random", "normal", "hard"); printed when set.
  std::optional<std::array<std::string, 2>> seats;

  // The summary of the engine's match as it stands.
  static MatchSummary Of(const GameEngine& engine, std::optional<GameResult> result);
  // FNV-1a (64 bits) over a canonical text of both sides: district and city with every card's
  // id and stats, gold, victory points, income and resources.
  static uint64_t StateHash(const GameEngine& engine);
  static std::string StateText(const GameEngine& engine);

  std::string ToJson() const;  // one line: seed, result, vp, gold, inputs, rounds, state_hash[, seats]
  std::string ToText() const;  // one line for people
};

const char* GameResultName(GameResult result);  // "WON", …

}  // namespace korvath
