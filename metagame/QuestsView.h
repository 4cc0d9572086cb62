#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class QuestCard;
class SceneObject;

// The player's three quest slots, shown in the empire view and in the quests dialog.
class QuestsView : public Component {
 public:
  std::string cardTemplate = "QuestCard";
  Ref<SceneObject> questsGrid;
  std::vector<Ref<QuestCard>> questCards;  // made on the first load

  // The quest state key at the last load of any quests view: "" at start, then kept until the app
  // ends, across scenes; never saved.
  static inline std::string lastSeenQuestsStateKey;
  void Load();  // refills and shows the slots
};

}  // namespace korvath
