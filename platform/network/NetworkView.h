#pragma once

#include <string>

#include "platform/network/RemoteCall.h"
#include "platform/runtime/Component.h"

namespace korvath {

class IRoomService;

// The networked identity of a scene object made by the room service: a view id that is the same
// on every device of the room, the device (actor) that owns it, and remote calls by method name.
class NetworkView : public Component {
 public:
  int viewID() const { return viewID_; }
  int ownerActorNumber() const { return ownerActor_; }
  bool isMine() const { return isMine_; }
  IRoomService* service() const { return service_; }  // none once the service is gone

  // Sends method with args to this object's copies on the target devices. Dropped with a debug
  // line when the object no longer belongs to a live room service.
  void RPC(const std::string& method, RpcTarget target, RoomValues args = {});

  // Hands a call that reached this device to the receiver on this object that knows the method,
  // inside the runtime's error boundary.
  void Deliver(const RemoteCall& call);

 private:
  friend class OfflineRoomService;
  int viewID_ = 0;
  int ownerActor_ = 0;
  bool isMine_ = false;
  IRoomService* service_ = nullptr;
};

}  // namespace korvath
