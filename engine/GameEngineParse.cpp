#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/GameEngine.h"

namespace korvath {
namespace {

bool IsAsciiWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Length of the white-space character that starts (or, with fromEnd, ends) text; 0 if none.
// ASCII white space and the Unicode space characters in UTF-8.
size_t WhiteSpaceAt(std::string_view text, bool fromEnd) {
  if (text.empty()) return 0;
  const char edge = fromEnd ? text.back() : text.front();
  if (IsAsciiWhiteSpace(edge)) return 1;
  // Every Unicode space below starts with a lead byte and ends with a continuation byte, both
  // at 0x80 or above: an ASCII edge cannot be one.
  if (static_cast<unsigned char>(edge) < 0x80) return 0;
  static constexpr std::string_view kUnicode[] = {
      "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
      "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
      "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
      "\xE3\x80\x80"};
  for (std::string_view space : kUnicode)
    if (fromEnd ? text.ends_with(space) : text.starts_with(space)) return space.size();
  return 0;
}

std::string_view TrimWhiteSpace(std::string_view text) {
  while (size_t n = WhiteSpaceAt(text, false)) text.remove_prefix(n);
  while (size_t n = WhiteSpaceAt(text, true)) text.remove_suffix(n);
  return text;
}

std::string_view TrimAsciiWhiteSpace(std::string_view text) {
  while (!text.empty() && IsAsciiWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

// End of a quoted field whose opening quote is at `open`, or npos when it never closes.
// Mirrors "(?:[^"]+|"")*" followed by a quote: a doubled quote is taken as content first; if the
// text runs out, the closing quote is the first quote of the last doubled pair.
size_t QuotedFieldEnd(std::string_view input, size_t open) {
  size_t lastPair = std::string_view::npos;
  size_t i = open + 1;
  while (i < input.size()) {
    if (input[i] != '"') {
      ++i;
    } else if (i + 1 < input.size() && input[i + 1] == '"') {
      lastPair = i;
      i += 2;
    } else {
      return i + 1;
    }
  }
  return lastPair == std::string_view::npos ? lastPair : lastPair + 1;
}

template <class T>
T ParseNumber(std::string_view data, const char* what) {
  std::string_view text = TrimAsciiWhiteSpace(data);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range)
    throw std::out_of_range(std::string(what) + ": out of range: " + std::string(data));
  if (error != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument(std::string(what) + ": not a number: " + std::string(data));
  return value;
}

}  // namespace

std::vector<std::string> GameEngine::ParseLine(std::string_view input, bool includeEmpty) {
  std::vector<std::string> fields;
  if (!input.empty()) fields.reserve(static_cast<size_t>(std::count(input.begin(), input.end(), ',')) + 1);
  size_t pos = 0;
  bool emptyAtPos = false;  // the previous match was empty and ended at pos
  while (true) {
    // The next match: at the very start without a separator, else from the next comma on. A match
    // may not be empty where an empty one just ended, so after an empty first field the next match
    // is the comma that follows it.
    size_t start = 0;
    size_t fieldStart = 0;
    if (pos > 0 || emptyAtPos) {
      // Mostly the comma that ended the previous field; past a quoted field, a later one.
      start = pos < input.size() && input[pos] == ',' ? pos : input.find(',', pos);
      if (start == std::string_view::npos) break;
      fieldStart = start + 1;
    }
    size_t end = std::string_view::npos;
    if (fieldStart < input.size() && input[fieldStart] == '"') end = QuotedFieldEnd(input, fieldStart);
    if (end == std::string_view::npos) end = std::min(input.find(',', fieldStart), input.size());

    std::string_view field = input.substr(start, end - start);
    while (!field.empty() && field.front() == ',') field.remove_prefix(1);
    while (!field.empty() && field.front() == '"') field.remove_prefix(1);
    while (!field.empty() && field.back() == '"') field.remove_suffix(1);
    field = TrimWhiteSpace(field);
    if (includeEmpty || !field.empty()) fields.emplace_back(field);
    emptyAtPos = end == start;
    pos = end;
  }
  return fields;
}

int GameEngine::Parse(std::string_view data) {
  std::string_view text = TrimAsciiWhiteSpace(data);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    if (value > int64_t{std::numeric_limits<int>::max()} + 1) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return 0;
  return static_cast<int>(value);
}

float GameEngine::ParseFloat(std::string_view data) { return ParseNumber<float>(data, "ParseFloat"); }

double GameEngine::ParseDouble(std::string_view data) { return ParseNumber<double>(data, "ParseDouble"); }

int GameEngine::ParseWithScaling(std::string_view data, float scaling) {
  float scaled = static_cast<float>(Parse(data)) * scaling;
  double rounded = std::nearbyint(static_cast<double>(scaled));  // an exact half goes to the even neighbour
  if (!(rounded >= std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (rounded > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(rounded);
}

}  // namespace korvath
