#include "engine/NetworkPlayer.h"

#include <algorithm>
#include <cstdint>

#include "cards/GameData.h"
#include "cards/Player.h"
#include "cards/Rival.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "engine/GameRandom.h"
#include "engine/IInputPlayer.h"
#include "engine/LogError.h"
#include "engine/MatchCampaign.h"
#include "engine/MatchComputers.h"
#include "engine/MatchEmotes.h"
#include "engine/MatchMetagame.h"
#include "engine/MatchShell.h"
#include "engine/MatchProfile.h"
#include "engine/MatchTutorial.h"
#include "engine/ReadyMessage.h"
#include "engine/ReplayLog.h"
#include "platform/network/IRoomService.h"
#include "platform/network/NetworkView.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneObject.h"

namespace korvath {

namespace {

constexpr float HEARTBEAT_SECONDS = 5.0f;

GameEngine& Engine() {
  if (!GameEngine::instance) LogError::Log("the input road needs the match engine", true);
  return *GameEngine::instance;
}

IInputPlayer* Side(Player* player) { return dynamic_cast<IInputPlayer*>(player); }

std::string LocalUserID() { return MatchProfile::instance ? MatchProfile::instance->userID() : ""; }

std::string Bool(bool value) { return value ? "True" : "False"; }

std::string NameOf(Player* player) {
  IInputPlayer* side = Side(player);
  return side ? side->GetPlayerName() : "";
}

}  // namespace

NetworkPlayer::NetworkPlayer() {
  // Every handler first checks who sent the call: the device that owns this network player, or
  // for answers and resent log entries the room's master.
  OnRemoteCall<int16_t, int16_t, int32_t, int32_t, int32_t>(
      "RpcClientReceiveData",
      [this](const RemoteCall& call, int16_t t, int16_t d, int32_t iv, int32_t replayID, int32_t countOnSender) {
        if (AcceptsInput(call, t, d, iv, replayID)) RpcClientReceiveData(t, d, iv, replayID, countOnSender);
      });
  OnRemoteCall<int32_t>("RpcServerReceiveAndCheckClientLogCount", [this](const RemoteCall& call, int32_t count) {
    if (!IsFromOwner(call)) Refuse(call, "not from the device of this network player");
    else if (count < 0) Refuse(call, "log count " + std::to_string(count));
    else RpcServerReceiveAndCheckClientLogCount(count);
  });
  OnRemoteCall<>("RpcClientReceiveNoticeOfBeingInSync", [this](const RemoteCall& call) {
    if (IsFromMaster(call)) RpcClientReceiveNoticeOfBeingInSync();
    else Refuse(call, "not from the master");
  });
  OnRemoteCall<bool>("RpcServerReceiveInfoAboutRemoteClient", [this](const RemoteCall& call, bool running) {
    if (IsFromOwner(call)) RpcServerReceiveInfoAboutRemoteClient(running);
    else Refuse(call, "not from the device of this network player");
  });
  OnRemoteCall<std::string>("RpcReceiveEmote", [this](const RemoteCall& call, std::string emote) {
    if (!IsFromOwner(call)) return (void)Refuse(call, "not from the device of this network player");
    MatchEmotes* emotes = MatchEmotes::instance;
    if (emotes && !emotes->ReceiveEmote(emote, GetPlayer())) Refuse(call, "not an emote");
  });
  OnRemoteCall<>("RpcClientReceiveSelfHeartbeat", [this](const RemoteCall& call) {
    if (IsFromOwner(call)) RpcClientReceiveSelfHeartbeat();
    else Refuse(call, "not from the device of this network player");
  });
  OnRemoteCall<std::string, std::string, std::vector<std::string>, std::string, std::vector<std::string>, int32_t,
               std::string, std::string>(
      "RpcClientReceiveAllPlayersReady",
      [this](const RemoteCall& call, std::string netPlayer0, std::string name, std::vector<std::string> unlocked,
             std::string rival, std::vector<std::string> pinned, int32_t level, std::string userID,
             std::string prefix) {
        if (!IsFromOwner(call)) {
          Refuse(call, "not from the device of this network player");
          return;
        }
        ReadyMessage message{std::move(netPlayer0), std::move(name), std::move(unlocked), std::move(rival),
                             std::move(pinned), level, std::move(userID), std::move(prefix)};
        std::string problem = message.CheckAndClean(LocalUserID());
        if (!problem.empty()) {
          Refuse(call, problem);
          return;
        }
        RpcClientReceiveAllPlayersReady(message.userIDOfNetPlayer0, message.displayName, message.unlockedCards,
                                        message.rivalID, message.pinnedCards, message.experienceLevel,
                                        message.userID, message.gameIDPrefix);
      });
}

// ---- Properties ----

NetworkView* NetworkPlayer::view() const { return GetComponent<NetworkView>(); }

int NetworkPlayer::roomPlayerID() const {
  NetworkView* v = view();
  return v ? v->viewID() : 0;
}

bool NetworkPlayer::isPlayingOffline() const {
  return GameEngine::isOfflineGame;
}

bool NetworkPlayer::isServer() const {
  if (isPlayingOffline()) return true;
  NetworkView* v = view();
  return v && v->service() && v->service()->isMasterClient();
}

bool NetworkPlayer::isLocalPlayer() const {
  if (isPlayingOffline()) return !networkPlayers.get().empty() && networkPlayers.get().front().Get() == this;
  NetworkView* v = view();
  return v && v->isMine();
}

bool NetworkPlayer::isLocalPlayerOrLocalFriend() const {
  if (GameEngine::isLocalFriendGame) return true;
  return isLocalPlayer();
}

NetworkPlayer* NetworkPlayer::LocalNetworkPlayer() {
  for (const Ref<NetworkPlayer>& networkPlayer : networkPlayers.get())
    if (networkPlayer && networkPlayer->isLocalPlayer()) return networkPlayer.Get();
  return nullptr;
}

Player* NetworkPlayer::GetPlayer() const {
  if (!GameEngine::instance) return nullptr;
  for (Player* player : GameEngine::instance->orderedPlayers()) {
    IInputPlayer* side = Side(player);
    if (side && side->GetNetworkPlayer() == this) return player;
  }
  return nullptr;
}

// ---- Who may send what ----

bool NetworkPlayer::IsFromOwner(const RemoteCall& call) const {
  NetworkView* v = view();
  return v && call.senderActor == v->ownerActorNumber();
}

bool NetworkPlayer::IsFromMaster(const RemoteCall& call) const {
  NetworkView* v = view();
  return v && v->service() && call.senderActor == v->service()->masterClientActorNumber();
}

bool NetworkPlayer::Refuse(const RemoteCall& call, const std::string& why) const {
  LogError::Log("refused " + call.method + " from actor " + std::to_string(call.senderActor) + " on " +
                    std::to_string(roomPlayerID()) + ": " + why,
                false);
  return false;
}

bool NetworkPlayer::AcceptsInput(const RemoteCall& call, short t, short d, int iv, int replayID) const {
  if (!IsRemoteCallType(t)) return Refuse(call, "input type " + std::to_string(t));
  if (!IsDirection(d)) return Refuse(call, "direction " + std::to_string(d));
  if (replayID < -1) return Refuse(call, "replay id " + std::to_string(replayID));
  // A new input comes from the seat's own device; only the master resends log entries.
  if (replayID == -1 && !IsFromOwner(call)) return Refuse(call, "input not from the device of this network player");
  if (replayID != -1 && !IsFromMaster(call)) return Refuse(call, "resent entry not from the master");
  // Inputs that arrive while the engine is busy wait in its queue; a device that floods it is refused.
  GameEngine& engine = Engine();
  if (engine.inputShouldBeQueued() && engine.replayLog.pendingLog.size() >= ReplayLog::MAX_QUEUED_INPUTS)
    return Refuse(call, "too many inputs waiting");
  auto type = static_cast<RemoteCallType>(t);
  if (type == RemoteCallType::TYPE_SEED || type == RemoteCallType::TYPE_START_GAME) {
    if (!IsFromMaster(call)) return Refuse(call, "match start not from the master");
    if (engine.replayLog.Holds(RemoteCallType::TYPE_START_GAME)) return Refuse(call, "the match has started");
    if (type == RemoteCallType::TYPE_SEED && (iv < 1 || iv == INT32_MAX))
      return Refuse(call, "seed " + std::to_string(iv));
  }
  return true;
}

// ---- Sending ----

void NetworkPlayer::SendData(RemoteCallData data, bool force) {
  if (!isPlayingOffline() && !isLocalPlayerOrLocalFriend()) {
    LogError::Log("cannot SendData for remote player", false);
    return;
  }
  // A leave always gets through, also while an own input is in flight.
  if (_currentSendData && data.t != RemoteCallType::TYPE_LEFT_GAME) {
    Log::Debug("already have a sent data, ignoring extra");
    return;
  }
  Log::Debug("SendData() " + std::to_string(roomPlayerID()));
  if (GameEngine::fromReplay) {
    Log::Debug("fromReplay");
    return;
  }
  // Behind a tutorial box that waits for a tap, every move not forced by the script is dropped.
  if (!force && MatchTutorial::instance && MatchTutorial::instance->HandleInput()) {
    Log::Debug("tutorialmanager handleinput");
    return;
  }
  GameEngine& engine = Engine();
  Player* player = GetPlayer();
  if (engine.inputBlocked() && player && !player->GetComponent<ComputerPlayer>() &&
      data.t != RemoteCallType::TYPE_LEFT_GAME) {
    Log::Debug("blocking input");
    if (!_pendingSendData && Side(player)->HasMovesToMake()) {
      Log::Debug("saving blocked input");
      _pendingSendData = data;
    }
    return;
  }
  if (isPlayingOffline()) {
    int count = engine.replayLog.Count();
    ReceiveData(data, count, count);
    return;
  }
  if (!isLocalPlayer()) return;
  _currentSendData = data;
  DoSendData(data, -1, engine.replayLog.Count(), false);
}

void NetworkPlayer::DoSendData(RemoteCallData data, int replayID, int countOnSender, bool onlyOthers) {
  Log::Debug("DoSendData() " + std::to_string(roomPlayerID()));
  NetworkView* v = view();
  if (!v) return;
  v->RPC("RpcClientReceiveData", onlyOthers ? RpcTarget::Others : RpcTarget::AllViaServer,
         {static_cast<int16_t>(data.t), static_cast<int16_t>(data.d), int32_t{data.iv}, int32_t{replayID},
          int32_t{countOnSender}});
}

// ---- Receiving ----

void NetworkPlayer::RpcClientReceiveData(short t, short d, int iv, int replayID, int countOnSender) {
  Log::Debug("RPCClientReceiveData() " + std::to_string(roomPlayerID()));
  RemoteCallData data = CreateRemoteCallData(static_cast<RemoteCallType>(t), static_cast<Direction>(d), iv);
  ReplayLog& replayLog = Engine().replayLog;
  // The master's log is the one that counts: no other device can be ahead of it, so a larger
  // count from the other device would only make the master wait for entries that never come.
  if (isServer()) countOnSender = std::min(countOnSender, replayLog.Count());
  // The other device takes entries in the master's numbering: a resent one by its replay id and,
  // while it catches up (and sends nothing itself), the master's new inputs by the count they
  // were sent at. So an entry resent for two requests, or resent after it came from the server
  // too, is held once, and a new input that overtakes the resent ones waits for them.
  int id = replayID;
  bool mastersNewInput = replayLog.awaitingCatchUp && !isLocalPlayer() && data.t != RemoteCallType::TYPE_LEFT_GAME;
  if (!isServer() && id == -1 && mastersNewInput) id = countOnSender;
  Player* player = GetPlayer();
  if (!isServer() && id != -1 && player) {
    if (id < replayLog.HeldCount()) {
      Log::Debug("already holding entry " + std::to_string(id));
      if (replayLog.awaitingCatchUp) LocalCatchUp();  // the answer to an older request
      return;
    }
    if (id > replayLog.HeldCount()) {
      Log::Debug("entry " + std::to_string(id) + " waits for the entries before it");
      if (replayLog.aheadOfPlace.size() < ReplayLog::MAX_QUEUED_INPUTS)
        replayLog.aheadOfPlace[id] = ReplayLog::LogEntry{id, player->netID(), data};
      return;
    }
  }
  _currentSendData.reset();
  ReceiveData(data, id, countOnSender);
  DeliverEntriesInPlace();
}

void NetworkPlayer::DeliverEntriesInPlace() {
  ReplayLog& replayLog = Engine().replayLog;
  for (auto next = replayLog.aheadOfPlace.begin();
       next != replayLog.aheadOfPlace.end() && next->first <= replayLog.HeldCount(); next = replayLog.aheadOfPlace.begin()) {
    ReplayLog::LogEntry entry = next->second;
    replayLog.aheadOfPlace.erase(next);
    Player* player = entry.id == replayLog.HeldCount() ? Engine().GetPlayerByPlayerNetID(entry.pnid) : nullptr;
    IInputPlayer* side = Side(player);
    if (NetworkPlayer* networkPlayer = side ? side->GetNetworkPlayer() : nullptr)
      networkPlayer->ReceiveData(entry.d, entry.id, entry.id);
  }
  if (replayLog.awaitingCatchUp) LocalCatchUp();
}

void NetworkPlayer::LocalCatchUp() {
  if (NetworkPlayer* local = LocalNetworkPlayer()) local->TryCatchUpWithServer();
}

void NetworkPlayer::ReceiveData(RemoteCallData data, int replayID, int countOnServer) {
  Player* player = GetPlayer();
  if (!player) return;
  if (isLocalPlayerOrLocalFriend()) _pendingSendData.reset();
  GameEngine& engine = Engine();
  ReplayLog& replayLog = engine.replayLog;
  if (replayLog.HeldCount() < replayID)
    LogError::Log("replayID out of order got " + std::to_string(replayID) + " expected " +
                      std::to_string(replayLog.HeldCount()),
                  true);
  int countBefore = replayLog.Count();
  AnimationManager::CATCHING_UP = int64_t{countOnServer} - replayLog.Count() > 1;
  int id = replayID == -1 ? replayLog.Count() : replayID;
  Log::Debug(std::to_string(roomPlayerID()) + " receiving data " + RemoteCallTypeName(data.t) + " replayID " +
             std::to_string(id) + " of " + std::to_string(countOnServer));
  if (data.t == RemoteCallType::TYPE_LEFT_GAME) AnimationManager::FORFEITING = true;
  int netID = player->netID();
  if (engine.inputShouldBeQueued()) {
    replayLog.RecordData(data, netID, id, true);
    return;
  }
  replayLog.RecordData(data, netID, id, false);
  HandleData(data);
  if (countBefore < countOnServer || engine.catchingUpToServer) {
    IInputPlayer* local = Side(engine.GetLocalPlayer());
    if (NetworkPlayer* localNetworkPlayer = local ? local->GetNetworkPlayer() : nullptr)
      localNetworkPlayer->TryCatchUpWithServer();
  }
  engine.catchingUpToServer = replayLog.Count() < countOnServer;
}

void NetworkPlayer::HandleData(RemoteCallData data) {
  IInputPlayer* side = Side(GetPlayer());
  switch (data.t) {
    case RemoteCallType::TYPE_SWIPE:
      if (side) {
        Engine().SuspendInput();
        side->HandleSwipeInput(data.d);
      }
      break;
    case RemoteCallType::TYPE_SEED: GameRandom::SetSeed(data.iv, true); break;
    case RemoteCallType::TYPE_START_GAME: Engine().StartGame(); break;
    case RemoteCallType::TYPE_LEFT_GAME:
      if (side) side->HandleLeaveGame();
      break;
  }
}

void NetworkPlayer::CheckAndSendPendingData() {
  if (!_pendingSendData) return;
  // Taken out before it is sent: when input is blocked again by then (the other seat's held move
  // of a pass-and-play match was applied first), the send holds it once more instead of losing it.
  RemoteCallData held = *_pendingSendData;
  _pendingSendData.reset();
  IInputPlayer* side = Side(GetPlayer());
  if (side && side->HasMovesToMake()) {
    Log::Debug("sending pending data");
    SendData(held, false);
  }
}

// ---- Catching up with the master ----

void NetworkPlayer::TryCatchUpWithServer() {
  if (!isLocalPlayer()) LogError::Log("Only local player should call TryCatchUpWithServer", true);
  ReplayLog& replayLog = Engine().replayLog;
  int held = replayLog.HeldCount();
  // The master answers every request, with one entry or the notice of being in sync: a second
  // request from the same count would only bring the same entry twice.
  if (replayLog.awaitingCatchUp && replayLog.catchUpAskedAt == held) return;
  if (!isServer()) {
    replayLog.awaitingCatchUp = true;
    replayLog.catchUpAskedAt = held;
  }
  if (NetworkView* v = view()) v->RPC("RpcServerReceiveAndCheckClientLogCount", RpcTarget::MasterClient, {int32_t{held}});
}

void NetworkPlayer::RpcServerReceiveAndCheckClientLogCount(int clientLogCount) {
  Log::Debug("checking if client is in sync");
  if (!isServer()) LogError::Log("Check log count on server only", true);
  ReplayLog& replayLog = Engine().replayLog;
  if (clientLogCount < replayLog.Count()) {
    Log::Debug("client at " + std::to_string(clientLogCount) + " catching up to " + std::to_string(replayLog.Count()));
    replayLog.ReplayFromServerToClient(clientLogCount);
  } else {
    Log::Debug("Server says Client In Sync");
    if (NetworkView* v = view()) v->RPC("RpcClientReceiveNoticeOfBeingInSync", RpcTarget::AllViaServer);
  }
}

void NetworkPlayer::RpcClientReceiveNoticeOfBeingInSync() {
  if (isLocalPlayer() && !isServer()) {  // the answer to this device's own request
    ReplayLog& replayLog = Engine().replayLog;
    replayLog.awaitingCatchUp = false;
    replayLog.catchUpAskedAt = -1;
    DeliverEntriesInPlace();
  }
  // On the local network player of the device that is not the master and on the other network
  // player of the master, so a request of the device that is not the master reaches both.
  if (MatchShell* shell = MatchShell::instance; shell && isLocalPlayer() != isServer()) shell->OnPlayersReconnected();
}

void NetworkPlayer::RpcServerReceiveInfoAboutRemoteClient(bool remoteDeviceRunningGame) {
  if (!isServer()) return;
  if (MatchShell* shell = MatchShell::instance) shell->SetRemotePlayerInfo(remoteDeviceRunningGame);
  Log::Debug("received remote player info running game " + Bool(remoteDeviceRunningGame));
}

// ---- Emotes ----

void NetworkPlayer::EmitEmote(const std::string& emote) {
  if (NetworkView* v = view()) v->RPC("RpcReceiveEmote", RpcTarget::AllViaServer, {emote});
}

// ---- Heartbeat ----

void NetworkPlayer::SendSelfHearbeat() {
  NetworkView* v = view();
  if (_waitingForSelfHeartbeat) {
    _waitingForSelfHeartbeat = false;
    if (v && v->service()) v->service()->Disconnect();
    return;
  }
  _waitingForSelfHeartbeat = true;
  if (v) v->RPC("RpcClientReceiveSelfHeartbeat", RpcTarget::AllViaServer);
  Invoke(HEARTBEAT_SECONDS, [this] { SendSelfHearbeat(); });
}

void NetworkPlayer::RpcClientReceiveSelfHeartbeat() {
  if (NetworkPlayer* own = LocalNetworkPlayer()) own->_waitingForSelfHeartbeat = false;
}

// ---- Life cycle ----

void NetworkPlayer::OnDestroy() {
  std::erase_if(networkPlayers.get(), [](const Ref<NetworkPlayer>& networkPlayer) { return !networkPlayer; });
  if (applicationQuitting) return;
  Log::Debug("network player destroyed");
  twoPlayersOnOtherClient = false;
  if (GameEngine::instance)
    for (Player* player : GameEngine::instance->orderedPlayers())
      if (IInputPlayer* side = Side(player); side && !side->GetNetworkPlayer()) player->RefreshUI();
  if (MatchShell* shell = MatchShell::instance) shell->OnNetworkPlayerDestroyed(this);
}

// ---- Match set-up ----

void NetworkPlayer::Start() {
  networkPlayers.get().emplace_back(this);
  Log::Debug(std::to_string(roomPlayerID()) + " s:" + Bool(isServer()) + " l:" + Bool(isLocalPlayer()));
  if (networkPlayers.get().size() == 2) {
    Log::Debug("Local players are ready");
    NetworkView* v = view();
    std::string room = v && v->service() ? v->service()->roomName() : "";
    localGameIDPrefix = std::to_string(GameEngine::UnixTimestamp(true)) + "_" +
                        std::to_string(GameRandom::Range(0, 100000, false)) + "_" + room;
    if (!isPlayingOffline()) SendReadyCall();
  }
  CheckIfAllPlayersReady();
}

ReadyMessage NetworkPlayer::LocalReadyMessage() const {
  ReadyMessage message;
  message.userIDOfNetPlayer0 = userIDOfNetPlayer0;
  if (MatchProfile* profile = MatchProfile::instance) {
    message.displayName = profile->displayName();
    message.userID = profile->userID();
    message.experienceLevel = profile->experienceLevel();
    // The profile's cards and rival, as the set-up hands them to this device's player: the other
    // device checks them against its own tables.
    message.unlockedCards = profile->unlockedCards();
    message.rivalID = profile->rivalID();
    message.pinnedCards = profile->pinnedCardsForSelectedRival();
  }
  message.gameIDPrefix = localGameIDPrefix;
  return message;
}

void NetworkPlayer::SendReadyCall() {
  // Sent on this device's own network player, the one whose owner the receiver can check.
  NetworkPlayer* own = LocalNetworkPlayer();
  NetworkView* v = own ? own->view() : nullptr;
  if (v) v->RPC("RpcClientReceiveAllPlayersReady", RpcTarget::Others, LocalReadyMessage().ToValues());
}

void NetworkPlayer::RpcClientReceiveAllPlayersReady(
    const std::string& userIDOfNetPlayer0, const std::string& remotePlayerName,
    const std::vector<std::string>& remotePlayerUnlockedCards, const std::string& remotePlayerRivalID,
    const std::vector<std::string>& remotePlayerPinnedRivalCards, int remotePlayerUserExperienceLevel,
    const std::string& remotePlayerUserID, const std::string& gameIDPrefix) {
  if (!userIDOfNetPlayer0.empty()) NetworkPlayer::userIDOfNetPlayer0 = userIDOfNetPlayer0;
  NetworkPlayer::remotePlayerUserID = remotePlayerUserID;
  NetworkPlayer::remotePlayerName = remotePlayerName;
  NetworkPlayer::remotePlayerRivalID = remotePlayerRivalID;
  NetworkPlayer::remotePlayerUnlockedCards = remotePlayerUnlockedCards;
  NetworkPlayer::remotePlayerPinnedRivalCards = remotePlayerPinnedRivalCards;
  NetworkPlayer::remotePlayerUserExperienceLevel = remotePlayerUserExperienceLevel;
  remoteGameIDPrefix = gameIDPrefix;
  if (!isPlayingOffline() && remotePlayerUserID == LocalUserID())
    LogError::Log("Cannot play against the same user remotely", true);
  Log::Debug("Remote players are aready");
  twoPlayersOnOtherClient = true;
  // The call arrives on the sender's network player; the set-up runs on this device's own.
  NetworkPlayer* own = LocalNetworkPlayer();
  (own ? own : this)->CheckIfAllPlayersReady();
}

void NetworkPlayer::CheckIfAllPlayersReady() {
  GameEngine& engine = Engine();
  bool offline = isPlayingOffline();
  if (offline && !GameEngine::fromReplay) {
    Player* opponent = engine.GetPlayerByLocation(1);
    ComputerPlayer* computer = opponent ? opponent->GetComponent<ComputerPlayer>() : nullptr;
    remotePlayerUserID = computer ? computer->userID() : "LOCAL_FRIEND";
  }
  if (networkPlayers.get().size() != 2 || !(offline || twoPlayersOnOtherClient)) return;

  Log::Debug("ALL PLAYERS READY");
  if (userIDOfNetPlayer0.get().empty()) userIDOfNetPlayer0 = isServer() ? LocalUserID() : remotePlayerUserID;
  std::vector<Ref<NetworkPlayer>> both = networkPlayers;
  for (const Ref<NetworkPlayer>& networkPlayer : both)
    if (networkPlayer) networkPlayer->HookUpToPlayer();
  Player* top = engine.GetPlayerByLocation(0);
  Player* bottom = engine.GetPlayerByLocation(1);
  if (!top || !bottom) LogError::Log("the match set-up needs both players", true);
  if (top->netID() == 0) engine.SetOrderedPlayers({top, bottom});
  else engine.SetOrderedPlayers({bottom, top});

  SetUpPlayers(*engine.GetLocalPlayer(), *engine.GetRemotePlayer(), offline);

  for (const Ref<NetworkPlayer>& networkPlayer : both) {
    Player* player = networkPlayer ? networkPlayer->GetPlayer() : nullptr;
    if (!player) continue;
    Log::Debug(std::to_string(networkPlayer->roomPlayerID()) + " location " +
               std::to_string(engine.GetPlayerLocation(player)) + " netID " + std::to_string(player->netID()) + " " +
               NameOf(player));
  }
  if (engine.gameID.empty()) {
    engine.gameID = (isServer() ? localGameIDPrefix.get() : remoteGameIDPrefix.get()) + "_" + NameOf(engine.netPlayer0()) + "_" +
                    NameOf(engine.netPlayer1());
    Log::Debug("gameID: " + engine.gameID);
  }
  if (isLocalPlayer() && !isServer())
    if (NetworkView* v = view())
      v->RPC("RpcServerReceiveInfoAboutRemoteClient", RpcTarget::MasterClient, {engine.isDeviceRunningGame()});

  // A replay starts from its loaded record instead; the other device receives both inputs when it
  // catches up with the master's log.
  if (engine.state == StateEnum::STATE_PREGAME && GameEngine::fromReplay) {
    engine.replayLog = ReplayLog();
    engine.replayLog.DownloadFromDatastore([this](const std::string& key) { HandleLogLoaded(key); });
  } else if (engine.state == StateEnum::STATE_PREGAME && (offline || isServer())) {
    int32_t seed = GameRandom::DrawMatchSeed();
    int count = engine.replayLog.Count();
    ReceiveData(CreateRemoteCallData(RemoteCallType::TYPE_SEED, Direction::NONE, seed), count, count);
    count = engine.replayLog.Count();
    ReceiveData(CreateRemoteCallData(RemoteCallType::TYPE_START_GAME, Direction::NONE, 0), count, count);
  }
  if (!offline) {
    IInputPlayer* local = Side(engine.GetLocalPlayer());
    if (NetworkPlayer* localNetworkPlayer = local ? local->GetNetworkPlayer() : nullptr)
      localNetworkPlayer->TryCatchUpWithServer();
  }
}

void NetworkPlayer::MakeUpComputerLoadout(const Player& local, Player& computer) {
  const GameData* data = GameData::instance;
  // A campaign level gives the computer its own collection, when it lists one, and no pinned cards.
  const MatchLevel* level = GameEngine::instance->campaignLevel;
  if (level && level->aiUnlockedCards)
    computer.unlockedCards = *level->aiUnlockedCards;
  else if (MatchMetagame::AllCardsUnlocked() && data)
    computer.unlockedCards = data->allDraftableCardIDs;
  else
    computer.unlockedCards = MatchComputers::instance->GetRandomUnlockedCards();
  if (level) {
    computer.pinnedRivalCards.clear();
    return;
  }
  const Rival* rival = data ? data->GetRivalByID(computer.rivalID) : nullptr;
  int pinned = static_cast<int>(local.pinnedRivalCards.size());
  computer.pinnedRivalCards = rival ? MatchComputers::instance->GetRandomPinnedCards(*rival, pinned) : std::vector<std::string>{};
}

void NetworkPlayer::SetUpPlayers(Player& local, Player& other, bool offline) {
  if (!MatchProfile::instance) LogError::Log("the match set-up needs the profile", true);
  MatchProfile& profile = *MatchProfile::instance;
  // Without a rival table (a scene that loads none) the sides go without rivals.
  static const std::vector<Rival> kNoRivals;
  const GameData* data = GameData::instance;
  const std::vector<Rival>& rivals = data ? data->rivals : kNoRivals;
  auto rivalByID = [&rivals](const std::string& id) -> const Rival* {
    for (const Rival& rival : rivals)
      if (rival.rivalID == id) return &rival;
    return nullptr;
  };
  const std::string& secondSeatRivalID = MatchContext::Current().road.secondSeatRivalID;
  // Copies: a player's lists are its own (the profile's list is never shared with a match).
  // A campaign level's humanUnlockedCards, humanCanPinCards and humanRivalID come first; with the
  // metagame manager: allCardsUnlocked gives both sides every draftable card, on one device only
  // (online each device deals from its own collection).
  const MatchLevel* level = GameEngine::instance->campaignLevel;
  const std::vector<std::string>& collection =
      offline && data && MatchMetagame::AllCardsUnlocked() ? data->allDraftableCardIDs : profile.unlockedCards();
  local.unlockedCards = level && level->humanUnlockedCards ? *level->humanUnlockedCards : collection;
  local.rivalID = level && !level->humanRivalID.empty() ? level->humanRivalID : profile.rivalID();
  local.pinnedRivalCards =
      !level || level->humanCanPinCards ? profile.pinnedCardsForSelectedRival() : std::vector<std::string>{};
  local.SetPlayerName(profile.displayName());

  if (!offline) {
    other.unlockedCards = remotePlayerUnlockedCards;
    other.pinnedRivalCards = remotePlayerPinnedRivalCards;
    other.SetPlayerName(remotePlayerName);
    other.rivalID = remotePlayerRivalID;
    GameEngine::instance->SetTimePerTurnByUserTier(remotePlayerUserExperienceLevel);
    return;
  }
  if (GameEngine::isLocalFriendGame) {
    // The loadout's second rival; the table's second is the default one of pass and play.
    const Rival* rival = rivalByID(secondSeatRivalID);
    if (!rival && !rivals.empty()) rival = &rivals[std::min<size_t>(1, rivals.size() - 1)];
    other.unlockedCards = collection;
    if (!rival) return;
    other.pinnedRivalCards = profile.pinnedCardsForRival(rival->rivalID);
    other.rivalID = rival->rivalID;
    other.SetPlayerName(rival->rivalName);
    return;
  }
  // Against the computer: a rival drawn with the platform's generator in every case, then the one
  // the shell named for it, and the computer player's loadout (a replay brings its own lists).
  GameEngine::instance->SetTimePerTurnByUserTier(profile.experienceLevel());
  other.unlockedCards.clear();
  other.pinnedRivalCards.clear();
  if (rivals.empty()) return;
  const Rival* rival = rivalByID(data->GetRandomRivalID());
  if (const Rival* named = rivalByID(secondSeatRivalID)) rival = named;
  if (const Rival* named = level ? rivalByID(level->aiRivalID) : nullptr) rival = named;
  other.rivalID = rival->rivalID;
  if (!GameEngine::fromReplay) MakeUpComputerLoadout(local, other);
  if (!GameEngine::isPerceivedNetworkedGame())
    other.SetPlayerName(rival->rivalName);
  else if (GameEngine::isFakeMPGame)
    other.SetPlayerName(data->GetRandomUsername());
}

void NetworkPlayer::HandleLogLoaded(const std::string& key) {
  Log::Debug("loaded " + key);
  Engine().replayLog.StartReplay();
}

void NetworkPlayer::HookUpToPlayer() {
  int location = isLocalPlayer() ? 0 : 1;
  Player* player = Engine().GetPlayerByLocation(location);
  IInputPlayer* side = Side(player);
  if (!side) LogError::Log("the player at location " + std::to_string(location) + " takes no inputs", true);
  side->SetNetworkPlayer(this);
  player->RefreshUI();
}

}  // namespace korvath
