/*
 * Converts between UTF-8 bytes and code points. Length and Offset step with Decode, so they count
 * broken bytes exactly as it reads them, and each step moves at least one byte, which ends their
 * loops.
 */
#include "platform/ui/Utf8.h"

namespace korvath {

// Needs i below s.size(), since the lead byte is read unchecked.
uint32_t Utf8::Decode(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra == 0) {
    ++i;
    return c;
  }
  // A stray continuation byte, or a sequence cut off by the end of the string, uses up one byte
  // only, so decoding resumes at the next.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead's payload bits. E2 82 AC has two extra bytes, so the mask is 0F and 2,
  // 02, 2C combine to U+20AC.
  uint32_t cp = c & (0x3Fu >> extra);
  for (size_t k = 1; k <= static_cast<size_t>(extra); ++k) {
    if (!IsContinuation(s[i + k])) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 (leads F5 to F7 among them).
  static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  // C0 80 would give 0, below the two-byte minimum of 0x80, so it is refused.
  if (cp < kSmallest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

void Utf8::Append(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+00E9 becomes C3 A9: the upper bits go in the lead, the low six in the continuation byte.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int Utf8::Length(std::string_view s) {
  int n = 0;
  for (size_t i = 0; i < s.size(); ++n) Decode(s, i);
  return n;
}

size_t Utf8::Offset(std::string_view s, int index) {
  size_t i = 0;
  // A zero or negative index gives 0, and one past the end gives s.size().
  for (int n = 0; n < index && i < s.size(); ++n) Decode(s, i);
  return i;
}

}  // namespace korvath
