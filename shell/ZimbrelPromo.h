#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Button;
class SceneObject;

// The dancing badge of the loadout dialog that advertises the Zimbrel app, with its dialog and
// store link. Following the link switches the promotion off for good.
class ZimbrelPromo : public Component {
 public:
  Ref<SceneObject> dancingParent;  // the badge: a button bound to ShowDialog
  Ref<SceneObject> dialogParent;   // the dialog: its close control is bound to CloseDialog
  Ref<Button> urlButton;           // the store link

  void Start() override;  // a badge first shown dances by itself
  void ShowDancing();
  void Hide();
  void ShowDialog();
  void OnURLClick();
  void CloseDialog();

 private:
  void StopDance();
};

}  // namespace korvath
