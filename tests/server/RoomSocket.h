#pragma once

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace korvath::test {

// A raw WebSocket to korvath-server's rooms: the test writes frames as it likes and reads the
// server's messages with a time limit.
class RoomSocket {
 public:
  // A receive buffer in bytes keeps what the kernel takes in for a socket that never reads small.
  explicit RoomSocket(uint16_t port, int receiveBuffer = 0) {
    boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), port);
    auto& socket = boost::beast::get_lowest_layer(ws_).socket();
    socket.open(endpoint.protocol());
    if (receiveBuffer > 0) socket.set_option(boost::asio::socket_base::receive_buffer_size(receiveBuffer));
    socket.connect(endpoint);
    ws_.handshake("127.0.0.1:" + std::to_string(port), "/");
    ws_.text(true);
  }

  void Send(const std::string& frame) { ws_.write(boost::asio::buffer(frame)); }
  void Send(const nlohmann::json& message) { Send(message.dump()); }
  // A pong unasked: a peer that never reads stays heard.
  void Pong() {
    boost::beast::error_code ec;
    ws_.pong({}, ec);
  }
  // For a frame the server may cut off while it is still being written.
  void SendMaybeCut(const std::string& frame) {
    boost::beast::error_code ec;
    ws_.write(boost::asio::buffer(frame), ec);
  }

  // The next message, or none when nothing comes within the time or the connection is closed.
  std::optional<nlohmann::json> Read(std::chrono::milliseconds within = std::chrono::milliseconds(2000)) {
    std::optional<nlohmann::json> message;
    boost::beast::flat_buffer buffer;
    bool done = false;
    ws_.async_read(buffer, [&](boost::beast::error_code ec, size_t) {
      done = true;
      if (ec) {
        closed_ = true;
        return;
      }
      message = nlohmann::json::parse(boost::beast::buffers_to_string(buffer.data()));
    });
    io_.restart();
    io_.run_for(within);
    if (!done) {
      boost::beast::get_lowest_layer(ws_).cancel();
      io_.restart();
      io_.run();
    }
    return message;
  }

  // Reads until a message with this "ev" comes; none if it does not.
  std::optional<nlohmann::json> ReadUntil(const std::string& ev) {
    while (auto message = Read())
      if ((*message)["ev"] == ev) return message;
    return std::nullopt;
  }

  bool closed() const { return closed_; }

 private:
  boost::asio::io_context io_;
  boost::beast::websocket::stream<boost::beast::tcp_stream> ws_{io_};
  bool closed_ = false;
};

}  // namespace korvath::test
