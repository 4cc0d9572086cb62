#include "server/Listener.h"

#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <chrono>
#include <optional>


namespace korvath::server {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

namespace {

constexpr auto kReadTimeout = std::chrono::seconds(30);

// One connection: reads requests one after another until the peer closes or upgrades.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket socket, boost::asio::ip::address client, ConnectionTicket ticket,
              std::shared_ptr<const ServerRoutes> routes)
      : stream_(std::move(socket)), client_(std::move(client)), ticket_(std::move(ticket)), routes_(std::move(routes)) {}

  void Read() {
    parser_.emplace();
    parser_->body_limit(Listener::kMaxRequestBytes);
    parser_->header_limit(16 * 1024);
    stream_.expires_after(kReadTimeout);
    // The header first, so that a declared oversized body is refused before it is sent.
    http::async_read_header(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, size_t) {
      if (!ec) {
        auto length = self->parser_->content_length();
        if (length && *length > Listener::kMaxRequestBytes) ec = http::error::body_limit;
      }
      if (ec || self->parser_->is_done()) return self->OnRead(ec);
      http::async_read(self->stream_, self->buffer_, *self->parser_,
                       [self](beast::error_code ec, size_t) { self->OnRead(ec); });
    });
  }

 private:
  void OnRead(beast::error_code ec) {
    if (ec == http::error::body_limit || ec == http::error::header_limit) {
      HttpRequest request;
      Write(MakeResponse(request, http::status::payload_too_large, "request too large\n"), true);
      return;
    }
    if (ec) return;  // closed, timed out or malformed: drop the connection
    HttpRequest request = parser_->release();
    if (beast::websocket::is_upgrade(request)) {
      stream_.expires_never();
      if (routes_->webSocket) routes_->webSocket(stream_.release_socket(), std::move(request), std::move(ticket_));
      return;
    }
    if (!routes_->http) {
      Write(MakeResponse(request, http::status::not_found, "not found\n"), true);
      return;
    }
    bool close = !request.keep_alive();
    auto executor = stream_.get_executor();
    routes_->http(std::move(request), client_, [self = shared_from_this(), executor, close](HttpResponse response) {
      boost::asio::post(executor, [self, close, response = std::move(response)]() mutable {
        self->Write(std::move(response), close);
      });
    });
  }

  void Write(HttpResponse response, bool close) {
    response.keep_alive(!close && response.keep_alive());
    response.prepare_payload();
    response_ = std::make_shared<HttpResponse>(std::move(response));
    stream_.expires_after(kReadTimeout);
    http::async_write(stream_, *response_, [self = shared_from_this()](beast::error_code ec, size_t) {
      if (ec || !self->response_->keep_alive()) {
        beast::error_code ignored;
        self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        return;
      }
      self->Read();
    });
  }

  beast::tcp_stream stream_;
  boost::asio::ip::address client_;
  ConnectionTicket ticket_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<HttpResponse> response_;
  std::shared_ptr<const ServerRoutes> routes_;
};

// Out of descriptors (or kernel memory) the pending connection stays in the backlog; accepting
// again at once would only spin.
bool OutOfResources(const beast::error_code& ec) {
  return ec == boost::asio::error::no_descriptors || ec == boost::system::errc::too_many_files_open_in_system ||
         ec == boost::asio::error::no_buffer_space || ec == boost::asio::error::no_memory;
}

constexpr auto kBackoff = std::chrono::milliseconds(100);

}  // namespace

struct ConnectionCounter::Admission {
  Admission(std::shared_ptr<ConnectionCounter> counter, boost::asio::ip::address address)
      : counter(std::move(counter)), address(std::move(address)) {}
  ~Admission() { counter->Release(address); }
  std::shared_ptr<ConnectionCounter> counter;
  boost::asio::ip::address address;
};

ConnectionTicket ConnectionCounter::Admit(const boost::asio::ip::address& address) {
  {
    std::lock_guard lock(mutex_);
    size_t& fromAddress = perAddress_[address];
    if (total_ >= maxTotal_ || fromAddress >= maxPerAddress_) {
      if (fromAddress == 0) perAddress_.erase(address);
      return nullptr;
    }
    ++total_;
    ++fromAddress;
  }
  return std::make_shared<const Admission>(shared_from_this(), address);
}


void ConnectionCounter::Release(const boost::asio::ip::address& address) {
  std::lock_guard lock(mutex_);
  --total_;
  auto it = perAddress_.find(address);
  if (--it->second == 0) perAddress_.erase(it);
}

Listener::Listener(boost::asio::io_context& io, const tcp::endpoint& endpoint, ServerRoutes routes,
                   std::shared_ptr<ConnectionCounter> counter)
    : io_(io),
      acceptor_(io),
      backoff_(io),
      routes_(std::make_shared<const ServerRoutes>(std::move(routes))),
      counter_(std::move(counter)) {
  acceptor_.open(endpoint.protocol());
  acceptor_.set_option(boost::asio::socket_base::reuse_address(true));
  acceptor_.bind(endpoint);
  acceptor_.listen(boost::asio::socket_base::max_listen_connections);
}

uint16_t Listener::Port() const { return acceptor_.local_endpoint().port(); }

void Listener::Start() { Accept(); }

void Listener::Stop() {
  beast::error_code ignored;
  acceptor_.close(ignored);
  backoff_.cancel();
}

void Listener::Accept() {
  acceptor_.async_accept(io_, [self = shared_from_this()](beast::error_code ec, tcp::socket socket) {
    if (ec == boost::asio::error::operation_aborted) return;
    if (OutOfResources(ec)) {
      self->backoff_.expires_after(kBackoff);
      self->backoff_.async_wait([self](beast::error_code waited) {
        if (!waited) self->Accept();
      });
      return;
    }
    if (!ec) {
      auto client = socket.remote_endpoint(ec).address();
      // Past a cap the connection is closed at once (the socket's destructor).
      if (ConnectionTicket ticket = ec ? nullptr : self->counter_->Admit(client)) {
        socket.set_option(tcp::no_delay(true), ec);
        std::make_shared<HttpSession>(std::move(socket), client, std::move(ticket), self->routes_)->Read();
      }
    }
    self->Accept();
  });
}

HttpResponse MakeResponse(const HttpRequest& request, http::status status, std::string body,
                          const char* contentType) {
  HttpResponse response{status, request.version() ? request.version() : 11};
  response.set(http::field::server, "korvath-server");
  response.set(http::field::content_type, contentType);
  response.keep_alive(request.keep_alive());
  response.body() = std::move(body);
  return response;
}

}  // namespace korvath::server
