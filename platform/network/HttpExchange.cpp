/*
 * Builds plain HTTP/1.1 POST and GET requests and runs each as one blocking exchange. Both go
 * through Exchange, which makes a fresh context and TCP stream per call, so calls share no
 * connection. HttpExchangeOn then does the network steps on the calling thread and returns the
 * answer or the failure.
 */
#include "platform/network/HttpExchange.h"

#include "platform/network/HttpStreamExchange.h"

namespace korvath {

namespace beast = boost::beast;
namespace http = beast::http;

namespace {

HttpResult Exchange(const std::string& host, const std::string& port, http::request<http::string_body>& request,
                    double timeoutSeconds, size_t bodyLimit) {
  boost::asio::io_context io;
  beast::tcp_stream stream(io);
  // Plain TCP has no handshake, so the callback reports success at once. Port "80" is left out of
  // the Host header, while "8080" gives "host:8080".
  return HttpExchangeOn(io, stream, host, port, "80", request, timeoutSeconds, bodyLimit,
                        [](auto then) { then(beast::error_code{}); });
}

}  // namespace

HttpResult HttpPost(const std::string& host, const std::string& port, const std::string& target,
                    const std::string& contentType, const std::string& body, const std::string& bearerToken,
                    double timeoutSeconds, size_t bodyLimit) {
  http::request<http::string_body> request{http::verb::post, target, 11};
  request.set(http::field::content_type, contentType);
  if (!bearerToken.empty()) request.set(http::field::authorization, "Bearer " + bearerToken);
  request.body() = body;
  return Exchange(host, port, request, timeoutSeconds, bodyLimit);
}

HttpResult HttpGet(const std::string& host, const std::string& port, const std::string& target, double timeoutSeconds,
                   size_t bodyLimit) {
  http::request<http::string_body> request{http::verb::get, target, 11};
  return Exchange(host, port, request, timeoutSeconds, bodyLimit);
}

}  // namespace korvath
