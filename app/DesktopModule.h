#pragma once

namespace korvath {

struct DesktopRequest;
struct Settings;

// The desktop commands live in a module of their own, beside the executable (or in
// ../lib/korvath when installed), so that the headless commands start without loading SDL. The
// module exports one entry point that runs a desktop request the executable has already read
// from its command line (and its standard input), so nothing is parsed or read twice.
class DesktopModule {
 public:
  static constexpr const char* ENTRY = "korvath_desktop_run";
  using Entry = int (*)(const DesktopRequest* request, const Settings* settings);

  // Loads the module from the running executable's folder, else from ../lib/korvath beside it
  // (no search path), and runs the request in it; prints one line and returns 1 when it cannot
  // be loaded.
  static int Run(const DesktopRequest& request, const Settings& settings);
};

}  // namespace korvath
