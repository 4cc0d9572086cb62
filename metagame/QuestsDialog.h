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

  // Activates the dialog (made on first use, kept by the dialog manager) in the live layer, keeps
  // onComplete when one is given and loads it; nothing without a dialog manager.
  static void Show(std::function<void()> onComplete);
  static QuestsDialog* Find();  // none before it was first shown

  // Makes its quests view on first use and loads it.
  void Load();
  void Close();
};

}  // namespace korvath
