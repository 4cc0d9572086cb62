#pragma once

#include <string>

#include "platform/runtime/Component.h"

namespace korvath {

// The room manager of the realtime room service.
class PhotonNetworkManager : public Component {
 public:
  std::string privateRoomName;  // the password of a private game; "" for a public search
};

}  // namespace korvath
