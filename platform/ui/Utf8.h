#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvath {

// Small UTF-8 helpers for text layout and input fields. Broken or ill-formed sequences (overlong
// forms, surrogates, values past U+10FFFF) read as one character U+FFFD per byte.
struct Utf8 {
  static bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
  // The character at byte i; i moves past it.
  static uint32_t Decode(std::string_view s, size_t& i);
  static void Append(std::string& out, uint32_t codepoint);
  static int Length(std::string_view s);                  // in characters
  static size_t Offset(std::string_view s, int index);    // byte offset of character index (clamped)
};

}  // namespace korvath
