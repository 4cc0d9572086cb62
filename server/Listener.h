#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/http.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace korvath::server {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;
// Sends the answer; may be called from any thread, once.
using HttpReply = std::function<void(HttpResponse)>;

// One open connection as the counter counts it, until the last copy is dropped.
using ConnectionTicket = std::shared_ptr<const void>;

// The open connections, in total and per client address, held to their caps. Tickets may be
// dropped on any thread.
class ConnectionCounter : public std::enable_shared_from_this<ConnectionCounter> {
 public:
  ConnectionCounter(size_t maxTotal, size_t maxPerAddress) : maxTotal_(maxTotal), maxPerAddress_(maxPerAddress) {}
  // None when either cap is reached.
  ConnectionTicket Admit(const boost::asio::ip::address& address);

 private:
  struct Admission;
  void Release(const boost::asio::ip::address& address);

  const size_t maxTotal_;
  const size_t maxPerAddress_;
  std::mutex mutex_;
  size_t total_ = 0;
  std::map<boost::asio::ip::address, size_t> perAddress_;
};

// What the one port serves: plain HTTP requests (the backend, the analytics sink) and WebSocket
// upgrades (rooms), told apart by the request's upgrade header.
struct ServerRoutes {
  std::function<void(HttpRequest, const boost::asio::ip::address& client, HttpReply)> http;
  // Takes over the connection after the upgrade request was read; the handler accepts it and keeps
  // the ticket as long as the connection is open.
  std::function<void(boost::asio::ip::tcp::socket, HttpRequest, ConnectionTicket)> webSocket;
};

// Accepts connections on one endpoint, up to the counter's caps, and reads each request with
// bounded size and time. Out of file descriptors it waits a moment before it accepts again.
class Listener : public std::enable_shared_from_this<Listener> {
 public:
  static constexpr size_t kMaxRequestBytes = 1 << 20;

  Listener(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint, ServerRoutes routes,
           std::shared_ptr<ConnectionCounter> counter);
  uint16_t Port() const;
  void Start();
  void Stop();

 private:
  void Accept();

  boost::asio::io_context& io_;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer backoff_;
  std::shared_ptr<const ServerRoutes> routes_;
  std::shared_ptr<ConnectionCounter> counter_;
};

// A plain answer with a content type, keeping the request's version and keep-alive.
HttpResponse MakeResponse(const HttpRequest& request, boost::beast::http::status status, std::string body,
                          const char* contentType = "text/plain");

}  // namespace korvath::server
