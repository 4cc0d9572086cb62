/*
 * Runs the handler registered for a call's method, ignores unknown methods, and logs a warning
 * when the handler reports that the parameters do not match.
 */
#include "platform/network/RemoteCallReceiver.h"

#include "platform/runtime/Log.h"

namespace korvath {

void RemoteCallReceiver::ReceiveRemoteCall(const RemoteCall& call) const {
  auto it = handlers_.find(call.method);
  if (it == handlers_.end()) return;
  if (!it->second(call))
    Log::Warning("refused remote call " + call.method + " from actor " + std::to_string(call.senderActor) +
                 ": parameters do not match");
}

}  // namespace korvath
