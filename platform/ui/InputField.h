#pragma once

#include <string>

#include "platform/runtime/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace korvath {

enum class ContentType {
  Standard,      // any printable character
  EmailAddress,  // letters, digits, one "@", ".", and !#$%&'*+-/=?^_`{|}~ (no two dots in a row)
  Alphanumeric,  // letters and digits only
  Password,      // any printable character, shown masked
};

// A one-line text entry. A press focuses it (it becomes the selected control); typed text and
// keys then come from the event system. The caret counts characters, not bytes.
class InputField : public Selectable, public IKeyboardHandler {
 public:
  Ref<Text> textComponent;  // shows the text (markup shown as typed)
  Ref<Text> placeholder;    // shown while the text is empty
  int characterLimit = 0;   // 0: none
  ContentType contentType = ContentType::Standard;
  char asteriskChar = '*';
  float caretBlinkRate = 0.85f;  // blinks per second

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;  // focus lost (Enter, Escape, selection elsewhere)
  UiEvent<const std::string&> onSubmit;   // Enter

  const std::string& text() const { return text_; }
  // Filtered by the content type and cut at the limit, like typing it.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  std::string displayText() const;  // masked for passwords

  bool isFocused() const { return focused_; }
  void ActivateInputField();    // selects it and takes the keyboard
  void DeactivateInputField();  // ends editing (onEndEdit) and gives up the selection
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int position);
  // While focused and in the visible half of a blink; the caret's bottom and height in the
  // text component's local space.
  bool caretVisible() const;
  bool GetCaret(Vec2& bottom, float& height) const;

  void LateUpdate() override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnDisable() override;
  void OnTextInput(const std::string& utf8) override;
  void OnKeyDown(Key key) override;

 private:
  std::string Filter(const std::string& text) const;  // keeps what typing it would keep
  bool Accepts(uint32_t codepoint, const std::string& before, const std::string& after) const;
  void EndEdit();
  void Changed();
  void UpdateLabel();
  std::string text_;
  const Text* labelled_ = nullptr;  // what UpdateLabel last wrote to
  const Text* labelledPlaceholder_ = nullptr;
  ContentType labelledType_ = ContentType::Standard;
  int caret_ = 0;
  bool focused_ = false;
  double focusTime_ = 0;
};

}  // namespace korvath
