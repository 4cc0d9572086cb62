#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Card;
class EventSystem;
class GameEngine;
class SceneObject;

// Keeps the last click on a card of this device's players made while the match takes no choice
// at all (the deal before the first pick, the moves between phases), and clicks it again once
// the engine takes picks or sacrifices; the card decides then whether the click counts.
// Clicks while a choice is open but the animations still run travel the input road already.
class DealClicks : public Component {
 public:
  Ref<GameEngine> engine;

  void Start() override;
  void OnDestroy() override;
  void Update() override;

  Card* kept() const { return _kept.Get(); }

 private:
  void Clicked(SceneObject* object);

  Ref<Card> _kept;
  Ref<EventSystem> _events;
  int _listener = -1;
};

}  // namespace korvath
