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
  std::string operatorCreate;        // --operator-create NAME: make that operator account and exit
  int events = -1;                   // --events N: list the N most recent analytics uploads and exit
  size_t maxConnections = 4096;          // --max-connections N: open connections in total
  size_t maxConnectionsPerAddress = 256; // --max-connections-per-address N
};

// Parses the arguments after the program name; on a bad argument returns nothing and sets error.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kServerUsage;

}  // namespace korvath::server
