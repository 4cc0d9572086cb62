#pragma once

#include <string>

#include "platform/runtime/Component.h"

namespace korvath {

// The room manager of the realtime room service.
class PhotonNetworkManager : public Component {
 public:
  std::string privateRoomName;  // the password of a private game; "" for a public search
  float secondsBeforeFake = 20;  // a public room's wait for a human before the disguised game
};

}  // namespace korvath
