/*
 * Plays a one-player room on the local device and holds what networked clients build on: the
 * state, the room, the table of views and the event inbox. Operations change the state at once but
 * only queue their callbacks, which Pump runs in order at the start of a frame, so a caller sees
 * the new state before any target hears of it. Remote calls skip the inbox and reach the view
 * before SendRemoteCall returns. Spawn and DestroyView keep the table and the views' back pointers
 * in step.
 */
#include "platform/network/OfflineRoomService.h"

#include <algorithm>

#include "platform/network/NetworkView.h"
#include "platform/network/RoomServiceCallbacks.h"
#include "platform/runtime/Runtime.h"

namespace korvath {

namespace {
const char* const OFFLINE_ROOM_NAME = "offline room";
constexpr int OFFLINE_ACTOR = 1;
}  // namespace

OfflineRoomService::OfflineRoomService(Runtime& runtime) : runtime_(runtime) {
  systemID_ = runtime_.AddSystem(FramePhase::BeforeUpdate, [this] { Pump(); });
}

OfflineRoomService::~OfflineRoomService() {
  runtime_.RemoveSystem(systemID_);
  // Views and callback targets can outlive the service, so their pointers to it are cleared here;
  // NetworkView::RPC then drops its calls.
  for (auto& [id, view] : views_)
    if (view) view->service_ = nullptr;
  for (RoomServiceCallbacks* target : targets_) target->registeredWith_ = nullptr;
}

void OfflineRoomService::Connect(const std::string&) {
  if (offline_ || state_ != ClientState::Disconnected) return;
  state_ = ClientState::ConnectingToMaster;
  // Until this event runs the state stays ConnectingToMaster, so a second Connect in the meantime
  // does nothing.
  Post([this] {
    state_ = ClientState::Disconnected;
    Notify([](RoomServiceCallbacks& t) { t.OnFailedToConnect("no network"); });
  });
}

void OfflineRoomService::Disconnect() {
  if (!offline_ && state_ == ClientState::Disconnected) return;
  ClearRoom();
  offline_ = false;
  state_ = ClientState::Disconnected;
  // The queue is emptied before the final event is posted; the other way round, OnDisconnected
  // would be lost too.
  DropQueued();  // nothing more arrives over a closed connection
  Post([this] { Notify([](RoomServiceCallbacks& t) { t.OnDisconnected("disconnected by the client"); }); });
}

void OfflineRoomService::SetOfflineMode(bool offline) {
  if (offline == offline_) return;
  if (!offline) {
    Disconnect();
    return;
  }
  // This has to come before offline_ is set, because Disconnect resets both offline_ and the
  // state. If there was a connection, its OnDisconnected is queued ahead of OnConnectedToMaster.
  Disconnect();  // an online connection ends first
  offline_ = true;
  state_ = ClientState::ConnectedToMaster;
  Post([this] { Notify([](RoomServiceCallbacks& t) { t.OnConnectedToMaster(); }); });
}

void OfflineRoomService::EnterLocalRoom(const std::string& name, bool created) {
  if (inRoom()) {
    Log::Warning("room service: already in room " + room_.name);
    return;
  }
  // The device is actor 1 and also the master client, so it is the only entry in the actor list.
  room_ = RoomState{name.empty() ? OFFLINE_ROOM_NAME : name, {OFFLINE_ACTOR}, OFFLINE_ACTOR, OFFLINE_ACTOR};
  state_ = ClientState::Joined;
  Post([this, created] {
    if (created) Notify([](RoomServiceCallbacks& t) { t.OnCreatedRoom(); });
    Notify([](RoomServiceCallbacks& t) { t.OnJoinedRoom(); });
  });
}

void OfflineRoomService::JoinRandomRoom(int, const TypedLobby&, const std::string&) {
  if (offline_) EnterLocalRoom("", false);
  else Log::Warning("room service: JoinRandomRoom needs a connection to the master server");
}

void OfflineRoomService::JoinRandomOrCreateRoom(int, const TypedLobby&, const std::string&, const RoomOptions&) {
  if (offline_) EnterLocalRoom("", true);
  else Log::Warning("room service: JoinRandomOrCreateRoom needs a connection to the master server");
}

void OfflineRoomService::JoinOrCreateRoom(const std::string& name, const RoomOptions&, const TypedLobby&) {
  if (offline_) EnterLocalRoom(name, true);
  else Log::Warning("room service: JoinOrCreateRoom needs a connection to the master server");
}

void OfflineRoomService::CreateRoom(const std::string& name, const RoomOptions&, const TypedLobby&) {
  if (offline_) EnterLocalRoom(name, true);
  else Log::Warning("room service: CreateRoom needs a connection to the master server");
}

void OfflineRoomService::JoinRoom(const std::string& name) {
  if (offline_) EnterLocalRoom(name, false);
  else Log::Warning("room service: JoinRoom needs a connection to the master server");
}

void OfflineRoomService::LeaveRoom() {
  if (!inRoom()) {
    Log::Warning("room service: LeaveRoom outside a room");
    return;
  }
  ClearRoom();
  state_ = ClientState::ConnectedToMaster;
  Post([this] { Notify([](RoomServiceCallbacks& t) { t.OnLeftRoom(); }); });
}

SceneObject* OfflineRoomService::Instantiate(const std::string& resourceName, Vec2 position, float rotation) {
  if (!inRoom()) {
    Log::Warning("room service: cannot make networked object " + resourceName + " outside a room");
    return nullptr;
  }
  // No null check is needed, since Spawn throws when the object has no NetworkView.
  NetworkView* view = Spawn(resourceName, NextViewID(), room_.localActor, position, rotation);
  return &view->gameObject();
}

void OfflineRoomService::DestroyPlayerObjects() {
  // The ids come as a separate list because DestroyView erases from views_ during the loop.
  for (int id : ViewsOwnedBy(room_.localActor)) DestroyView(id);
}

void OfflineRoomService::SendRemoteCall(int viewID, const std::string& method, RpcTarget target, RoomValues args) {
  if (!inRoom()) {
    Log::Debug("remote call " + method + " dropped outside a room");
    return;
  }
  if (target == RpcTarget::Others) return;  // there is no other device
  // Both remaining targets, AllViaServer and MasterClient, mean this device, which is alone and
  // its own master.
  DeliverCall(RemoteCall{viewID, method, room_.localActor, std::move(args)});
}

void OfflineRoomService::AddCallbackTarget(RoomServiceCallbacks* target) {
  if (!target || target->registeredWith_ == this) return;
  // A target belongs to one service at a time: adding it here takes it off the other service's
  // list, and the check above prevents duplicates.
  if (target->registeredWith_) target->registeredWith_->RemoveCallbackTarget(target);
  target->registeredWith_ = this;
  targets_.push_back(target);
}

void OfflineRoomService::RemoveCallbackTarget(RoomServiceCallbacks* target) {
  if (!target || target->registeredWith_ != this) return;
  target->registeredWith_ = nullptr;
  std::erase(targets_, target);
}

void OfflineRoomService::Pump() {
  if (pumping_) return;  // an event handler that pumps again changes nothing
  pumping_ = true;
  while (!inbox_.empty()) {
    // The event is moved out and popped before it runs, so a handler that calls Disconnect can
    // clear the inbox without destroying the function being executed. Events posted by a handler
    // still run in this same loop.
    std::function<void()> event = std::move(inbox_.front());
    inbox_.pop_front();
    Runtime::Guard("room service event", event);
  }
  pumping_ = false;
}

void OfflineRoomService::Post(std::function<void()> event) { inbox_.push_back(std::move(event)); }

void OfflineRoomService::Notify(const std::function<void(RoomServiceCallbacks&)>& event) {
  // Changing targets_ during a loop over it would invalidate the iterators. A target added by a
  // handler first hears the next event.
  std::vector<RoomServiceCallbacks*> targets = targets_;  // a handler may add or remove targets
  for (RoomServiceCallbacks* target : targets)
    if (target->registeredWith_ == this) Runtime::Guard("room service callback", [&] { event(*target); });
}

// Actor 1 gets 1001, then 1002, while actor 2 starts at 2001. The ranges of two actors stay apart
// while the count is below 1000; it restarts in ClearRoom, not when single views are destroyed.
int OfflineRoomService::NextViewID() { return room_.localActor * 1000 + ++viewsMade_; }

NetworkView* OfflineRoomService::Spawn(const std::string& resourceName, int viewID, int ownerActor, Vec2 position,
                                       float rotation) {
  SceneObject* object = runtime_.Instantiate(resourceName, nullptr);
  auto* view = object->GetComponent<NetworkView>();
  if (!view) {
    // The object already exists at this point, so it is destroyed before the throw and does not
    // stay behind without an identity.
    runtime_.Destroy(object);
    std::string message = "networked object " + resourceName + " carries no NetworkView";
    Log::Error(message);
    throw FatalError(message);
  }
  object->SetPosition(position);
  object->rotation = rotation;
  view->viewID_ = viewID;
  view->ownerActor_ = ownerActor;
  // This relies on room_.localActor, so the room must be filled in before anything is spawned.
  view->isMine_ = ownerActor == room_.localActor;
  view->service_ = this;
  views_[viewID] = Ref<NetworkView>(view);
  return view;
}

void OfflineRoomService::DestroyView(int viewID) {
  auto it = views_.find(viewID);
  if (it == views_.end()) return;
  if (NetworkView* view = it->second.Get()) {
    // The view is detached first, so a remote call the object makes while it is being destroyed is
    // dropped. An id with no entry is ignored.
    view->service_ = nullptr;
    runtime_.Destroy(&view->gameObject());
  }
  views_.erase(it);
}

std::vector<int> OfflineRoomService::ViewsOwnedBy(int actor) const {
  std::vector<int> ids;
  for (auto& [id, view] : views_)
    if (view && view->ownerActor_ == actor) ids.push_back(id);
  return ids;
}

void OfflineRoomService::DeliverCall(const RemoteCall& call) {
  auto it = views_.find(call.viewID);
  // An entry can remain after its object is gone, hence the second test.
  if (it == views_.end() || !it->second) {
    Log::Debug("remote call " + call.method + " for missing view " + std::to_string(call.viewID));
    return;
  }
  it->second->Deliver(call);
}

// Leaves the state and the inbox alone; callers set the state themselves. The ids are copied first
// because DestroyView erases entries, and the count restarts so that the next room numbers its
// views from 1 again.
void OfflineRoomService::ClearRoom() {
  std::vector<int> ids;
  for (auto& [id, view] : views_) ids.push_back(id);
  for (int id : ids) DestroyView(id);
  room_ = RoomState{};
  viewsMade_ = 0;
}

}  // namespace korvath
