#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/network/RemoteCall.h"

namespace korvath {

// Mixed into a component that answers remote calls sent to its object's networked view. Each
// method name has one handler, which receives the call (with its sender) and the typed parameters.
class RemoteCallReceiver {
 public:
  virtual ~RemoteCallReceiver() = default;

  bool HandlesRemoteCall(const std::string& method) const { return handlers_.count(method) != 0; }
  // A call whose parameters differ from the handler's in number or type is refused with a
  // warning and never reaches the handler.
  void ReceiveRemoteCall(const RemoteCall& call) const;

 protected:
  template <class... A>
  void OnRemoteCall(const std::string& method,
                    std::type_identity_t<std::function<void(const RemoteCall&, A...)>> handler) {
    handlers_[method] = [handler = std::move(handler)](const RemoteCall& call) {
      std::tuple<std::decay_t<A>...> values;
      bool ok = std::apply([&](auto&... v) { return call.Unpack(v...); }, values);
      if (!ok) return false;
      std::apply([&](auto&... v) { handler(call, v...); }, values);
      return true;
    };
  }

 private:
  std::map<std::string, std::function<bool(const RemoteCall&)>> handlers_;
};

}  // namespace korvath
