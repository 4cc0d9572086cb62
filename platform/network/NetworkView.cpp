/*
 * Links a networked object to its room service: outgoing calls go to the service under the view's
 * id, and an arriving call goes to a component on the same object.
 */
#include "platform/network/NetworkView.h"

#include "platform/network/IRoomService.h"
#include "platform/network/RemoteCallReceiver.h"
#include "platform/runtime/ComponentCast.h"
#include "platform/runtime/Runtime.h"

namespace korvath {

void NetworkView::RPC(const std::string& method, RpcTarget target, RoomValues args) {
  if (!service_ || !IsAlive()) {
    Log::Debug("remote call " + method + " dropped: view " + std::to_string(viewID_) + " is not in a room");
    return;
  }
  service_->SendRemoteCall(viewID_, method, target, std::move(args));
}

void NetworkView::Deliver(const RemoteCall& call) {
  for (Component* component : gameObject().GetComponents<Component>()) {
    auto* receiver = ComponentCast<RemoteCallReceiver>(component);
    if (!receiver || !receiver->HandlesRemoteCall(call.method)) continue;
    Runtime::Guard("remote call", [&] { receiver->ReceiveRemoteCall(call); });
    // Delivery ends at the first component that knows the method, even if that one refuses the
    // parameters.
    return;
  }
  Log::Debug("remote call " + call.method + " has no receiver on view " + std::to_string(viewID_));
}

}  // namespace korvath
