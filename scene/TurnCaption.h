#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class GameEngine;
class Text;

// The line under the round caption that names who has to act: "Player 1 to pick", "War: Player 2
// to sacrifice", and the phase alone while the cards move.
class TurnCaption : public Component {
 public:
  Ref<GameEngine> engine;
  Ref<Text> text;

  // What the line says for the engine's state now.
  static std::string Describe(const GameEngine& engine);

  void LateUpdate() override;
};

}  // namespace korvath
