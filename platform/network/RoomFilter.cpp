/*
 * Turns the text of a lobby filter into a list of comparisons and tests a room's properties
 * against it. Parsing first cuts the text into words, then takes them three at a time as name,
 * operator and number, with AND between the groups. One bad character or group rejects the whole
 * text, so a filter is never half applied.
 */
#include "platform/network/RoomFilter.h"

#include <cctype>
#include <charconv>

namespace korvath {

namespace {

// Splits the text into words: names, numbers and operators, dropping blanks.
std::optional<std::vector<std::string>> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    // Held as unsigned char because the cctype functions are undefined for negative values.
    unsigned char c = text[i];
    if (std::isspace(c)) {
      ++i;
    } else if (std::isalnum(c) || c == '_' || c == '-') {
      size_t start = i++;
      while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
      words.push_back(text.substr(start, i - start));
    } else if (c == '<' || c == '>' || c == '=') {
      size_t start = i++;
      // Takes the longest operator: "C0>=110" gives "C0", ">=", "110". A "==" also becomes one
      // word, which Parse then refuses.
      if (i < text.size() && (text[i] == '=' || (c == '<' && text[i] == '>'))) ++i;
      words.push_back(text.substr(start, i - start));
    } else {
      return std::nullopt;
    }
  }
  return words;
}

bool IsName(const std::string& word) {
  return !word.empty() && (std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_');
}

bool IsAnd(const std::string& word) {
  return word.size() == 3 && std::toupper(static_cast<unsigned char>(word[0])) == 'A' &&
         std::toupper(static_cast<unsigned char>(word[1])) == 'N' &&
         std::toupper(static_cast<unsigned char>(word[2])) == 'D';
}

}  // namespace

std::optional<RoomFilter> RoomFilter::Parse(const std::string& text) {
  auto words = Words(text);
  if (!words) return std::nullopt;
  RoomFilter filter;
  size_t i = 0;
  while (i < words->size()) {
    if (i > 0) {
      if (!IsAnd((*words)[i])) return std::nullopt;
      ++i;
    }
    // Also catches a trailing AND: "C0 = 1 AND" has four words, i stands at 4, and 7 > 4.
    if (i + 3 > words->size()) return std::nullopt;
    const std::string& name = (*words)[i];
    const std::string& op = (*words)[i + 1];
    const std::string& number = (*words)[i + 2];
    // AND is kept as a keyword and can't be a property name.
    if (!IsName(name) || IsAnd(name)) return std::nullopt;
    Clause clause{name, Op::Equal, 0};
    if (op == "=") clause.op = Op::Equal;
    else if (op == "<>") clause.op = Op::NotEqual;
    else if (op == "<") clause.op = Op::Less;
    else if (op == "<=") clause.op = Op::LessOrEqual;
    else if (op == ">") clause.op = Op::Greater;
    else if (op == ">=") clause.op = Op::GreaterOrEqual;
    else return std::nullopt;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), clause.value);
    // The number must use up its whole word and fit int64_t, so "12ab" and a lone "-" are refused.
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    filter.clauses_.push_back(std::move(clause));
    i += 3;
  }
  return filter;
}

bool RoomFilter::Matches(const RoomProperties& properties) const {
  for (const Clause& clause : clauses_) {
    auto it = properties.find(clause.property);
    // This holds for <> too: a room without C0 fails "C0 <> 5".
    if (it == properties.end()) return false;
    int64_t v = it->second;
    bool holds = false;
    switch (clause.op) {
      case Op::Equal: holds = v == clause.value; break;
      case Op::NotEqual: holds = v != clause.value; break;
      case Op::Less: holds = v < clause.value; break;
      case Op::LessOrEqual: holds = v <= clause.value; break;
      case Op::Greater: holds = v > clause.value; break;
      case Op::GreaterOrEqual: holds = v >= clause.value; break;
    }
    if (!holds) return false;
  }
  return true;
}

}  // namespace korvath
