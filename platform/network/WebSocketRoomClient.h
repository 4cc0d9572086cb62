#pragma once

#include <cstdint>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/network/RoomClient.h"
#include "platform/network/ServerAddress.h"

namespace korvath {

// The room service client of korvath-server over a WebSocket. The network runs on a thread of
// its own; what the server sends is handed to the main thread and runs at the next pump, in the
// server's order. Connecting fails after CONNECT_SECONDS; an open connection that stays silent
// for IDLE_SECONDS (the server is pinged meanwhile) is lost. After a failure or a loss the
// client is disconnected and may connect again. Offline mode works as in OfflineRoomService.
class WebSocketRoomClient : public RoomClient, private RoomRequests {
 public:
  static constexpr int CONNECT_SECONDS = 10;
  static constexpr int IDLE_SECONDS = 10;

  WebSocketRoomClient(Runtime& runtime, ServerAddress address);
  ~WebSocketRoomClient() override;

  void Pump() override;
  // True once a message is waiting for the next pump (a headless loop may wait for one).
  bool WaitForMessage(int milliseconds);
  // The backend's ticket of the match this client plays, presented on every connection before
  // any room is entered ("" for none).
  void SetMatchTicket(std::string ticketID) { matchTicket_ = std::move(ticketID); }

  // Thread-safe: runs on the network thread.
  void Arrive(std::function<void()> message) override;
  void OnRelayStats(const LobbyStats& stats) override { stats_ = stats; }

 protected:
  RoomRequests& requests() override { return *this; }
  const RoomRequests& requests() const override { return *this; }

 private:
  class Connection;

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
  void RequestStats() override;
  LobbyStats Stats() const override { return stats_; }
  void Send(std::string frame);

  ServerAddress address_;
  std::string matchTicket_;
  LobbyStats stats_;
  std::unique_ptr<Connection> connection_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::function<void()>> incoming_;  // from the network thread, for the next pump
};

}  // namespace korvath
