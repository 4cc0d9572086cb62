#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "platform/files/Settings.h"

int main(int argc, char** argv) {
  using namespace korvath;
  ParsedSettings parsed = Settings::Parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.errors.empty()) return BadUsage(parsed.errors.front());
  CommandLine line;
  if (!line.Parse(parsed.rest, CommandSpecs())) return BadUsage(line.error());
  if (line.helpRequested()) {
    std::printf("%s", Usage().c_str());
    return 0;
  }
  for (const auto& c : Commands())
    if (c.spec.name == line.command()) return c.run(line, parsed.settings);
  return BadUsage("unknown command " + line.command());
}
