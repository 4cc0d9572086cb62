#pragma once

namespace korvath {

// The desktop commands live in a module of their own, beside the executable (or in
// ../lib/korvath when installed), so that the headless commands start without loading SDL. The module exports one entry point that runs a
// whole command line, as main() does, with the desktop commands at hand.
class DesktopModule {
 public:
  static constexpr const char* ENTRY = "korvath_desktop_main";
  using Entry = int (*)(int argc, char** argv);

  // Loads the module from the running executable's folder, else from ../lib/korvath beside it
  // (no search path), and runs the command line in it; prints one line and returns 1 when it
  // cannot be loaded.
  static int Run(int argc, char** argv);
};

}  // namespace korvath
