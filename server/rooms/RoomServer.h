#pragma once

#include <boost/asio/ip/tcp.hpp>

#include "platform/network/RoomRelay.h"
#include "server/Listener.h"

namespace korvath::server {

// The rooms of korvath-server: WebSocket connections that speak the room protocol, each one a
// peer of one RoomRelay. Everything runs on the server's one I/O thread, which gives every room
// its one order of calls. A peer that is in no room for 30 seconds, or sends no request but pongs
// for 5 minutes, is dropped, so idle sockets cannot hold the connection caps.
class RoomServer {
 public:
  // A peer whose unwritten frames pass either bound reads no faster than its room talks: dropped.
  static constexpr size_t MAX_QUEUED_FRAMES = 4096;
  static constexpr size_t MAX_QUEUED_BYTES = 1 << 20;

  // Takes over a connection whose WebSocket upgrade request was read (ServerRoutes::webSocket).
  void Accept(boost::asio::ip::tcp::socket socket, HttpRequest request, ConnectionTicket ticket);

  RoomRelay& relay() { return relay_; }

 private:
  RoomRelay relay_;
};

}  // namespace korvath::server
