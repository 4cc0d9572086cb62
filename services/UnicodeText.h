#pragma once

#include <cstdint>

namespace korvath {

// The character properties the word filter compares and keeps by: combining marks (they belong
// to the letter before them), Unicode white space, and simple case folding.
class UnicodeText {
 public:
  static bool IsLetterOrDigit(uint32_t c);
  static bool IsCombiningMark(uint32_t c);  // general category Mn, Mc or Me
  static bool IsWhiteSpace(uint32_t c);     // the White_Space property
  // The character's simple case folding, one character for one: the dotted capital I stays
  // itself and never compares equal to a plain "i".
  static uint32_t SimpleFold(uint32_t c);
};

}  // namespace korvath
