#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace korvath::test {

// The record of a whole match from seed (a campaign level's with levelID) played by `korvath
// match`, the player's seat by the hard computer; "" unless it ended with result ("WON", ...).
inline std::string PlayedRecord(int32_t seed, const std::string& levelID = "", const std::string& result = "WON") {
  std::string file = "/tmp/korvath-played-" + std::to_string(getpid()) + ".json";
  std::string command = std::string(KORVATH_BINARY) + " --data-dir " + KORVATH_SOURCE_DATA_DIR + " match --seed " +
                        std::to_string(seed) + (levelID.empty() ? "" : " --level " + levelID) +
                        " --seat0 hard --replay-out " + file + " --json";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string summary;
  char chunk[512];
  while (size_t n = fread(chunk, 1, sizeof chunk, pipe)) summary.append(chunk, n);
  pclose(pipe);
  std::ifstream in(file);
  std::string record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(file.c_str());
  while (!record.empty() && (record.back() == '\n' || record.back() == '\r')) record.pop_back();
  return summary.find("\"result\":\"" + result + "\"") != std::string::npos ? record : "";
}

}  // namespace korvath::test
