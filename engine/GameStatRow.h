#pragma once

#include <array>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Color.h"

namespace korvath {

struct GameStat;
class Text;

// One line of the statistics dialog: the label and both sides' values, the better one in bold.
class GameStatRow : public Component {
 public:
  Ref<Text> labelText;
  std::array<Ref<Text>, 2> valueTexts;  // this device's player, then the opponent
  Color normalColor{75 / 255.0f, 75 / 255.0f, 75 / 255.0f, 1};
  Color boldColor{0, 0, 0, 1};

  void Init(const GameStat& stat);
};

}  // namespace korvath
