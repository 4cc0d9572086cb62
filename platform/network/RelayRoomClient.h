#pragma once

#include "platform/network/RoomClient.h"

namespace korvath {

class RoomRelay;

// The scripted test service: a room client whose server is an in-process RoomRelay. Several
// clients (each on its own runtime, or a test playing the other device) share one relay. The
// relay must outlive its clients.
class RelayRoomClient : public RoomClient, private RoomRequests {
 public:
  RelayRoomClient(Runtime& runtime, RoomRelay& relay) : RoomClient(runtime), relay_(relay) {}
  ~RelayRoomClient() override;

 protected:
  RoomRequests& requests() override { return *this; }
  const RoomRequests& requests() const override { return *this; }

 private:
  void RequestConnect(const std::string& gameVersion) override;
  void RequestDisconnect() override;
  void RequestJoinRandom(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& filter) override;
  void RequestJoinRandomOrCreate(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& filter,
                                 const RoomOptions& options) override;
  void RequestCreate(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) override;
  void RequestJoinOrCreate(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) override;
  void RequestJoin(const std::string& name) override;
  void RequestLeave() override;
  void RequestSetProperties(const RoomProperties& properties) override;
  void RequestSetVisible(bool visible) override;
  void RequestAddView(const RoomView& view) override;
  void RequestRemoveViews(const std::vector<int>& viewIDs) override;
  void RequestRelay(const RemoteCall& call, RpcTarget target) override;
  void RequestStats() override {}  // Stats() reads the relay itself
  LobbyStats Stats() const override;

  RoomRelay& relay_;
};

}  // namespace korvath
