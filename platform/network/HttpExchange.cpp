#include "platform/network/HttpExchange.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>

namespace korvath {

namespace beast = boost::beast;
namespace http = beast::http;

namespace {

// The whole exchange (resolve, connect, write, read) on a private context, so that the time-out
// covers all of it.
HttpResult Exchange(const std::string& host, const std::string& port, http::request<http::string_body>& request,
                    double timeoutSeconds, size_t bodyLimit) {
  boost::asio::io_context io;
  beast::tcp_stream stream(io);
  boost::asio::ip::tcp::resolver resolver(io);
  request.set(http::field::host, host);
  request.prepare_payload();
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(bodyLimit);
  beast::error_code failure;
  stream.expires_after(std::chrono::milliseconds(static_cast<int64_t>(timeoutSeconds * 1000)));
  resolver.async_resolve(host, port, [&](beast::error_code ec, boost::asio::ip::tcp::resolver::results_type found) {
    if (ec) return void(failure = ec);
    stream.async_connect(found, [&](beast::error_code ec, const boost::asio::ip::tcp::endpoint&) {
      if (ec) return void(failure = ec);
      http::async_write(stream, request, [&](beast::error_code ec, size_t) {
        if (ec) return void(failure = ec);
        http::async_read(stream, buffer, parser, [&](beast::error_code ec, size_t) { failure = ec; });
      });
    });
  });
  io.run();
  HttpResult result;
  if (failure) {
    result.failure = failure == beast::error::timeout ? "no answer in time" : failure.message();
    return result;
  }
  result.reached = true;
  result.status = parser.get().result_int();
  result.body = std::move(parser.get().body());
  return result;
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
