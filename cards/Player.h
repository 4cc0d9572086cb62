#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class SceneObject;

// One side of a match.
class Player : public Component {
 public:
  Ref<SceneObject> offscreenCards;  // hidden holder of city cards, set on the scene

  // The signed-in user's id for the local side, the opponent's for the other.
  std::string userID() const;
  // The side's place in the input road: 0 for the user id of net player 0, else 1.
  int netID() const;

  void OnGameStarted();
  void RefreshUI();
};

}  // namespace korvath
