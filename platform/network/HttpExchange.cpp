#include "platform/network/HttpExchange.h"

#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <type_traits>

namespace korvath {

namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = boost::asio::ssl;

namespace {

using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// The whole exchange (resolve, connect, the TLS handshake on a TLS stream, write, read) on the
// stream's private context, so that the time-out covers all of it.
template <typename Stream>
HttpResult Exchange(boost::asio::io_context& io, Stream& stream, const std::string& host, const std::string& port,
                    http::request<http::string_body>& request, double timeoutSeconds, size_t bodyLimit) {
  beast::tcp_stream& tcp = beast::get_lowest_layer(stream);
  boost::asio::ip::tcp::resolver resolver(io);
  // The port is named unless it is the scheme's own.
  const char* schemePort = std::is_same_v<Stream, TlsStream> ? "443" : "80";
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
      if constexpr (std::is_same_v<Stream, TlsStream>) {
        stream.async_handshake(ssl::stream_base::client, [&](beast::error_code ec) {
          if (ec) return void(failure = ec);
          talk();
        });
      } else {
        talk();
      }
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

HttpResult Exchange(const std::string& host, const std::string& port, http::request<http::string_body>& request,
                    double timeoutSeconds, size_t bodyLimit) {
  boost::asio::io_context io;
  beast::tcp_stream stream(io);
  return Exchange(io, stream, host, port, request, timeoutSeconds, bodyLimit);
}

// OpenSSL checks the name while it verifies the chain: an IP address against the certificate's
// addresses, else a host name against its names (and the server is told the name it serves).
bool ExpectName(SSL* connection, const std::string& host) {
  boost::system::error_code notAnAddress;
  boost::asio::ip::make_address(host, notAnAddress);
  if (!notAnAddress) return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(connection), host.c_str()) == 1;
  return SSL_set1_host(connection, host.c_str()) == 1 && SSL_set_tlsext_host_name(connection, host.c_str()) == 1;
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

HttpResult HttpsGet(const std::string& host, const std::string& port, const std::string& target,
                    double timeoutSeconds, size_t bodyLimit, const std::filesystem::path& trustedCaFile) {
  HttpResult result;
  ssl::context tls(ssl::context::tls_client);
  tls.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                  ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
  tls.set_verify_mode(ssl::verify_peer);
  beast::error_code trustFailure;
  if (trustedCaFile.empty()) {
    tls.set_default_verify_paths(trustFailure);
  } else {
    tls.load_verify_file(trustedCaFile.string(), trustFailure);
  }
  if (trustFailure) {
    result.failure = "cannot load the trusted certificates: " + trustFailure.message();
    return result;
  }
  boost::asio::io_context io;
  TlsStream stream(io, tls);
  if (!ExpectName(stream.native_handle(), host)) {
    result.failure = "cannot check the certificate's name against " + host;
    return result;
  }
  http::request<http::string_body> request{http::verb::get, target, 11};
  result = Exchange(io, stream, host, port, request, timeoutSeconds, bodyLimit);
  if (long verdict = SSL_get_verify_result(stream.native_handle()); !result.reached && verdict != X509_V_OK) {
    result.failure = "the certificate of " + host + " does not verify (" + X509_verify_cert_error_string(verdict) + ")";
  }
  return result;
}

}  // namespace korvath
