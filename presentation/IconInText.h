#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/StatSize.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Canvas;
class Card;
class Stat;
class Text;
struct TextGlyph;

// Sits on a text label and shows the game's icon codes (".g3.", ".v?.", ".HI.") as icons inside
// the running text: each code becomes an invisible placeholder letter, and once the text is laid
// out the icon is moved onto it, so wrapping treats an icon like a word.
class IconInText : public Component {
 public:
  static const std::string _replaceToken;  // two spaces, a transparent "o", two spaces
  static constexpr int _oIndex = 19;        // the "o" inside the placeholder
  static constexpr int PLACING_ATTEMPTS = 3;

  // The icons made for the current text, in the order of their codes: number-and-icon widgets
  // and phase indicators (each an IEmbeddableInText), none once destroyed.
  std::vector<Ref<Component>> embeddedIcons;
  StatSize size = StatSize::SIZE_SKILL_TEXT_ICON;
  int yOffset = 0;
  Ref<Canvas> canvas;
  Ref<Card> card;
  bool _inited = false;
  bool autoIncreaseLineSpacing = false;

  // Converts the label's text once (again after Reset, or with forceInit) and places the icons.
  // An inactive label is left untouched.
  void Init(Canvas* canvas, Card* card, bool forceInit);
  void Reset();
  void RemoveAllIcons();
  // The icon an ability animation starts from: with a value, the first with that key and
  // amount, else the first with that key.
  Stat* FindStat(const std::string& spriteKey, std::optional<int> value) const;
  void PlaceStats();

  // The length of the code starting at position p of text (4 or 5), or 0 when none starts there.
  static int CodeLength(const std::string& text, size_t p);

 private:
  Text& label() const;
  void Convert();
  void CreateIcon(char letter, const std::string& argument);
  void AddStatIcon(std::optional<int> number, const std::string& key, std::optional<std::string> overrideText = {},
                   const std::string& frame = "");
  void CheckLineSpacing(std::shared_ptr<int> attemptsLeft);
  void CheckLayout(std::shared_ptr<int> attemptsLeft);
  void PlaceIcons(const std::vector<TextGlyph>& glyphs);  // of the label, laid out
  std::vector<Ref<Component>> EmbeddablesUnderLabel() const;

  Continuation placing_;  // the placing PlaceStats scheduled, until it has run
};

}  // namespace korvath
