#pragma once

#include <cstddef>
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

}  // namespace korvath
