#pragma once

#include <vector>

#include "platform/runtime/Component.h"

namespace korvath {

// The metagame's economy: the rival level costs and the developer switch that unlocks every card.
class MetagameManager : public Component {
 public:
  static MetagameManager* instance;
  static std::vector<int> xpPerRivalLevel;  // the experience each rival level costs

  bool allCardsUnlocked = false;  // developer switch: every card counts as unlocked

  MetagameManager();
  ~MetagameManager() override;

  static bool AllCardsUnlocked() { return instance && instance->allCardsUnlocked; }
};

}  // namespace korvath
