#pragma once

#include <boost/asio/ip/tcp.hpp>

#include "platform/network/RoomRelay.h"
#include "server/Listener.h"
#include "server/backend/Backend.h"
#include "server/rooms/MatchWatch.h"

namespace korvath::server {

// The rooms of korvath-server: WebSocket connections that speak the room protocol, each one a
// peer of one RoomRelay. Everything runs on the server's one I/O thread, which gives every room
// its one order of calls. A peer that is in no room for 30 seconds, or sends no request but pongs
// for 5 minutes, is dropped, so idle sockets cannot hold the connection caps. A peer may present
// its match ticket before it enters a room: its requests wait while the backend checks it, and the
// match its room then relays is what the backend books.
class RoomServer {
 public:
  explicit RoomServer(Backend& backend);
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // A peer whose unwritten frames pass either bound reads no faster than its room talks: dropped.
  static constexpr size_t MAX_QUEUED_FRAMES = 4096;
  static constexpr size_t MAX_QUEUED_BYTES = 1 << 20;

  // Takes over a connection whose WebSocket upgrade request was read (ServerRoutes::webSocket).
  void Accept(boost::asio::ip::tcp::socket socket, HttpRequest request, ConnectionTicket ticket);

  RoomRelay& relay() { return relay_; }

 private:
  Backend& backend_;
  RoomRelay relay_;
  MatchWatch watch_;
};

}  // namespace korvath::server
