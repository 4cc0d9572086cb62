/*
 * Removes a dying target from its service, if registeredWith_ still names one.
 */
#include "platform/network/RoomServiceCallbacks.h"

#include "platform/network/IRoomService.h"

namespace korvath {

RoomServiceCallbacks::~RoomServiceCallbacks() {
  if (registeredWith_) registeredWith_->RemoveCallbackTarget(this);
}

}  // namespace korvath
