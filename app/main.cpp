#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/DesktopModule.h"

// The desktop commands are checked here and then run in the desktop module, which reads the
// same command line again.
int main(int argc, char** argv) {
  using namespace korvath;
  return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                        [argc, argv](const DesktopRequest&, const Settings&) { return DesktopModule::Run(argc, argv); });
}
