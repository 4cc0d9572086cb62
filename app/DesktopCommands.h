#pragma once

#include "app/Commands.h"

namespace korvath {

// The desktop commands, which need SDL: they live in the desktop module (and in the tests).
class DesktopCommands {
 public:
  // Opens the window, or draws the screenshot, that a checked request asks for; returns the
  // exit code.
  static int Run(const DesktopRequest& request, const Settings& settings);
};

}  // namespace korvath
