#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "presentation/IDialogContent.h"

namespace korvath {

class Button;
class Dialog;
class Image;
class SceneObject;
class Text;

// A chest shown in a dialog: a flag or an open button, a glow and an opening burst.
class Chest : public Component, public IDialogContent {
 public:
  Ref<Text> flagText;
  Ref<Button> openButton;
  Ref<Image> chestImage;
  std::string glowTemplate = "CardGlow";
  std::string burstTemplate = "GlowBurst";

  void Start() override;
  void RefreshUI(Dialog& dialog) override;  // called by the dialog that shows it
  void ShowFlag();
  void ShowButton();
  void StartGlow();
  void StopGlow();
  void OpenBurst();
  static std::string SpriteKeyForFlag() { return "silverFlag"; }
  static std::string SpriteKeyForChest() { return "silverChest"; }
  void HandleButton() {}

 private:
  Ref<SceneObject> _glow;
};

}  // namespace korvath
