/*
 * Turns room requests into frames for the server and the server's frames into work for the main
 * thread. Requests pass through Send to the Connection, whose io_context thread alone touches the
 * socket and its queue. Incoming events and connection failures travel back through Arrive into
 * incoming_, guarded by mutex_, and Pump takes them from there. Replacing or dropping the
 * Connection joins its thread, so afterwards nothing more arrives from the old one.
 */
#include "platform/network/WebSocketRoomClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <thread>

#include "platform/network/RoomProtocol.h"
#include "platform/runtime/Log.h"

namespace korvath {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

// One connection to the server, run on its own thread. Frames to send wait until the handshake
// is done; what arrives and how the connection ends go to the callbacks, on that thread.
class WebSocketRoomClient::Connection {
 public:
  // These run on the network thread and should hand work over rather than act on it. They must not
  // destroy the Connection, whose destructor joins that same thread.
  struct Callbacks {
    std::function<void(std::string)> frame;
    std::function<void(std::string)> failedToConnect;
    std::function<void(std::string)> lost;
  };

  // The work guard keeps run() from returning while no operation is pending. Resolving is posted
  // so that the stream is used on the network thread from the start.
  Connection(ServerAddress address, Callbacks callbacks)
      : address_(std::move(address)), callbacks_(std::move(callbacks)), work_(io_.get_executor()) {
    thread_ = std::thread([this] { io_.run(); });
    boost::asio::post(io_, [this] { Resolve(); });
  }

  ~Connection() {
    boost::asio::post(io_, [this] {
      // Set on the network thread like the other flags, which is why they need no lock. Frames
      // still queued at this point may go unsent.
      closing_ = true;
      beast::error_code ignored;
      beast::get_lowest_layer(ws_).socket().close(ignored);
      io_.stop();  // the keep-alive timer would hold the thread until it fires
    });
    thread_.join();
  }

  // May be called from another thread, since the work is posted.
  void Send(std::string frame) {
    boost::asio::post(io_, [this, frame = std::move(frame)]() mutable {
      if (closing_) return;
      queue_.push_back(std::move(frame));
      // The frame being written stays at the front until it is done, so a size of 1 means no write
      // is running. With a larger queue, the running write's handler carries on; the stream allows
      // one write at a time.
      if (open_ && queue_.size() == 1) Write();
    });
  }

 private:
  void Resolve() {
    // This one deadline stays in force through connecting and the handshake, until Handshake
    // switches it off.
    beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(CONNECT_SECONDS));
    resolver_.async_resolve(address_.host, std::to_string(address_.port),
                            [this](beast::error_code ec, tcp::resolver::results_type results) {
                              if (ec) return Fail(ec);
                              beast::get_lowest_layer(ws_).async_connect(
                                  results, [this](beast::error_code ec, const tcp::endpoint&) {
                                    if (ec) return Fail(ec);
                                    Handshake();
                                  });
                            });
  }

  void Handshake() {
    // Small frames go out at once instead of being held back to be merged.
    beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true));
    ws_.read_message_max(RoomProtocol::MAX_FRAME_BYTES);
    ws_.async_handshake(address_.HostPort(), "/",
                        [this](beast::error_code ec) {
                          if (ec) return Fail(ec);
                          // Ends the connect deadline, which would otherwise cut off the open
                          // connection. The WebSocket stream's own timeouts take over.
                          beast::get_lowest_layer(ws_).expires_never();
                          websocket::stream_base::timeout timeouts{};
                          timeouts.handshake_timeout = std::chrono::seconds(CONNECT_SECONDS);
                          timeouts.idle_timeout = std::chrono::seconds(IDLE_SECONDS);
                          // A ping goes out after half the idle time, here 5 seconds, so a quiet
                          // but living server answers and isn't counted as lost.
                          timeouts.keep_alive_pings = true;
                          ws_.set_option(timeouts);
                          ws_.text(true);
                          open_ = true;
                          // Starts with the first frame queued before the handshake; Write then
                          // works through the rest in order.
                          if (!queue_.empty()) Write();
                          Read();
                        });
  }

  void Read() {
    ws_.async_read(buffer_, [this](beast::error_code ec, size_t) {
      if (ec) return Lose(ec);
      callbacks_.frame(beast::buffers_to_string(buffer_.data()));
      // Without this, the next message would be appended to the one just handled.
      buffer_.consume(buffer_.size());
      Read();
    });
  }

  void Write() {
    // The buffer refers to the queued string without copying it, so the frame must stay in place
    // until the write ends. Adding to the back of a deque doesn't move it.
    ws_.async_write(boost::asio::buffer(queue_.front()), [this](beast::error_code ec, size_t) {
      if (ec) return Lose(ec);
      queue_.pop_front();
      if (!queue_.empty()) Write();
    });
  }

  // For errors up to the end of the handshake; Lose handles those after it.
  void Fail(beast::error_code ec) {
    if (closing_ || ended_) return;
    ended_ = true;
    callbacks_.failedToConnect(ec.message());
  }

  void Lose(beast::error_code ec) {
    // One break can fail both the pending read and the pending write; the first to get here
    // reports it and the second is ignored.
    if (closing_ || ended_) return;
    ended_ = true;
    open_ = false;
    queue_.clear();
    callbacks_.lost(ec == websocket::error::closed ? "closed by the server" : ec.message());
  }

  ServerAddress address_;
  Callbacks callbacks_;
  boost::asio::io_context io_;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
  tcp::resolver resolver_{io_};
  websocket::stream<beast::tcp_stream> ws_{io_};
  beast::flat_buffer buffer_;
  std::deque<std::string> queue_;
  bool open_ = false;
  bool closing_ = false;
  bool ended_ = false;
  std::thread thread_;
};

WebSocketRoomClient::WebSocketRoomClient(Runtime& runtime, ServerAddress address)
    : RoomClient(runtime), address_(std::move(address)) {}

// The thread has to end before the members it uses. mutex_, arrived_ and incoming_ are declared
// after connection_ and would otherwise be destroyed first, while callbacks could still use them.
WebSocketRoomClient::~WebSocketRoomClient() { connection_.reset(); }

void WebSocketRoomClient::Arrive(std::function<void()> message) {
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(message));
  }
  arrived_.notify_one();
}

bool WebSocketRoomClient::WaitForMessage(int milliseconds) {
  std::unique_lock lock(mutex_);
  // Returns at once if something is already waiting and false when the time runs out. It takes
  // nothing from the queue.
  return arrived_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return !incoming_.empty(); });
}

void WebSocketRoomClient::Pump() {
  std::vector<std::function<void()>> arrived;
  {
    std::lock_guard lock(mutex_);
    // Swapping keeps the lock short and lets the messages run without it; one that reconnects or
    // disconnects locks mutex_ itself.
    arrived.swap(incoming_);
  }
  for (auto& message : arrived) Post(std::move(message));
  RoomClient::Pump();
}

void WebSocketRoomClient::RequestConnect(const std::string& gameVersion) {
  // The old thread must be joined before the queue is cleared, or it could still add a message
  // afterwards.
  connection_.reset();
  {
    std::lock_guard lock(mutex_);
    incoming_.clear();  // nothing of an older connection runs after a new one begins
  }
  Connection::Callbacks callbacks;
  callbacks.frame = [this](std::string frame) {
    std::string error;
    auto refused = [this](std::string message) {
      // Logging goes through Arrive too, so it happens on the main thread and in order with the
      // events. Neither a refusal nor a malformed message closes the connection here.
      Arrive([message] { Log::Warning("room server refused a request: " + message); });
    };
    if (!RoomProtocol::HandleEvent(frame, *this, refused, error))
      Arrive([error] { Log::Warning("room service: ignored a malformed message from the server: " + error); });
  };
  callbacks.failedToConnect = [this](std::string cause) {
    Arrive([this, cause] { OnConnectFailed(cause); });
  };
  callbacks.lost = [this](std::string cause) { Arrive([this, cause] { OnRelayDropped(cause); }); };
  connection_ = std::make_unique<Connection>(address_, std::move(callbacks));
  // Both frames wait in the connection until the handshake is done, ahead of later requests. A
  // ticket set after this point is presented on the next connect.
  Send(RoomProtocol::Connect(gameVersion));
  if (!matchTicket_.empty()) Send(RoomProtocol::PresentTicket(matchTicket_));
}

void WebSocketRoomClient::RequestDisconnect() {
  // A deliberate disconnect isn't reported as a loss, and events not yet pumped are discarded.
  connection_.reset();
  std::lock_guard lock(mutex_);
  incoming_.clear();
}

void WebSocketRoomClient::Send(std::string frame) {
  // Without a connection the frame is silently dropped.
  if (connection_) connection_->Send(std::move(frame));
}

void WebSocketRoomClient::RequestJoinRandom(int expectedMaxPlayers, const TypedLobby& lobby,
                                            const std::string& filter) {
  // Like the requests below, this returns once the frame is handed over; the result comes later as
  // an event from the server.
  Send(RoomProtocol::JoinRandom(expectedMaxPlayers, lobby, filter));
}
void WebSocketRoomClient::RequestJoinRandomOrCreate(int expectedMaxPlayers, const TypedLobby& lobby,
                                                    const std::string& filter, const RoomOptions& options) {
  Send(RoomProtocol::JoinRandomOrCreate(expectedMaxPlayers, lobby, filter, options));
}
void WebSocketRoomClient::RequestCreate(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) {
  Send(RoomProtocol::Create(name, options, lobby));
}
void WebSocketRoomClient::RequestJoinOrCreate(const std::string& name, const RoomOptions& options,
                                              const TypedLobby& lobby) {
  Send(RoomProtocol::JoinOrCreate(name, options, lobby));
}
void WebSocketRoomClient::RequestJoin(const std::string& name) { Send(RoomProtocol::Join(name)); }
void WebSocketRoomClient::RequestLeave() { Send(RoomProtocol::Leave()); }
// Stats() keeps returning the last received figures until the answer reaches OnRelayStats.
void WebSocketRoomClient::RequestStats() { Send(RoomProtocol::Stats()); }
void WebSocketRoomClient::RequestSetProperties(const RoomProperties& properties) {
  Send(RoomProtocol::SetProperties(properties));
}
void WebSocketRoomClient::RequestSetVisible(bool visible) { Send(RoomProtocol::SetVisible(visible)); }
void WebSocketRoomClient::RequestAddView(const RoomView& view) { Send(RoomProtocol::AddView(view)); }
void WebSocketRoomClient::RequestRemoveViews(const std::vector<int>& viewIDs) {
  Send(RoomProtocol::RemoveViews(viewIDs));
}
void WebSocketRoomClient::RequestRelay(const RemoteCall& call, RpcTarget target) {
  Send(RoomProtocol::Relay(call, target));
}

}  // namespace korvath
