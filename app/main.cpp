#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/HeadlessHost.h"

namespace {

constexpr const char* kUsage =
    "usage: korvath [--headless --frames N]\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "korvath: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

bool ParseCount(const std::string& text, int& out) {
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 0 || value > 100000000) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool headless = false;
  int frames = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      headless = true;
    } else if (a == "--frames") {
      if (i + 1 >= args.size() || !ParseCount(args[++i], frames)) return Usage("--frames needs a count");
    } else if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      return 0;
    } else {
      return Usage("unknown argument " + a);
    }
  }
  if (!headless) return Usage("the window host is not built yet; use --headless");
  korvath::HeadlessHost host;
  host.RunFrames(frames);
  return 0;
}
