#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "platform/network/RoomValue.h"

namespace korvath {

// Where a remote call goes.
enum class RpcTarget {
  AllViaServer,  // every device of the room, the sender included, in the server's one order
  Others,        // every other device
  MasterClient,  // the room's master client (possibly the sender itself)
};

// One remote call as it reaches a device: addressed to a networked view, sent by one device.
struct RemoteCall {
  int viewID = 0;
  std::string method;
  int senderActor = 0;  // the actor number of the device that sent it
  RoomValues args;

  // Reads the parameters into out. False unless there are exactly as many, of exactly these types.
  template <class... T>
  bool Unpack(T&... out) const {
    if (args.size() != sizeof...(T)) return false;
    if constexpr (sizeof...(T) == 0) {
      return true;
    } else {
      std::size_t i = 0;
      auto read = [&](auto& o) {
        using V = std::decay_t<decltype(o)>;
        const V* value = std::get_if<V>(&args[i++]);
        if (!value) return false;
        o = *value;
        return true;
      };
      return (... && read(out));
    }
  }
};

}  // namespace korvath
