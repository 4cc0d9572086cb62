#include "engine/ReplayLog.h"

#include <algorithm>
#include <string>

#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/IInputPlayer.h"
#include "engine/NetworkPlayer.h"
#include "platform/runtime/Log.h"
#include "services/LogError.h"

namespace korvath {

void ReplayLog::RecordData(RemoteCallData data, int playerNetID, int replayID, bool pending) {
  (pending ? pendingLog : log).push_back(LogEntry{replayID, playerNetID, data});
}

bool ReplayLog::CatchUp() {
  if (pendingLog.empty()) return false;
  LogEntry entry = pendingLog.front();
  pendingLog.erase(pendingLog.begin());
  Player* player = GameEngine::instance ? GameEngine::instance->GetPlayerByPlayerNetID(entry.pnid) : nullptr;
  auto* side = dynamic_cast<IInputPlayer*>(player);
  if (!side) return true;
  if (NetworkPlayer* networkPlayer = side->GetNetworkPlayer())
    networkPlayer->ReceiveData(entry.d, entry.id, Count());
  else if (entry.d.t == RemoteCallType::TYPE_LEFT_GAME)
    side->HandleLeaveGame();  // the player is gone, but its leaving still ends the match
  return true;
}

void ReplayLog::ReplayFromServerToClient(int index) {
  if (index < 0 || index >= Count()) {
    LogError::Log("refused to replay entry " + std::to_string(index) + " of " + std::to_string(Count()), false);
    return;
  }
  const LogEntry& entry = log[index];
  Log::Debug("replaying " + std::to_string(entry.pnid) + " " + RemoteCallTypeName(entry.d.t));
  Player* player = GameEngine::instance ? GameEngine::instance->GetPlayerByPlayerNetID(entry.pnid) : nullptr;
  auto* side = dynamic_cast<IInputPlayer*>(player);
  NetworkPlayer* networkPlayer = side ? side->GetNetworkPlayer() : nullptr;
  if (!networkPlayer) {
    Log::Debug("Can't replay, networkPlayer is null");
    return;
  }
  networkPlayer->DoSendData(entry.d, entry.id, Count(), true);
}

bool ReplayLog::Holds(RemoteCallType type) const {
  auto is = [type](const LogEntry& e) { return e.d.t == type; };
  return std::any_of(log.begin(), log.end(), is) || std::any_of(pendingLog.begin(), pendingLog.end(), is);
}

}  // namespace korvath
