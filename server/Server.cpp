#include "server/Server.h"

#include <boost/asio/ip/address.hpp>

namespace korvath::server {

using tcp = boost::asio::ip::tcp;

Server::Server(const ServerOptions& options, ServerRoutes routes)
    : signals_(io_, SIGINT, SIGTERM),
      listener_(std::make_shared<Listener>(
          io_, tcp::endpoint(boost::asio::ip::make_address(options.listen), options.port), std::move(routes))) {}

int Server::Run() {
  signals_.async_wait([this](const boost::system::error_code& ec, int) {
    if (!ec) Stop();
  });
  listener_->Start();
  io_.run();
  return 0;
}

void Server::Stop() {
  listener_->Stop();
  signals_.cancel();
  io_.stop();
}

}  // namespace korvath::server
