#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvath {

// The address of one korvath-server, which serves rooms over WebSocket and the backend over HTTP
// on the same port: "ws://HOST:PORT" and "http://HOST:PORT" (a trailing "/" allowed) name the
// same server, and each service speaks its own scheme to it.
struct ServerAddress {
  std::string host;
  uint16_t port = 0;

  static std::optional<ServerAddress> Parse(const std::string& url);  // none when malformed
  std::string HostPort() const { return host + ":" + std::to_string(port); }
};

}  // namespace korvath
