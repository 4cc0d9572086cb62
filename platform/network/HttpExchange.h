#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace korvath {

// What one HTTP exchange gave: whether the server was reached, and its answer.
struct HttpResult {
  bool reached = false;
  std::string failure;  // why it was not reached (or the answer not read); "" when it was
  int status = 0;
  std::string body;
};

// One POST to HOST:PORT, the whole exchange (resolve, connect, write, read) within the time-out.
// A bearer token, when given, goes in the Authorization header. Blocks the calling thread.
HttpResult HttpPost(const std::string& host, const std::string& port, const std::string& target,
                    const std::string& contentType, const std::string& body, const std::string& bearerToken,
                    double timeoutSeconds, size_t bodyLimit = 8 << 20);

// One GET of target at HOST:PORT, the same way.
HttpResult HttpGet(const std::string& host, const std::string& port, const std::string& target, double timeoutSeconds,
                   size_t bodyLimit = 8 << 20);

// One GET over TLS, the same way. The server's certificate must chain to a trusted authority and
// name host (a name or an IP address); one that does not is refused before the request is sent.
// Trusted are the system's authorities, or only those in the PEM file trustedCaFile when given.
HttpResult HttpsGet(const std::string& host, const std::string& port, const std::string& target,
                    double timeoutSeconds, size_t bodyLimit = 8 << 20,
                    const std::filesystem::path& trustedCaFile = {});

}  // namespace korvath
