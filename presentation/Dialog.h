#pragma once

#include <functional>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Color.h"

namespace korvath {

class Button;
class FocusArrow;
class Image;
class InputField;
class SceneObject;
class Text;

// One open dialog: a panel with a title, a content text, up to three buttons, up to three input
// fields, an embedded object and a close button. Closing runs the completion callback, which
// reads which button closed it from the three flags.
class Dialog : public Component {
 public:
  using Callback = std::function<void(Dialog*)>;

  Ref<InputField> input1;
  Ref<InputField> input2;
  Ref<InputField> input3;
  Ref<Text> titleText;
  Ref<Text> contentText;  // carries an IconInText
  Ref<Button> button1;
  Ref<Button> button2;
  Ref<Button> button3;  // none in the two-button template
  Ref<Button> closeButton;
  Ref<SceneObject> cardParent;  // holds the embedded object
  Ref<Image> mask;              // the shade behind the panel
  Ref<Image> backgroundImage;   // the panel; carries its vertical layout
  bool button1Pressed = false;
  bool button2Pressed = false;
  bool button3Pressed = false;
  bool manualClose = false;  // closing runs the callback and leaves the dialog on screen
  TweenPtr shakeTween;
  Ref<FocusArrow> _focusArrow;
  Callback onSubmit;

  void Close();
  void ManualClose();
  void HandleButton1();
  void HandleButton2();
  void HandleButton3();
  void HandleEnter();
  bool Validate() const;  // every visible input field has text
  void HideMask();
  void SetBackgroundActive(bool active);
  void SetTitleTextColor(Color color);
  void SetContentTextColor(Color color);
  void CenterContentText();
  void MoveToTopmost();
  void MoveToGDPRLayer();
  void MoveBelowEffects();
  void ShowArrowAt(SceneObject* object);
  void RemoveArrow();
  // The button opens url on pointer down and then closes the dialog without its callback.
  void AddLinkToButton(Button* button, const std::string& url);

  void OnDestroy() override;

 private:
  void CleanUp();
};

}  // namespace korvath
