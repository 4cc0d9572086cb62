// HttpsGet, apart from the plain exchange, so that a program that speaks only plain http links no TLS.
#include "platform/network/HttpExchange.h"

#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>

#include "platform/network/HttpStreamExchange.h"

namespace korvath {

namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = boost::asio::ssl;

namespace {

// OpenSSL checks the name while it verifies the chain: an IP address against the certificate's
// addresses, else a host name against its names (and the server is told the name it serves).
bool ExpectName(SSL* connection, const std::string& host) {
  boost::system::error_code notAnAddress;
  boost::asio::ip::make_address(host, notAnAddress);
  if (!notAnAddress) return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(connection), host.c_str()) == 1;
  return SSL_set1_host(connection, host.c_str()) == 1 && SSL_set_tlsext_host_name(connection, host.c_str()) == 1;
}

}  // namespace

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
  beast::ssl_stream<beast::tcp_stream> stream(io, tls);
  if (!ExpectName(stream.native_handle(), host)) {
    result.failure = "cannot check the certificate's name against " + host;
    return result;
  }
  http::request<http::string_body> request{http::verb::get, target, 11};
  result = HttpExchangeOn(io, stream, host, port, "443", request, timeoutSeconds, bodyLimit,
                          [&](auto then) { stream.async_handshake(ssl::stream_base::client, then); });
  if (long verdict = SSL_get_verify_result(stream.native_handle()); !result.reached && verdict != X509_V_OK) {
    result.failure = "the certificate of " + host + " does not verify (" + X509_verify_cert_error_string(verdict) + ")";
  }
  return result;
}

}  // namespace korvath
