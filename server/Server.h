#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <memory>

#include "server/Listener.h"
#include "server/ServerOptions.h"

namespace korvath::server {

// The process: one listener on the I/O context, stopped cleanly by SIGINT or SIGTERM.
class Server {
 public:
  Server(const ServerOptions& options, ServerRoutes routes);
  uint16_t Port() const { return listener_->Port(); }
  // The cap on open connections in force: the setting, or less when the file limit is lower.
  size_t MaxConnections() const { return maxConnections_; }
  boost::asio::io_context& Io() { return io_; }
  // Runs until a stop signal or Stop(); returns the exit code.
  int Run();
  void Stop();

 private:
  boost::asio::io_context io_{1};  // run by one thread
  boost::asio::signal_set signals_;
  size_t maxConnections_;
  std::shared_ptr<Listener> listener_;
};

}  // namespace korvath::server
