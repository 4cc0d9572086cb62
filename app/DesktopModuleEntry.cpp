// The desktop module's one exported symbol: the whole command line, run with the desktop
// commands linked in.
#include <string>
#include <type_traits>
#include <vector>

#include "app/Commands.h"
#include "app/DesktopCommands.h"
#include "app/DesktopModule.h"

extern "C" __attribute__((visibility("default"))) int korvath_desktop_main(int argc, char** argv) {
  using namespace korvath;
  static_assert(std::is_same_v<decltype(&korvath_desktop_main), DesktopModule::Entry>);
  return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), DesktopCommands::Run);
}
