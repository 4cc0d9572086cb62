#pragma once

#include <functional>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class QuestsView;
class SceneObject;

// The quests dialog: a quests view in a panel of its own, opened after matches and by the
// menus' pop-up chain when the quests changed since the player last saw them.
class QuestsDialog : public Component {
 public:
  static constexpr const char* TEMPLATE = "QuestsDialog";

  std::string questsViewTemplate = "QuestsView";
  Ref<SceneObject> questsViewParent;
  Ref<QuestsView> questsView;  // made on the first load
  std::function<void()> onComplete;  // called once when the dialog closes

  // Activates or makes the dialog in the live dialog layer, keeps onComplete and loads it.
  static QuestsDialog* Show(std::function<void()> onComplete);
  static QuestsDialog* Get();  // the dialog, or none before it was made
  // Refills the quests and shows the dialog when their state key changed since the last quests
  // view was loaded; otherwise runs onComplete at once.
  static void ShowIfQuestsChanged(std::function<void()> onComplete);

  void Load();
  void Close();
};

}  // namespace korvath
