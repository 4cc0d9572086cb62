#pragma once

// The exchange HttpPost, HttpGet and HttpsGet share, over a plain or a TLS stream. Only their
// sources include it; the plain one stays clear of OpenSSL.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <string>

#include "platform/network/HttpExchange.h"

namespace korvath {

// The whole exchange (resolve, connect, the stream's handshake, write, read) on the stream's
// private context, so that the time-out covers all of it. `handshake(then)` starts the stream's
// own opening and calls `then` with its outcome; `schemePort` is the port the Host header leaves
// unnamed.
template <typename Stream, typename Handshake>
HttpResult HttpExchangeOn(boost::asio::io_context& io, Stream& stream, const std::string& host, const std::string& port,
                          const char* schemePort, boost::beast::http::request<boost::beast::http::string_body>& request,
                          double timeoutSeconds, size_t bodyLimit, Handshake handshake) {
  namespace beast = boost::beast;
  namespace http = beast::http;
  beast::tcp_stream& tcp = beast::get_lowest_layer(stream);
  boost::asio::ip::tcp::resolver resolver(io);
  request.set(http::field::host, port == schemePort ? host : host + ":" + port);
  request.prepare_payload();
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(bodyLimit);
  beast::error_code failure;
  auto talk = [&] {
    http::async_write(stream, request, [&](beast::error_code ec, size_t) {
      if (ec) return void(failure = ec);
      http::async_read(stream, buffer, parser, [&](beast::error_code ec, size_t) { failure = ec; });
    });
  };
  tcp.expires_after(std::chrono::milliseconds(static_cast<int64_t>(timeoutSeconds * 1000)));
  resolver.async_resolve(host, port, [&](beast::error_code ec, boost::asio::ip::tcp::resolver::results_type found) {
    if (ec) return void(failure = ec);
    tcp.async_connect(found, [&](beast::error_code ec, const boost::asio::ip::tcp::endpoint&) {
      if (ec) return void(failure = ec);
      handshake([&](beast::error_code ec) {
        if (ec) return void(failure = ec);
        talk();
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

}  // namespace korvath
