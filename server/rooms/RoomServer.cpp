#include "server/rooms/RoomServer.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <memory>
#include <string_view>

#include "platform/network/OutgoingFrames.h"
#include "platform/network/RoomProtocol.h"

namespace korvath::server {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

namespace {

// One client: reads requests one frame at a time and writes the relay's messages in order.
class RoomSession : public std::enable_shared_from_this<RoomSession> {
 public:
  RoomSession(tcp::socket socket, RoomRelay& relay, MatchWatch& matches, Backend& backend, ConnectionTicket ticket)
      : ticket_(std::move(ticket)),
        ws_(std::move(socket)),
        watch_(ws_.get_executor()),
        relay_(relay),
        matches_(matches),
        backend_(backend),
        writer_([this](std::string frame) { Queue(std::move(frame)); }) {}

  void Start(HttpRequest request) {
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = std::chrono::seconds(10);
    timeouts.idle_timeout = websocket::stream_base::none();  // watched below
    timeouts.keep_alive_pings = false;
    ws_.set_option(timeouts);
    ws_.read_message_max(RoomProtocol::MAX_FRAME_BYTES);
    // A pong or any other control frame counts as hearing from the peer.
    ws_.control_callback([this](websocket::frame_type, beast::string_view) { heard_ = true; });
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return;
      self->open_ = true;
      self->Watch();
      self->Read();
    });
  }

 private:
  // Beast's own idle timeout re-arms a timer on every read; one coarse timer per peer does the
  // same job: a peer silent for 10 seconds is pinged, one silent for 20 seconds is gone. Pongs keep
  // a peer alive but are no requests: without one for 5 minutes, or out of a room for 30 seconds,
  // it is gone as well.
  static constexpr auto kWatchEvery = std::chrono::seconds(5);
  static constexpr int kPingAfter = 2;        // silent watches: 10 s
  static constexpr int kDropAfter = 4;        // 20 s
  static constexpr int kOutOfRoomWatches = 6; // 30 s
  static constexpr int kIdleWatches = 60;     // 5 minutes

  void Watch() {
    watch_.expires_after(kWatchEvery);
    watch_.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (ec || !self->open_) return;
      self->silentWatches_ = self->heard_ ? 0 : self->silentWatches_ + 1;
      self->heard_ = false;
      self->idleWatches_ = self->requested_ ? 0 : self->idleWatches_ + 1;
      self->requested_ = false;
      self->outOfRoomWatches_ = self->relay_.ActorOf(&self->writer_) ? 0 : self->outOfRoomWatches_ + 1;
      if (self->silentWatches_ >= kDropAfter || self->idleWatches_ >= kIdleWatches ||
          self->outOfRoomWatches_ >= kOutOfRoomWatches)
        return self->Close();
      if (self->silentWatches_ == kPingAfter)
        self->ws_.async_ping({}, [self](beast::error_code ec) {
          if (ec) self->Close();
        });
      self->Watch();
    });
  }

 private:
  void Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    if (ec) return Close();
    heard_ = true;
    requested_ = true;
    auto data = buffer_.cdata();
    std::string_view frame(static_cast<const char*>(data.data()), data.size());
    std::string error, matchTicket;
    bool handled = RoomProtocol::HandleRequest(frame, relay_, &writer_, error, &matchTicket);
    buffer_.consume(buffer_.size());
    if (!handled) writer_.Error("refused: " + error);
    if (!matchTicket.empty()) return CheckTicket(std::move(matchTicket));
    if (open_) Read();
  }

  // The requests after a presented ticket wait until the backend has checked it.
  void CheckTicket(std::string matchTicket) {
    auto done = [self = shared_from_this(), executor = ws_.get_executor(), matchTicket](
                    std::optional<int64_t> accountID) mutable {
      // The worker keeps no hold on the session: it ends on the I/O thread.
      boost::asio::post(executor, [self = std::move(self), matchTicket = std::move(matchTicket), accountID] {
        if (!self->open_) return;
        if (accountID) self->matches_.Present(&self->writer_, matchTicket, *accountID);
        else self->writer_.Error("refused: not an open match ticket");
        self->Read();
      });
    };
    backend_.CheckRoomTicket(matchTicket, std::move(done));
  }

  // Runs inside the relay's loops over a room's peers: a peer that reads too slowly is only marked
  // here, and forgotten by the relay from the I/O context once those loops are done.
  void Queue(std::string frame) {
    if (!open_ || closing_) return;
    if (!queue_.Push(std::move(frame))) {
      closing_ = true;
      boost::asio::post(ws_.get_executor(), [self = shared_from_this()] { self->Close(); });
      return;
    }
    if (queue_.Count() == 1) Write();
  }

  void Write() {
    ws_.text(true);
    ws_.async_write(boost::asio::buffer(queue_.Front()), [self = shared_from_this()](beast::error_code ec, size_t) {
      if (ec) return self->Close();
      self->queue_.Pop();
      if (!self->queue_.Empty() && self->open_) self->Write();
    });
  }

  // The peer is gone: the others of its room see it leave.
  void Close() {
    if (!open_) return;
    open_ = false;
    relay_.Disconnect(&writer_);
    matches_.Forget(&writer_);
    watch_.cancel();
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).close(ignored);
  }

  ConnectionTicket ticket_;
  websocket::stream<tcp::socket> ws_;
  boost::asio::steady_timer watch_;
  RoomRelay& relay_;
  MatchWatch& matches_;
  Backend& backend_;
  RoomProtocol::EventWriter writer_;
  beast::flat_buffer buffer_;
  OutgoingFrames queue_{RoomServer::MAX_QUEUED_FRAMES, RoomServer::MAX_QUEUED_BYTES};
  bool open_ = false;
  bool closing_ = false;
  bool heard_ = false;
  bool requested_ = false;
  int silentWatches_ = 0;
  int idleWatches_ = 0;
  int outOfRoomWatches_ = 0;
};

}  // namespace

RoomServer::RoomServer(Backend& backend) : backend_(backend), watch_(backend) { relay_.SetObserver(&watch_); }

void RoomServer::Accept(tcp::socket socket, HttpRequest request, ConnectionTicket ticket) {
  std::make_shared<RoomSession>(std::move(socket), relay_, watch_, backend_, std::move(ticket))
      ->Start(std::move(request));
}

}  // namespace korvath::server
