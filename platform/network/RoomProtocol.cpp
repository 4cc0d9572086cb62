/*
 * Translates between the calls of the room interfaces and JSON text frames, in both directions.
 * The request functions and EventWriter build frames, while HandleRequest and HandleEvent read
 * them on the server's and the client's side. The small readers check type and bounds and throw
 * Refused at the first bad value; the two handlers catch it and return false with its text. Both
 * handlers read the values they need before they call the relay or queue a message, so a malformed
 * frame has no effect. Each "op", "ev", field name and type tag is spelled once where it is
 * written and once where it is read, and the two must change together.
 */
#include "platform/network/RoomProtocol.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/network/PeerJson.h"
#include "platform/network/RoomRelay.h"

namespace korvath::RoomProtocol {

namespace {

using nlohmann::json;

// A frame that breaks the protocol.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// These words are read back by ReadTarget, which refuses any other. The return after the switch
// covers a value outside the enumerators.
const char* TargetName(RpcTarget target) {
  switch (target) {
    case RpcTarget::AllViaServer: return "all";
    case RpcTarget::Others: return "others";
    case RpcTarget::MasterClient: return "master";
  }
  return "all";
}

// HandleEvent reads these back when it takes a "failed" message.
const char* RequestName(RoomRequest request) {
  switch (request) {
    case RoomRequest::JoinRandom: return "joinRandom";
    case RoomRequest::Create: return "create";
    case RoomRequest::Join: return "join";
  }
  return "join";
}

// The lobby type travels as one flag: ReadLobby gives back SqlLobby for true and Default for
// false.
json LobbyJson(const TypedLobby& lobby) {
  return {{"name", lobby.name}, {"sql", lobby.type == LobbyType::SqlLobby}};
}

json OptionsJson(const RoomOptions& options) {
  return {{"maxPlayers", options.maxPlayers},
          {"visible", options.isVisible},
          {"properties", options.customRoomProperties},
          {"listed", options.customRoomPropertiesForLobby}};
}

// Writes a value as an object with a single key that names its type, so the reader restores the
// same alternative. An int16_t 5 becomes {"h":5} and an int32_t 5 becomes {"i":5}; a bare 5 would
// lose that difference. The last branch takes the list of texts.
json ValueJson(const RoomValue& value) {
  return std::visit(
      [](const auto& v) -> json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, int16_t>) return {{"h", v}};
        else if constexpr (std::is_same_v<V, int32_t>) return {{"i", v}};
        else if constexpr (std::is_same_v<V, bool>) return {{"b", v}};
        else if constexpr (std::is_same_v<V, std::string>) return {{"s", v}};
        else return {{"l", v}};
      },
      value);
}

// Indent -1 gives compact output on one line. With the replace handler, bytes that aren't valid
// UTF-8 become the replacement character; the default handler would throw from dump.
std::string Frame(json message) { return message.dump(-1, ' ', false, json::error_handler_t::replace); }

// ---- Reading, every value checked ----

const json& Field(const json& object, const char* key) {
  // The result refers into the given object, so the parsed message must outlive it.
  auto it = object.find(key);
  if (it == object.end()) throw Refused(std::string("missing ") + key);
  return *it;
}

// Reads a whole number between low and high, both included. A number written with a fraction, such
// as 1.0, is refused, since the library stores it as floating point.
int64_t Integer(const json& value, int64_t low, int64_t high, const char* what) {
  if (!value.is_number_integer()) throw Refused(std::string(what) + " is not a whole number");
  // Values above INT64_MAX are clamped before the cast. Without that, 18446744073709551615 would
  // turn into -1 and could pass a range check; clamped, it fails against an upper bound such as
  // INT32_MAX.
  int64_t n = value.is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), INT64_MAX))
                                         : value.get<int64_t>();
  if (n < low || n > high) throw Refused(std::string(what) + " out of range");
  return n;
}

int32_t Int(const json& object, const char* key) {
  return static_cast<int32_t>(Integer(Field(object, key), INT32_MIN, INT32_MAX, key));
}

bool Bool(const json& object, const char* key) {
  const json& value = Field(object, key);
  if (!value.is_boolean()) throw Refused(std::string(key) + " is not true or false");
  return value.get<bool>();
}

// The limit counts bytes of UTF-8, not letters, so a two-byte letter counts twice. The text is
// copied only after its length has passed.
std::string Text(const json& value, size_t maxChars, const char* what) {
  if (!value.is_string()) throw Refused(std::string(what) + " is not a text");
  const std::string& text = value.get_ref<const std::string&>();
  if (text.size() > maxChars) throw Refused(std::string(what) + " too long");
  return text;
}

std::string Name(const json& object, const char* key) { return Text(Field(object, key), MAX_NAME_CHARS, key); }

std::vector<std::string> Texts(const json& value, size_t maxItems, size_t maxChars, const char* what) {
  // The item count is checked before any item is copied, and each item then has its own length
  // limit.
  if (!value.is_array() || value.size() > maxItems) throw Refused(std::string(what) + " is not a short list");
  std::vector<std::string> texts;
  for (const json& item : value) texts.push_back(Text(item, maxChars, what));
  return texts;
}

TypedLobby ReadLobby(const json& object) {
  const json& lobby = Field(object, "lobby");
  if (!lobby.is_object()) throw Refused("lobby is not an object");
  return TypedLobby{Name(lobby, "name"), Bool(lobby, "sql") ? LobbyType::SqlLobby : LobbyType::Default};
}

// Accepts at most MAX_PROPERTIES entries, each a whole number that fits int32_t. An empty object
// is valid and gives no properties.
RoomProperties ReadProperties(const json& value) {
  if (!value.is_object() || value.size() > MAX_PROPERTIES) throw Refused("properties are not a short object");
  RoomProperties properties;
  for (auto& [key, v] : value.items()) {
    if (key.size() > MAX_NAME_CHARS) throw Refused("property name too long");
    properties[key] = static_cast<int32_t>(Integer(v, INT32_MIN, INT32_MAX, "property"));
  }
  return properties;
}

RoomOptions ReadOptions(const json& object) {
  const json& options = Field(object, "options");
  if (!options.is_object()) throw Refused("options are not an object");
  RoomOptions read;
  // Must lie in 0 to 255, the same range HandleRequest demands of a random join's maxPlayers.
  read.maxPlayers = static_cast<int>(Integer(Field(options, "maxPlayers"), 0, 255, "maxPlayers"));
  read.isVisible = Bool(options, "visible");
  read.customRoomProperties = ReadProperties(Field(options, "properties"));
  read.customRoomPropertiesForLobby = Texts(Field(options, "listed"), MAX_PROPERTIES, MAX_NAME_CHARS, "listed");
  return read;
}

// The inverse of ValueJson. The object must have exactly one key, the type tag, so {} and
// {"i":1,"b":true} are both refused. The value must also fit its tag: {"h":40000} fails because a
// short ends at 32767.
RoomValue ReadValue(const json& value) {
  if (!value.is_object() || value.size() != 1) throw Refused("a parameter is not a typed value");
  auto it = value.begin();
  const std::string& tag = it.key();
  if (tag == "h") return static_cast<int16_t>(Integer(*it, INT16_MIN, INT16_MAX, "short"));
  if (tag == "i") return static_cast<int32_t>(Integer(*it, INT32_MIN, INT32_MAX, "int"));
  if (tag == "b") {
    if (!it->is_boolean()) throw Refused("bool parameter");
    return it->get<bool>();
  }
  if (tag == "s") return Text(*it, MAX_TEXT_CHARS, "text parameter");
  if (tag == "l") return Texts(*it, MAX_LIST_ITEMS, MAX_NAME_CHARS, "list parameter");
  throw Refused("unknown parameter type " + tag);
}

// The order of the list is kept, as the parameters are told apart by position. One bad parameter
// refuses the whole call.
RoomValues ReadValues(const json& value) {
  if (!value.is_array() || value.size() > MAX_ARGS) throw Refused("args are not a short list");
  RoomValues values;
  for (const json& item : value) values.push_back(ReadValue(item));
  return values;
}

RpcTarget ReadTarget(const json& object) {
  std::string target = Name(object, "target");
  if (target == "all") return RpcTarget::AllViaServer;
  if (target == "others") return RpcTarget::Others;
  if (target == "master") return RpcTarget::MasterClient;
  throw Refused("unknown target " + target);
}

// Leaves ownerActor at 0, because a request carries no trusted owner. HandleEvent fills it in from
// the server's "owner" field.
RoomView ReadView(const json& object) {
  RoomView view;
  view.viewID = Int(object, "view");
  view.resourceName = Name(object, "resource");
  const json& x = Field(object, "x");
  const json& y = Field(object, "y");
  const json& rotation = Field(object, "rotation");
  // Whole numbers pass as well, so "x":3 is as good as "x":3.0.
  if (!x.is_number() || !y.is_number() || !rotation.is_number()) throw Refused("position is not a number");
  view.position = {x.get<float>(), y.get<float>()};
  view.rotation = rotation.get<float>();
  return view;
}

json Parse(std::string_view frame) {
  // Checked before parsing, so an oversized frame costs no parsing work.
  if (frame.size() > MAX_FRAME_BYTES) throw Refused("frame too large");
  json message = ParsePeerJson(frame);
  // A top-level array, number or text is refused here, which lets the handlers look up fields by
  // key.
  if (message.is_discarded() || !message.is_object()) throw Refused("not a JSON object");
  return message;
}

// A request may name its own actor, never another's.
void CheckSpeaksForItself(const json& message, const char* key, int actor) {
  // A missing key passes, since naming the actor is optional. For actor 3, "sender":3 is accepted
  // and "sender":4 is refused.
  auto it = message.find(key);
  if (it != message.end() && Integer(*it, INT32_MIN, INT32_MAX, key) != actor)
    throw Refused(std::string("a request may not speak for actor ") + it->dump());
}

}  // namespace

// From here to PresentTicket each function writes one request, whose "op" must match a branch of
// HandleRequest.
std::string Connect(const std::string& gameVersion) { return Frame({{"op", "connect"}, {"version", gameVersion}}); }

std::string JoinRandom(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& filter) {
  return Frame({{"op", "joinRandom"}, {"maxPlayers", expectedMaxPlayers}, {"lobby", LobbyJson(lobby)}, {"filter", filter}});
}

std::string JoinRandomOrCreate(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& filter,
                               const RoomOptions& options) {
  return Frame({{"op", "joinRandomOrCreate"},
                {"maxPlayers", expectedMaxPlayers},
                {"lobby", LobbyJson(lobby)},
                {"filter", filter},
                {"options", OptionsJson(options)}});
}

std::string Create(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) {
  return Frame({{"op", "create"}, {"name", name}, {"options", OptionsJson(options)}, {"lobby", LobbyJson(lobby)}});
}

std::string JoinOrCreate(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) {
  return Frame(
      {{"op", "joinOrCreate"}, {"name", name}, {"options", OptionsJson(options)}, {"lobby", LobbyJson(lobby)}});
}

std::string Join(const std::string& name) { return Frame({{"op", "join"}, {"name", name}}); }
std::string Leave() { return Frame({{"op", "leave"}}); }
std::string Stats() { return Frame({{"op", "stats"}}); }
std::string SetProperties(const RoomProperties& properties) {
  return Frame({{"op", "setProperties"}, {"properties", properties}});
}
std::string SetVisible(bool visible) { return Frame({{"op", "setVisible"}, {"visible", visible}}); }

// The view's ownerActor is not sent; the server knows the owner from the connection the request
// came by.
std::string AddView(const RoomView& view) {
  return Frame({{"op", "spawn"},
                {"view", view.viewID},
                {"resource", view.resourceName},
                {"x", view.position.x},
                {"y", view.position.y},
                {"rotation", view.rotation}});
}

std::string RemoveViews(const std::vector<int>& viewIDs) { return Frame({{"op", "destroy"}, {"views", viewIDs}}); }

std::string Relay(const RemoteCall& call, RpcTarget target) {
  // Starts as an explicit empty array. A default json value is null, and ReadValues would refuse
  // that for a call without parameters.
  json args = json::array();
  for (const RoomValue& value : call.args) args.push_back(ValueJson(value));
  // The call's senderActor is left out, as HandleRequest sets it from the relay's own record.
  return Frame({{"op", "rpc"}, {"view", call.viewID}, {"method", call.method}, {"target", TargetName(target)}, {"args", args}});
}

std::string PresentTicket(const std::string& ticketID) { return Frame({{"op", "ticket"}, {"id", ticketID}}); }

bool HandleRequest(std::string_view frame, RoomRelay& relay, RoomPeer* peer, std::string& error,
                   std::string* ticketID) {
  try {
    json message = Parse(frame);
    std::string op = Name(message, "op");
    // The actor comes from the relay's record of this peer, not from the frame, and is what the
    // next three checks compare against.
    int actor = relay.ActorOf(peer);
    // All three checks run before the op is looked at, so they bind each kind of request, even one
    // that has no use for these fields.
    CheckSpeaksForItself(message, "actor", actor);
    CheckSpeaksForItself(message, "sender", actor);
    CheckSpeaksForItself(message, "owner", actor);
    if (op == "connect") {
      // Read only for its checks: a missing, non-text or overlong version is refused, and the
      // value isn't passed on.
      Name(message, "version");
      relay.Connect(peer);
    } else if (op == "joinRandom" || op == "joinRandomOrCreate") {
      int maxPlayers = static_cast<int>(Integer(Field(message, "maxPlayers"), 0, 255, "maxPlayers"));
      // The filter has its own limit of 1024 bytes because it may be longer than a name. Its
      // grammar isn't checked here; the relay gets the plain text.
      std::string filter = Text(Field(message, "filter"), 1024, "filter");
      if (op == "joinRandom") relay.JoinRandom(peer, maxPlayers, ReadLobby(message), filter);
      else relay.JoinRandomOrCreate(peer, maxPlayers, ReadLobby(message), filter, ReadOptions(message));
    } else if (op == "create") {
      // The arguments are all read before the relay is entered, so a bad field throws while the
      // relay is still untouched. An empty name is let through here, unlike in joinOrCreate.
      relay.Create(peer, Name(message, "name"), ReadOptions(message), ReadLobby(message));
    } else if (op == "joinOrCreate") {
      std::string name = Name(message, "name");
      if (name.empty()) throw Refused("joinOrCreate needs a room name");
      relay.JoinOrCreate(peer, name, ReadOptions(message), ReadLobby(message));
    } else if (op == "join") {
      relay.Join(peer, Name(message, "name"));
    } else if (op == "leave") {
      relay.Leave(peer);
    } else if (op == "stats") {
      relay.SendStats(peer);
    } else if (op == "setProperties") {
      // ReadProperties bounds this one request; the relay can still return false, which is
      // reported as a refusal.
      if (!relay.SetProperties(peer, ReadProperties(Field(message, "properties"))))
        throw Refused("too many room properties");
    } else if (op == "setVisible") {
      relay.SetVisible(peer, Bool(message, "visible"));
    } else if (op == "spawn") {
      // The relay decides whether this peer may use the view id, and its false becomes a refusal
      // with a reason.
      if (!relay.AddView(peer, ReadView(message))) throw Refused("view id not this actor's to make");
    } else if (op == "destroy") {
      const json& views = Field(message, "views");
      if (!views.is_array() || views.size() > RoomRelay::MAX_VIEWS_PER_ACTOR) throw Refused("views are not a short list");
      std::vector<int> ids;
      // The ids are collected first, so a bad id late in the list refuses the request before any
      // view is removed.
      for (const json& id : views) ids.push_back(static_cast<int>(Integer(id, INT32_MIN, INT32_MAX, "view")));
      relay.RemoveViews(peer, ids);
    } else if (op == "ticket" && ticketID) {
      // Only the form is checked here: a text of 1 to MAX_TICKET_CHARS bytes. The caller has to
      // act on the id it receives.
      std::string id = Text(Field(message, "id"), MAX_TICKET_CHARS, "ticket");
      if (id.empty()) throw Refused("an empty ticket");
      *ticketID = std::move(id);
    } else if (op == "rpc") {
      // The sender is the actor looked up above, so receivers can rely on it whatever the frame
      // contained.
      RemoteCall call{Int(message, "view"), Name(message, "method"), actor, ReadValues(Field(message, "args"))};
      relay.Relay(peer, std::move(call), ReadTarget(message));
    } else {
      throw Refused("unknown request " + op);
    }
    return true;
  } catch (const std::exception& e) {
    // Catches std::exception rather than only Refused, so an error thrown by the JSON library also
    // ends as false with its text. The exception goes no further than this function.
    error = e.what();
    return false;
  }
}

// ---- The server's messages ----

void EventWriter::OnRelayConnected() { sink_(Frame({{"ev", "connected"}})); }

// From here on the server's messages are written. Field names must match those HandleEvent reads,
// and each call passes exactly one frame to the sink before it returns.
void EventWriter::OnRelayStats(const LobbyStats& s) {
  sink_(Frame({{"ev", "stats"},
               {"rooms", s.rooms},
               {"playersInRooms", s.playersInRooms},
               {"playersOnMaster", s.playersOnMaster},
               {"players", s.players}}));
}

// Sends the receiver's own actor as "actor" beside the full list "actors", so the client can tell
// itself from the others.
void EventWriter::OnRelayJoined(const RoomSnapshot& room, bool created) {
  sink_(Frame({{"ev", "joined"},
               {"room", room.name},
               {"actors", room.actors},
               {"actor", room.localActor},
               {"master", room.masterActor},
               {"created", created}}));
}

void EventWriter::OnRelayRequestFailed(RoomRequest request, const std::string& message) {
  sink_(Frame({{"ev", "failed"}, {"request", RequestName(request)}, {"message", message}}));
}

void EventWriter::OnRelayLeft() { sink_(Frame({{"ev", "left"}})); }
void EventWriter::OnRelayPlayerEntered(int actor) { sink_(Frame({{"ev", "entered"}, {"actor", actor}})); }
// The master goes along with each departure, so the client learns in the same message who holds
// that role afterwards.
void EventWriter::OnRelayPlayerLeft(int actor, int masterActor) {
  sink_(Frame({{"ev", "gone"}, {"actor", actor}, {"master", masterActor}}));
}

// Unlike the spawn request, this one carries the owner, because the receiving client can't tell it
// from the connection.
void EventWriter::OnRelaySpawn(const RoomView& view) {
  sink_(Frame({{"ev", "spawn"},
               {"view", view.viewID},
               {"owner", view.ownerActor},
               {"resource", view.resourceName},
               {"x", view.position.x},
               {"y", view.position.y},
               {"rotation", view.rotation}}));
}

void EventWriter::OnRelayDestroy(int viewID) { sink_(Frame({{"ev", "destroy"}, {"view", viewID}})); }

void EventWriter::OnRelayCall(const RemoteCall& call) {
  // An empty array for a call without parameters, as in Relay; null would be refused by
  // ReadValues.
  json args = json::array();
  for (const RoomValue& value : call.args) args.push_back(ValueJson(value));
  sink_(Frame({{"ev", "rpc"}, {"view", call.viewID}, {"method", call.method}, {"sender", call.senderActor}, {"args", args}}));
}

void EventWriter::OnRelayDropped(const std::string& cause) { sink_(Frame({{"ev", "dropped"}, {"cause", cause}})); }

// HandleEvent gives this text to its onError callback, not to the peer.
void EventWriter::Error(const std::string& message) { sink_(Frame({{"ev", "error"}, {"message", message}})); }

// Each branch reads its fields at once but only queues the peer's call, so a malformed frame is
// reported here and never from inside a pump.
bool HandleEvent(const std::string& frame, RoomPeer& peer, const std::function<void(std::string)>& onError,
                 std::string& error) {
  try {
    json message = Parse(frame);
    std::string ev = Name(message, "ev");
    // The queued messages hold this plain pointer, so the peer must outlive every message it has
    // not yet run. Everything else they need is captured by value, as the parsed frame is gone
    // when this function returns.
    RoomPeer* p = &peer;
    if (ev == "connected") {
      peer.Arrive([p] { p->OnRelayConnected(); });
    } else if (ev == "stats") {
      // The values fill LobbyStats by position, so their order must follow the order of its
      // members.
      LobbyStats s{Int(message, "rooms"), Int(message, "playersInRooms"), Int(message, "playersOnMaster"),
                   Int(message, "players")};
      peer.Arrive([p, s] { p->OnRelayStats(s); });
    } else if (ev == "joined") {
      // The empty braces stand for the actor list, which is filled below once its size is checked.
      RoomSnapshot room{Name(message, "room"), {}, Int(message, "actor"), Int(message, "master")};
      const json& actors = Field(message, "actors");
      if (!actors.is_array() || actors.size() > 255) throw Refused("actors are not a short list");
      // Actor numbers in the list start at 1; a 0 or a negative number refuses the whole message.
      // The order received is kept, since RoomSnapshot promises joining order.
      for (const json& a : actors) room.actors.push_back(static_cast<int>(Integer(a, 1, INT32_MAX, "actor")));
      bool created = Bool(message, "created");
      peer.Arrive([p, room, created] { p->OnRelayJoined(room, created); });
    } else if (ev == "failed") {
      std::string request = Name(message, "request");
      // A request name other than "joinRandom" or "create" counts as Join and isn't refused.
      RoomRequest r = request == "joinRandom" ? RoomRequest::JoinRandom
                      : request == "create"   ? RoomRequest::Create
                                              : RoomRequest::Join;
      std::string text = Text(Field(message, "message"), MAX_TEXT_CHARS, "message");
      peer.Arrive([p, r, text] { p->OnRelayRequestFailed(r, text); });
    } else if (ev == "left") {
      peer.Arrive([p] { p->OnRelayLeft(); });
    } else if (ev == "entered") {
      int actor = Int(message, "actor");
      peer.Arrive([p, actor] { p->OnRelayPlayerEntered(actor); });
    } else if (ev == "gone") {
      int actor = Int(message, "actor"), master = Int(message, "master");
      peer.Arrive([p, actor, master] { p->OnRelayPlayerLeft(actor, master); });
    } else if (ev == "spawn") {
      RoomView view = ReadView(message);
      // Completes the view, since ReadView doesn't read the owner.
      view.ownerActor = Int(message, "owner");
      peer.Arrive([p, view] { p->OnRelaySpawn(view); });
    } else if (ev == "destroy") {
      int id = Int(message, "view");
      peer.Arrive([p, id] { p->OnRelayDestroy(id); });
    } else if (ev == "rpc") {
      // Here the sender is taken from the frame, because the server has already set it.
      RemoteCall call{Int(message, "view"), Name(message, "method"), Int(message, "sender"),
                      ReadValues(Field(message, "args"))};
      peer.Arrive([p, call = std::move(call)] { p->OnRelayCall(call); });
    } else if (ev == "dropped") {
      std::string cause = Text(Field(message, "cause"), MAX_TEXT_CHARS, "cause");
      peer.Arrive([p, cause] { p->OnRelayDropped(cause); });
    } else if (ev == "error") {
      // Runs at once instead of through Arrive, so it can come before earlier messages that still
      // wait in the peer's queue.
      onError(Text(Field(message, "message"), MAX_TEXT_CHARS, "message"));
    } else {
      throw Refused("unknown message " + ev);
    }
    return true;
  } catch (const std::exception& e) {
    // The caller gets the reason and decides what becomes of the connection; nothing was queued
    // for this frame if reading it failed.
    error = e.what();
    return false;
  }
}

}  // namespace korvath::RoomProtocol
