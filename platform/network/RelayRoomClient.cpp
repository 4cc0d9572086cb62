/*
 * Forwards the room client's requests to an in-process relay, passing this so that the relay knows
 * which client is asking. The requests return nothing, so an outcome cannot be read from the call
 * itself; the lobby counts are the exception and are returned directly. No state is kept here
 * beyond the reference to the relay.
 */
#include "platform/network/RelayRoomClient.h"

#include "platform/network/RoomRelay.h"

namespace korvath {

// The relay was handed a raw pointer to this client, so it is told to disconnect it before the
// object goes. This happens in any state and bypasses RoomClient::Disconnect, so no OnDisconnected
// is queued.
RelayRoomClient::~RelayRoomClient() { relay_.Disconnect(this); }

void RelayRoomClient::RequestConnect(const std::string&) { relay_.Connect(this); }
void RelayRoomClient::RequestDisconnect() { relay_.Disconnect(this); }
void RelayRoomClient::RequestJoinRandom(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& filter) {
  relay_.JoinRandom(this, expectedMaxPlayers, lobby, filter);
}
void RelayRoomClient::RequestJoinRandomOrCreate(int expectedMaxPlayers, const TypedLobby& lobby,
                                                const std::string& filter, const RoomOptions& options) {
  relay_.JoinRandomOrCreate(this, expectedMaxPlayers, lobby, filter, options);
}
void RelayRoomClient::RequestCreate(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) {
  relay_.Create(this, name, options, lobby);
}
void RelayRoomClient::RequestJoinOrCreate(const std::string& name, const RoomOptions& options,
                                          const TypedLobby& lobby) {
  relay_.JoinOrCreate(this, name, options, lobby);
}
void RelayRoomClient::RequestJoin(const std::string& name) { relay_.Join(this, name); }
void RelayRoomClient::RequestLeave() { relay_.Leave(this); }
void RelayRoomClient::RequestSetProperties(const RoomProperties& properties) { relay_.SetProperties(this, properties); }
void RelayRoomClient::RequestSetVisible(bool visible) { relay_.SetVisible(this, visible); }
void RelayRoomClient::RequestAddView(const RoomView& view) { relay_.AddView(this, view); }
void RelayRoomClient::RequestRemoveViews(const std::vector<int>& viewIDs) { relay_.RemoveViews(this, viewIDs); }
void RelayRoomClient::RequestRelay(const RemoteCall& call, RpcTarget target) { relay_.Relay(this, call, target); }
LobbyStats RelayRoomClient::Stats() const { return relay_.Stats(); }

}  // namespace korvath
