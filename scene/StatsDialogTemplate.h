#pragma once

namespace korvath {

class Runtime;

// The end-of-match statistics dialog and its row, built in code: a light panel with the title,
// both players' names over two columns of values, one row per statistic, the reward message and
// the button that closes it.
class StatsDialogTemplate {
 public:
  static constexpr const char* NAME = "GameStatsDialog";
  static constexpr const char* ROW = "GameStatRow";

  static void Register(Runtime& runtime);
};

}  // namespace korvath
