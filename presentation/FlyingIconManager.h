#pragma once

#include <functional>

#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class PendingAction;
class SceneObject;
class Stat;

// Flies stat icons from where a value comes from to where it goes, as steps of the action
// tree, and gives each icon back to its pool when it lands.
class FlyingIconManager : public Component {
 public:
  static constexpr InContext<&MatchContext::flyingIconManager> instance{};

  Ref<SceneObject> gameIconParent;  // while the match canvas is shown
  Ref<SceneObject> menuIconParent;  // otherwise

  FlyingIconManager();
  ~FlyingIconManager() override;

  static SceneObject* GetIconParent();
  // The flight owns stat from now on and releases it when it ends. onStart (may be empty) runs
  // when the move begins, startDelay seconds from now.
  static void FlyIcon(PendingAction* invoker, Stat* stat, Vec2 startPos, Vec2 endPos, float startDelay,
                      float moveDuration, std::function<void()> onStart);
};

}  // namespace korvath
