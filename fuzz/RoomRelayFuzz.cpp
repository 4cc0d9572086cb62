// Feeds request frames from four peers to the room relay through the room protocol, as
// korvath-server does. Each peer's queue is tiny, so peers overflow all the time: their closes must
// wait until the relay's loops are done, as the server posts them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/network/OutgoingFrames.h"
#include "platform/network/RoomProtocol.h"
#include "platform/network/RoomRelay.h"

using namespace korvath;

namespace {

struct Peer;
std::vector<Peer*> posted;  // closes waiting for the current request to finish

struct Peer {
  OutgoingFrames queue{6, 1024};
  bool open = true;
  bool closing = false;
  RoomProtocol::EventWriter writer{[this](std::string frame) { Queue(std::move(frame)); }};

  void Queue(std::string frame) {
    if (!open || closing) return;
    if (!queue.Push(std::move(frame))) {
      closing = true;
      posted.push_back(this);
    }
  }
};

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

// Input: lines; a line's first byte picks the peer (low 2 bits) and how many of its frames are
// written out first (next 2 bits); the rest of the line is the frame.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RoomRelay relay;
  Peer peers[4];
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (line.empty()) continue;
    Peer& peer = peers[static_cast<unsigned char>(line[0]) & 3];
    if (!peer.open) {  // a closed peer comes back as a new connection
      peer.open = true;
      peer.closing = false;
      while (!peer.queue.Empty()) peer.queue.Pop();
    }
    for (int written = (static_cast<unsigned char>(line[0]) >> 2) & 3; written > 0 && !peer.queue.Empty(); --written)
      peer.queue.Pop();
    std::string error;
    RoomProtocol::HandleRequest(line.substr(1), relay, &peer.writer, error);
    while (!posted.empty()) {
      Peer* gone = posted.back();
      posted.pop_back();
      gone->open = false;
      relay.Disconnect(&gone->writer);
    }
    Require(relay.countOfPlayersInRooms() <= relay.countOfPlayers());
  }
  for (Peer& peer : peers) relay.Disconnect(&peer.writer);
  posted.clear();
  Require(relay.countOfRooms() == 0);
  return 0;
}
