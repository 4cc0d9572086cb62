/*
 * Fills one statistics row, setting both values to the normal colour before marking the better
 * one; a tie marks neither.
 */
#include "engine/GameStatRow.h"

#include <string>

#include "engine/GameStats.h"
#include "platform/ui/Text.h"

namespace korvath {

void GameStatRow::Init(const GameStat& stat) {
  if (labelText) labelText->text = stat.label;
  for (int i = 0; i < 2; ++i) {
    if (!valueTexts[i]) continue;
    valueTexts[i]->text = std::to_string(stat.values[i]);
    valueTexts[i]->color = normalColor;
  }
  int local = stat.values[0];
  int opponent = stat.values[1];
  if (local == opponent) return;
  // Values 3 and 5 mark index 0 for a negative statistic, otherwise index 1.
  bool localBetter = stat.negative ? local < opponent : local > opponent;
  if (const Ref<Text>& better = valueTexts[localBetter ? 0 : 1]) better->color = boldColor;
}

}  // namespace korvath
