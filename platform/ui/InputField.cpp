/*
 * Edits a line of text through the event system's selection, text and key events. Typed and
 * assigned text passes through Accepts, and a change made by typing, deleting or SetText updates
 * the label before onValueChanged is raised. Being selected starts an edit and being deselected
 * ends it. The caret counts code points, while text_ is UTF-8 and is edited by byte offset.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Utf8.h"

namespace korvath {

namespace {
bool IsAsciiLetterOrDigit(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
constexpr std::string_view kEmailSpecials = "!#$%&'*+-/=?^_`{|}~";
}  // namespace

bool InputField::Accepts(uint32_t c, const std::string& before, const std::string& after) const {
  // Control characters, line breaks and tabs among them, are refused for all content types.
  if (c < 0x20 || c == 0x7F) return false;
  switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password:
      return true;
    case ContentType::Alphanumeric:
      return IsAsciiLetterOrDigit(c);
    case ContentType::EmailAddress:
      if (IsAsciiLetterOrDigit(c)) return true;
      if (c == '@') return before.find('@') == std::string::npos && after.find('@') == std::string::npos;
      if (c == '.') return (before.empty() || before.back() != '.') && (after.empty() || after.front() != '.');
      // The range check must come before the cast: U+0121 cut to a char would pass as '!'.
      return c < 0x80 && kEmailSpecials.find(static_cast<char>(c)) != std::string_view::npos;
  }
  return false;
}

std::string InputField::Filter(const std::string& text) const {
  std::string out;
  int length = 0;
  for (size_t i = 0; i < text.size();) {
    uint32_t c = Utf8::Decode(text, i);
    if (characterLimit > 0 && length >= characterLimit) break;
    // The text is built left to right, so checking against what is already kept is enough: as an
    // email address, "a@b@c" becomes "a@bc".
    if (!Accepts(c, out, {})) continue;
    Utf8::Append(out, c);
    ++length;
  }
  return out;
}

void InputField::SetText(const std::string& text) {
  std::string filtered = Filter(text);
  // Compared after filtering, so setting the same text again from an onValueChanged listener does
  // not loop.
  if (filtered == text_) return;
  text_ = std::move(filtered);
  caret_ = std::min(caret_, Utf8::Length(text_));
  Changed();
}

void InputField::SetTextWithoutNotify(const std::string& text) {
  text_ = Filter(text);
  caret_ = std::min(caret_, Utf8::Length(text_));
  UpdateLabel();
}

std::string InputField::displayText() const {
  if (contentType != ContentType::Password) return text_;
  // One mask character per code point, so the caret position can index the masked text directly.
  return std::string(static_cast<size_t>(Utf8::Length(text_)), asteriskChar);
}

void InputField::SetCaretPosition(int position) { caret_ = std::clamp(position, 0, Utf8::Length(text_)); }

void InputField::Changed() {
  UpdateLabel();
  onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  // Remembers what the label was built from, so LateUpdate can notice a replaced component or
  // content type. Such a change refreshes the display but does not filter text_ again.
  labelled_ = textComponent.Get();
  labelledPlaceholder_ = placeholder.Get();
  labelledType_ = contentType;
  if (Text* label = textComponent.Get()) {
    label->richText = false;  // typed markup shows as typed
    label->text = displayText();
  }
  if (Text* hint = placeholder.Get()) hint->SetEnabled(text_.empty());
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  if (labelled_ != textComponent.Get() || labelledPlaceholder_ != placeholder.Get() || labelledType_ != contentType)
    UpdateLabel();
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  // Going through the event system also deselects the previous control and leads back to OnSelect;
  // without one, the edit starts directly.
  if (EventSystem* events = EventSystem::For(runtime()))
    events->SetSelectedGameObject(&gameObject());
  else
    OnSelect();
}

void InputField::DeactivateInputField() {
  EventSystem* events = EventSystem::For(runtime());
  if (events && events->currentSelectedGameObject() == &gameObject())
    events->SetSelectedGameObject(nullptr);  // ends the edit through OnDeselect
  else
    EndEdit();
}

void InputField::OnSelect() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  caret_ = Utf8::Length(text_);
  focusTime_ = runtime().time().unscaledTime;
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again does not raise
  // onEndEdit twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_ || !IsInteractable()) return;
  bool changed = false;
  int length = Utf8::Length(text_);
  for (size_t i = 0; i < utf8.size();) {
    uint32_t c = Utf8::Decode(utf8, i);
    if (characterLimit > 0 && length >= characterLimit) break;
    // The caret is turned into a byte offset for each character: in "é1", caret 1 is byte 2.
    size_t at = Utf8::Offset(text_, caret_);
    std::string before = text_.substr(0, at), after = text_.substr(at);
    // A refused character is skipped and the rest still tried, whereas reaching the limit drops
    // the remainder. Both sides of the caret matter, as typing may happen mid-text.
    if (!Accepts(c, before, after)) continue;
    std::string inserted;
    Utf8::Append(inserted, c);
    text_.insert(at, inserted);
    ++caret_;
    ++length;
    changed = true;
  }
  // Several characters arriving together raise onValueChanged once.
  if (changed) Changed();
}

void InputField::OnKeyDown(Key key) {
  if (!focused_) return;
  int length = Utf8::Length(text_);
  switch (key) {
    case Key::Backspace:
      // Deleting needs an interactable field; moving the caret does not.
      if (caret_ > 0 && IsInteractable()) {
        size_t from = Utf8::Offset(text_, caret_ - 1), to = Utf8::Offset(text_, caret_);
        text_.erase(from, to - from);
        --caret_;
        Changed();
      }
      break;
    case Key::Delete:
      if (caret_ < length && IsInteractable()) {
        size_t from = Utf8::Offset(text_, caret_), to = Utf8::Offset(text_, caret_ + 1);
        text_.erase(from, to - from);
        Changed();
      }
      break;
    case Key::Left: caret_ = std::max(0, caret_ - 1); break;
    case Key::Right: caret_ = std::min(length, caret_ + 1); break;
    case Key::Home: caret_ = 0; break;
    case Key::End: caret_ = length; break;
    case Key::Enter:
      // Submit comes before the end of the edit, so onSubmit listeners run before onEndEdit.
      onSubmit.Invoke(text_);
      DeactivateInputField();
      break;
    case Key::Escape: DeactivateInputField(); break;
    default: break;
  }
}

bool InputField::caretVisible() const {
  if (!focused_) return false;
  if (caretBlinkRate <= 0) return true;
  double period = 1.0 / caretBlinkRate;
  // Counted from the moment of focus, so the caret starts visible. A rate of 2 gives a period of
  // 0.5 s, shown for the first 0.25 s.
  return std::fmod(runtime().time().unscaledTime - focusTime_, period) < period / 2;
}

bool InputField::GetCaret(Vec2& bottom, float& height) const {
  const Text* label = textComponent.Get();
  if (!label) return false;
  const TextLayout& layout = label->layout();
  const auto& glyphs = layout.glyphs();
  size_t at = contentType == ContentType::Password ? static_cast<size_t>(caret_) : Utf8::Offset(text_, caret_);
  // Before a glyph the caret takes that glyph's corners 3 and 0; past the end it takes corners 2
  // and 1 of the last one.
  if (at < glyphs.size()) {
    bottom = glyphs[at].corners[3];
    height = glyphs[at].corners[0].y - glyphs[at].corners[3].y;
  } else if (!glyphs.empty()) {
    bottom = glyphs.back().corners[2];
    height = glyphs.back().corners[1].y - glyphs.back().corners[2].y;
  } else {
    Rect r = label->gameObject().rect();
    height = FontMetrics::Get().LineHeight(label->fontSize, label->bold);
    bottom = {r.x + r.width * AlignmentX(label->alignment), r.y + (r.height - height) * AlignmentY(label->alignment)};
  }
  return true;
}

}  // namespace korvath
