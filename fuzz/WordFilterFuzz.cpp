// Feeds arbitrary text to the word filter with the game's word list, and with a further entry
// taken from the input: it must never crash, only ever delete, and keep valid UTF-8 valid.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "services/WordMatcher.h"

namespace {

std::vector<std::string> GameWordList() {
  std::ifstream file(KORVATH_WORDLIST);
  std::stringstream text;
  text << file.rdbuf();
  std::vector<std::string> entries;
  for (std::string line; std::getline(text, line);) entries.push_back(line);
  if (entries.empty()) __builtin_trap();  // the list must be there to be tested
  return entries;
}

bool ValidUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    uint32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMinimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> words = GameWordList();
  if (size == 0) return 0;
  const bool strip = data[0] & 1;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> entries = words;
  if (data[0] & 2) {
    // The first line is one more entry; a few stars at most, as a word list holds.
    size_t line = text.find('\n');
    std::string entry = text.substr(0, line);
    if (std::count(entry.begin(), entry.end(), '*') <= 3) entries.push_back(entry);
    text = line == std::string::npos ? "" : text.substr(line + 1);
  }
  std::string filtered = korvath::WordMatcher::Apply(entries, text, strip);
  if (filtered.size() > text.size()) __builtin_trap();
  if (ValidUtf8(text) && !ValidUtf8(filtered)) __builtin_trap();
  return 0;
}
