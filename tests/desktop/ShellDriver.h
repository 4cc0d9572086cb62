#pragma once

// The game's window offscreen on the menus for the collection views: each test opens the window
// itself (offline or on a server), with the pop-ups a start shows put away.
#include "ShellTestSupport.h"

namespace korvath::test {

class ShellDriver : public ShellTest {
 protected:
  ShellDriver() { pictures = "collection-pictures"; }
  void SetUp() override { Prepare(); }
};

}  // namespace korvath::test
