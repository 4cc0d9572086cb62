#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvath::server {

// The server's command line: where it listens and which database it keeps.
struct ServerOptions {
  std::string listen = "127.0.0.1";  // loopback unless asked otherwise
  uint16_t port = 7700;              // 0 picks a free port, printed at start
  std::string db = "korvath.db";     // a file (SQLite) or postgresql://...
  std::string adminCreate;           // --admin-create NAME: make that admin account and exit
};

// Parses the arguments after the program name; on a bad argument returns nothing and sets error.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kServerUsage;

}  // namespace korvath::server
