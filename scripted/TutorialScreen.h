#pragma once

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "scripted/TutorialData.h"

namespace korvath {

class Button;
class Card;
class FocusRing;
class InputFieldKeyboardHandler;
class SceneObject;
class Text;

// The text box of one tutorial step: placed at its anchor, filled, with its rings and arrows,
// its forced cards, the computer's scripted pick, input suspension and the action tree's pause
// while it is up, and its hooks. Made by TutorialManager for each shown step.
class TutorialScreen : public Component {
 public:
  Ref<Text> titleText;
  Ref<Text> contentText;  // carries an IconInText
  Ref<Button> doneButton;
  Ref<InputFieldKeyboardHandler> keyboardHandler;
  TutorialStepPtr step;
  Ref<SceneObject> extraObject;  // the step's picture

  void Show();
  void RemoveScreen();
  void OnClick();  // the done button: removes a box dismissed by tap

  // The card a target names: a card of a draw pool, or of a district; none otherwise.
  static Card* GetFocusCard(const TutorialFocusTarget& target);
  // The object a target highlights, or none.
  SceneObject* GetFocusObject(const TutorialFocusTarget& target) const;

 private:
  void MakeScriptedComputerPick();

  std::vector<Ref<FocusRing>> _focusRings;
  bool _suspendedInput = false;
  bool _removed = false;
};

}  // namespace korvath
