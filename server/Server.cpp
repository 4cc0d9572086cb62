#include "server/Server.h"

#include <sys/resource.h>

#include <algorithm>
#include <boost/asio/ip/address.hpp>

namespace korvath::server {

using tcp = boost::asio::ip::tcp;

namespace {

// Descriptors kept back from connections: the databases, their files, the standard streams.
constexpr size_t kReservedDescriptors = 64;

// The soft limit on open files raised to the hard one; the connections that then fit.
size_t ConnectionsThatFit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return kReservedDescriptors;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  size_t files = static_cast<size_t>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
  return files > 2 * kReservedDescriptors ? files - kReservedDescriptors : files / 2;
}

}  // namespace

Server::Server(const ServerOptions& options, ServerRoutes routes)
    : signals_(io_, SIGINT, SIGTERM),
      maxConnections_(std::min(options.maxConnections, ConnectionsThatFit())),
      listener_(std::make_shared<Listener>(
          io_, tcp::endpoint(boost::asio::ip::make_address(options.listen), options.port), std::move(routes),
          std::make_shared<ConnectionCounter>(maxConnections_, options.maxConnectionsPerAddress))) {}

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
