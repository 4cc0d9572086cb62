#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Color.h"

namespace korvath {

// A stretch of visible text with one style; start and length are byte offsets into the source.
struct TextRun {
  size_t start = 0;
  size_t length = 0;
  bool hasColor = false;  // false: the Text's own colour
  Color color;
  bool bold = false;
};

// The markup of labels: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, </color>, <b>, </b>,
// nested. A tag without its partner, or one that does not parse, stays visible text.
class RichText {
 public:
  // Fills runs (cleared first) with the visible stretches of source, in order.
  static void Parse(std::string_view source, std::vector<TextRun>& runs);
  // The visible text of source, without its markup (for a terminal, a log file).
  static std::string PlainText(std::string_view source);
  // "#RRGGBB", "#RRGGBBAA" or one of the usual colour names ("red", "lightblue", "clear", ...).
  static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace korvath
