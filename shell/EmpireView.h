#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class SceneObject;

// The Empire view: the monthly statistics (a panel saying they need the server while offline)
// and the alliance panel, which the alliance manager builds under its own parent.
class EmpireView : public Component {
 public:
  std::string statsViewOfflineTemplate;
  Ref<SceneObject> statsViewParent;
  Ref<SceneObject> statsViewOffline;  // made on first use

  // Refreshes the view's parts; the menu calls it each time it switches to the view.
  void Load();
};

}  // namespace korvath
