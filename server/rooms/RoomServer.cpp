#include "server/rooms/RoomServer.h"

#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <memory>

#include "platform/network/RoomProtocol.h"

namespace korvath::server {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

namespace {

// One client: reads requests one frame at a time and writes the relay's messages in order.
class RoomSession : public std::enable_shared_from_this<RoomSession> {
 public:
  RoomSession(tcp::socket socket, RoomRelay& relay)
      : ws_(std::move(socket)), relay_(relay), writer_([this](std::string frame) { Queue(std::move(frame)); }) {}

  void Start(HttpRequest request) {
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = std::chrono::seconds(10);
    timeouts.idle_timeout = std::chrono::seconds(20);  // pinged at half of it: a silent peer is gone
    timeouts.keep_alive_pings = true;
    ws_.set_option(timeouts);
    ws_.read_message_max(RoomProtocol::MAX_FRAME_BYTES);
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return;
      self->open_ = true;
      self->Read();
    });
  }

 private:
  void Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    if (ec) return Close();
    std::string frame = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    std::string error;
    if (!RoomProtocol::HandleRequest(frame, relay_, &writer_, error)) writer_.Error("refused: " + error);
    if (open_) Read();
  }

  void Queue(std::string frame) {
    if (!open_) return;
    if (queue_.size() >= RoomServer::MAX_QUEUED_FRAMES) return Close();
    queue_.push_back(std::move(frame));
    if (queue_.size() == 1) Write();
  }

  void Write() {
    ws_.text(true);
    ws_.async_write(boost::asio::buffer(queue_.front()), [self = shared_from_this()](beast::error_code ec, size_t) {
      if (ec) return self->Close();
      self->queue_.pop_front();
      if (!self->queue_.empty() && self->open_) self->Write();
    });
  }

  // The peer is gone: the others of its room see it leave.
  void Close() {
    if (!open_) return;
    open_ = false;
    relay_.Disconnect(&writer_);
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).close(ignored);
  }

  websocket::stream<tcp::socket> ws_;
  RoomRelay& relay_;
  RoomProtocol::EventWriter writer_;
  beast::flat_buffer buffer_;
  std::deque<std::string> queue_;
  bool open_ = false;
};

}  // namespace

void RoomServer::Accept(tcp::socket socket, HttpRequest request) {
  std::make_shared<RoomSession>(std::move(socket), relay_)->Start(std::move(request));
}

}  // namespace korvath::server
