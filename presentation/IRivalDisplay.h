#pragma once

#include <string>

namespace korvath {

// A widget that shows one rival: the player area's portrait and its full-size rival card. The
// metagame's rival widgets implement it, so the match sets its rival without knowing them.
class IRivalDisplay {
 public:
  virtual ~IRivalDisplay() = default;
  virtual void ShowRival(const std::string& rivalID) = 0;
};

}  // namespace korvath
