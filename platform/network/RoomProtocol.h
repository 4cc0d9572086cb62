#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/network/RoomPeer.h"

namespace korvath {

class RoomRelay;

// The room protocol between clients and korvath-server: one JSON object per WebSocket text
// frame. A client's request carries "op"; the server's messages carry "ev". Remote call
// parameters keep their types: {"h": short}, {"i": int}, {"b": bool}, {"s": text}, {"l": [texts]}.
// The server stamps every call and object with the sender's actor; a request that names another
// actor is refused.
namespace RoomProtocol {

constexpr size_t MAX_FRAME_BYTES = 64 * 1024;  // a larger frame ends the connection
constexpr size_t MAX_NAME_CHARS = 128;         // room names, resource names, method names, property keys
constexpr size_t MAX_PROPERTIES = 16;
constexpr size_t MAX_ARGS = 32;
constexpr size_t MAX_LIST_ITEMS = 1024;
constexpr size_t MAX_TEXT_CHARS = 8192;
constexpr size_t MAX_TICKET_CHARS = 64;

// Requests, as a client writes them.
std::string Connect(const std::string& gameVersion);
std::string JoinRandom(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& filter);
std::string JoinRandomOrCreate(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& filter,
                               const RoomOptions& options);
std::string Create(const std::string& name, const RoomOptions& options, const TypedLobby& lobby);
std::string JoinOrCreate(const std::string& name, const RoomOptions& options, const TypedLobby& lobby);
std::string Join(const std::string& name);
std::string Leave();
std::string Stats();
std::string SetProperties(const RoomProperties& properties);
std::string SetVisible(bool visible);
std::string AddView(const RoomView& view);
std::string RemoveViews(const std::vector<int>& viewIDs);
std::string Relay(const RemoteCall& call, RpcTarget target);
// The match ticket the backend dealt this client, presented before it enters a room: a server
// that checks it books the match from what its room relays.
std::string PresentTicket(const std::string& ticketID);

// Reads one request of peer and hands it to the relay. False, with why, for a malformed frame, a
// value out of bounds, or a request that speaks for another actor; nothing is changed then. A
// presented ticket goes to ticketID, not to the relay; without ticketID it is refused.
bool HandleRequest(std::string_view frame, RoomRelay& relay, RoomPeer* peer, std::string& error,
                   std::string* ticketID = nullptr);

// The server's side of a connection: every message for the peer becomes a frame for the sink.
class EventWriter : public RoomPeer {
 public:
  explicit EventWriter(std::function<void(std::string)> sink) : sink_(std::move(sink)) {}
  void Arrive(std::function<void()> message) override { message(); }
  void OnRelayConnected() override;
  void OnRelayStats(const LobbyStats& stats) override;
  void OnRelayJoined(const RoomSnapshot& room, bool created) override;
  void OnRelayRequestFailed(RoomRequest request, const std::string& message) override;
  void OnRelayLeft() override;
  void OnRelayPlayerEntered(int actor) override;
  void OnRelayPlayerLeft(int actor, int masterActor) override;
  void OnRelaySpawn(const RoomView& view) override;
  void OnRelayDestroy(int viewID) override;
  void OnRelayCall(const RemoteCall& call) override;
  void OnRelayDropped(const std::string& cause) override;
  // A refused request: the connection goes on.
  void Error(const std::string& message);

 private:
  std::function<void(std::string)> sink_;
};

// Reads one server message and hands it to the peer through Arrive. False, with why, when the
// frame is malformed; "error" replies go to onError.
bool HandleEvent(const std::string& frame, RoomPeer& peer, const std::function<void(std::string)>& onError,
                 std::string& error);

}  // namespace RoomProtocol

}  // namespace korvath
