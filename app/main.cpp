#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/DesktopModule.h"

// The desktop commands are checked here and then run in the desktop module.
int main(int argc, char** argv) {
  using namespace korvath;
  return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), DesktopModule::Run);
}
