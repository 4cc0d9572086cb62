#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class QuestsView;
class SceneObject;
class StatsView;
class Text;

// The Empire view: the quests, the monthly statistics (a panel saying they need the server
// while offline) and the alliance panel, which the alliance manager builds under its own parent.
class EmpireView : public Component {
 public:
  std::string questsViewTemplate;
  Ref<SceneObject> questsViewParent;
  Ref<Text> coinStat;
  std::string statsViewTemplate;
  std::string statsViewOfflineTemplate;
  Ref<SceneObject> statsViewParent;
  Ref<QuestsView> questsView;        // made on first use
  Ref<StatsView> statsView;          // made on first use
  Ref<SceneObject> statsViewOffline;  // made on first use

  // Refreshes the view's parts; the menu calls it each time it switches to the view.
  void Load();
};

}  // namespace korvath
