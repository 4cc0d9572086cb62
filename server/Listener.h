#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http.hpp>
#include <cstdint>
#include <functional>
#include <memory>

namespace korvath::server {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;
// Sends the answer; may be called from any thread, once.
using HttpReply = std::function<void(HttpResponse)>;

// What the one port serves: plain HTTP requests (the backend, the analytics sink) and WebSocket
// upgrades (rooms), told apart by the request's upgrade header.
struct ServerRoutes {
  std::function<void(HttpRequest, HttpReply)> http;
  // Takes over the connection after the upgrade request was read; the handler accepts it.
  std::function<void(boost::asio::ip::tcp::socket, HttpRequest)> webSocket;
};

// Accepts connections on one endpoint and reads each request with bounded size and time.
class Listener : public std::enable_shared_from_this<Listener> {
 public:
  static constexpr size_t kMaxRequestBytes = 1 << 20;

  Listener(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint, ServerRoutes routes);
  uint16_t Port() const;
  void Start();
  void Stop();

 private:
  void Accept();

  boost::asio::io_context& io_;
  boost::asio::ip::tcp::acceptor acceptor_;
  std::shared_ptr<const ServerRoutes> routes_;
};

// A plain answer with a content type, keeping the request's version and keep-alive.
HttpResponse MakeResponse(const HttpRequest& request, boost::beast::http::status status, std::string body,
                          const char* contentType = "text/plain");

}  // namespace korvath::server
