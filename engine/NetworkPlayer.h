#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/MatchContext.h"
#include "engine/RemoteCallData.h"
#include "platform/network/RemoteCallReceiver.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class NetworkView;
class Player;
struct ReadyMessage;

// The network presence of one seat of the match: a networked object of the room service whose
// view id is the same on every device. Every input of the match travels through it: sent, relayed
// by the room server in one order to every device (looped back at once offline), recorded in the
// engine's replay log and applied.
class NetworkPlayer : public Component, public RemoteCallReceiver {
 public:
  // Shared by the match's network players on this device.
  static constexpr InContext<&MatchContext::network, &MatchContext::NetworkShared::userIDOfNetPlayer0> userIDOfNetPlayer0{};
  static constexpr InContext<&MatchContext::network, &MatchContext::NetworkShared::remotePlayerName> remotePlayerName{};
  static constexpr InContext<&MatchContext::network, &MatchContext::NetworkShared::remotePlayerRivalID> remotePlayerRivalID{};
  static constexpr InContext<&MatchContext::network, &MatchContext::NetworkShared::remotePlayerUserID> remotePlayerUserID{};
  static constexpr InContext<&MatchContext::network, &MatchContext::NetworkShared::remotePlayerUnlockedCards> remotePlayerUnlockedCards{};
  static constexpr InContext<&MatchContext::network, &MatchContext::NetworkShared::remotePlayerPinnedRivalCards> remotePlayerPinnedRivalCards{};
  static constexpr InContext<&MatchContext::network, &MatchContext::NetworkShared::remotePlayerUserExperienceLevel> remotePlayerUserExperienceLevel{};  // NEW_USER 0 … LATE_USER 3
  static constexpr InContext<&MatchContext::network, &MatchContext::NetworkShared::remoteGameIDPrefix> remoteGameIDPrefix{};
  static constexpr InContext<&MatchContext::network, &MatchContext::NetworkShared::localGameIDPrefix> localGameIDPrefix{};
  static constexpr InContext<&MatchContext::network, &MatchContext::NetworkShared::twoPlayersOnOtherClient> twoPlayersOnOtherClient{};
  static constexpr InContext<&MatchContext::network, &MatchContext::NetworkShared::networkPlayers> networkPlayers{};  // in the order they started

  std::optional<RemoteCallData> _pendingSendData;  // one own input held back while input was blocked
  std::optional<RemoteCallData> _currentSendData;  // the own input in flight
  bool applicationQuitting = false;
  bool _waitingForSelfHeartbeat = false;

  NetworkPlayer();

  void Start() override;
  void OnApplicationQuit() override { applicationQuitting = true; }
  void OnDestroy() override;

  // Inputs.
  static RemoteCallData CreateRemoteCallData(RemoteCallType t, Direction d, int iv) { return {t, d, iv}; }
  void SendData(RemoteCallData data, bool force);
  void DoSendData(RemoteCallData data, int replayID, int countOnSender, bool onlyOthers);
  void RpcClientReceiveData(short t, short d, int iv, int replayID, int countOnSender);
  void ReceiveData(RemoteCallData data, int replayID, int countOnServer);
  void HandleData(RemoteCallData data);
  void CheckAndSendPendingData();
  void ClearPendingData() { _pendingSendData.reset(); }

  // Emotes: "RpcReceiveEmote" on this device's own network player, to every device.
  void EmitEmote(const std::string& emote);

  // Catching up with the master's log.
  void TryCatchUpWithServer();
  void RpcServerReceiveAndCheckClientLogCount(int clientLogCount);
  void RpcClientReceiveNoticeOfBeingInSync();
  void RpcServerReceiveInfoAboutRemoteClient(bool remoteDeviceRunningGame);

  // The heartbeat: one pass, then again after 5 seconds until a heartbeat fails to come back.
  void SendSelfHearbeat();
  void RpcClientReceiveSelfHeartbeat();

  // Match set-up.
  void RpcClientReceiveAllPlayersReady(const std::string& userIDOfNetPlayer0, const std::string& remotePlayerName,
                                       const std::vector<std::string>& remotePlayerUnlockedCards,
                                       const std::string& remotePlayerRivalID,
                                       const std::vector<std::string>& remotePlayerPinnedRivalCards,
                                       int remotePlayerUserExperienceLevel, const std::string& remotePlayerUserID,
                                       const std::string& gameIDPrefix);
  void CheckIfAllPlayersReady();
  void HookUpToPlayer();
  // One device against the computer: a collection and pinned cards for the other side's rival.
  static void MakeUpComputerLoadout(const Player& local, Player& computer);
  // Replays: the callback that starts a loaded record.
  void HandleLogLoaded(const std::string& key);

  Player* GetPlayer() const;  // the player tied to this network player, or none before set-up

  bool isServer() const;
  bool isLocalPlayer() const;
  bool isLocalPlayerOrLocalFriend() const;
  bool isPlayingOffline() const;
  int roomPlayerID() const;

 private:
  NetworkView* view() const;
  static NetworkPlayer* LocalNetworkPlayer();  // this device's own, or none
  bool IsFromOwner(const RemoteCall& call) const;
  bool IsFromMaster(const RemoteCall& call) const;
  bool Refuse(const RemoteCall& call, const std::string& why) const;  // logs; false
  bool AcceptsInput(const RemoteCall& call, short t, short d, int iv, int replayID) const;
  // Entries that waited for the ones before them, once those are held; then the next request.
  static void DeliverEntriesInPlace();
  static void LocalCatchUp();  // this device's catch-up request from its held count
  ReadyMessage LocalReadyMessage() const;
  // Each player's cards, pinned rival cards, rival and name, and the turn time, by kind of match.
  static void SetUpPlayers(Player& local, Player& other, bool offline);
  void SendReadyCall();
};

}  // namespace korvath
