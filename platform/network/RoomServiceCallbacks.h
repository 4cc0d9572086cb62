#pragma once

#include <string>

namespace korvath {

class IRoomService;

// Receives the events of a room service, on the main thread, in the order they happened.
// Registered with IRoomService::AddCallbackTarget; it unregisters itself when destroyed.
class RoomServiceCallbacks {
 public:
  RoomServiceCallbacks() = default;
  RoomServiceCallbacks(const RoomServiceCallbacks&) = delete;
  RoomServiceCallbacks& operator=(const RoomServiceCallbacks&) = delete;
  virtual ~RoomServiceCallbacks();

  virtual void OnConnectedToMaster() {}
  virtual void OnJoinRandomFailed(const std::string& /*message*/) {}
  virtual void OnCreateRoomFailed(const std::string& /*message*/) {}
  virtual void OnJoinRoomFailed(const std::string& /*message*/) {}
  virtual void OnCreatedRoom() {}
  virtual void OnJoinedRoom() {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(int /*actorNumber*/) {}
  virtual void OnPlayerLeftRoom(int /*actorNumber*/) {}
  virtual void OnMasterClientSwitched(int /*masterActorNumber*/) {}
  virtual void OnDisconnected(const std::string& /*cause*/) {}
  virtual void OnConnectionFail(const std::string& /*cause*/) {}  // an established connection was lost
  virtual void OnFailedToConnect(const std::string& /*cause*/) {}  // connecting did not succeed

 private:
  friend class OfflineRoomService;
  IRoomService* registeredWith_ = nullptr;
};

}  // namespace korvath
