/*
 * Deletes wildcard matches from UTF-8 text. Apply decodes the text into code points, runs the
 * entries over it one after another, optionally drops other symbols, and encodes the rest. Each
 * entry is decoded, trimmed and compiled into tokens, which MatchAt tries at successive positions.
 * Comparison uses folded characters, but the output is copied from the unfolded text, so what
 * remains keeps its letter case.
 */
#include "services/WordMatcher.h"

#include <cstdint>
#include <string_view>

#include "services/UnicodeText.h"

namespace korvath {

namespace {

// Text as characters. A byte that is not part of a well-formed sequence keeps its value in the
// low surrogate range, so it survives the filter unchanged.
constexpr uint32_t kRawByte = 0xDC00;

bool IsRawByte(uint32_t c) { return c >= kRawByte && c <= kRawByte + 0xFF; }

// The lead byte gives the length and the top bits, and each following byte adds six more: C3 A9
// becomes 3 * 64 + 0x29 = 0xE9. A failed sequence gives up one byte, and decoding resumes at the
// next.
std::u32string Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    uint32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool good = length != 0 && i + length <= text.size();
    for (size_t k = 1; good && k < length; ++k) {
      good = (byte(i + k) & 0xC0) == 0x80;
      c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // The smallest value allowed for each length, which rejects overlong forms: C0 80 would decode
    // to 0, below 0x80, and becomes two raw bytes. Rejecting surrogates as well keeps the raw-byte
    // range free of decoded characters.
    static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    good = good && c >= kMinimum[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (good) {
      out.push_back(c);
      i += length;
    } else {
      out.push_back(kRawByte + lead);
      ++i;
    }
  }
  return out;
}

std::string Encode(const std::u32string& text) {
  std::string out;
  out.reserve(text.size());
  for (uint32_t c : text) {
    // Must come before the range tests, or a raw byte would be written as a three-byte sequence
    // instead of its original value.
    if (IsRawByte(c)) {
      out.push_back(static_cast<char>(c - kRawByte));
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

uint32_t Fold(uint32_t c) { return IsRawByte(c) ? c : UnicodeText::SimpleFold(c); }

// Letters, digits, connecting punctuation and the combining marks that belong to letters.
bool IsWordCharacter(uint32_t c) {
  if (IsRawByte(c)) return false;
  if (c == '_' || c == 0x203F || c == 0x2040 || c == 0x2054 || c == 0xFE33 || c == 0xFE34 ||
      (c >= 0xFE4D && c <= 0xFE4F) || c == 0xFF3F)
    return true;  // connecting punctuation
  return UnicodeText::IsLetterOrDigit(c) || UnicodeText::IsCombiningMark(c);
}

bool IsSpace(uint32_t c) { return !IsRawByte(c) && UnicodeText::IsWhiteSpace(c); }

// One entry compiled: literal characters (folded), any-run and one-character tokens.
struct Token {
  enum Kind { Literal, AnyRun, One } kind;
  uint32_t c = 0;
};

// Literals are folded here once; MatchAt folds the text's side.
std::vector<Token> Compile(const std::u32string& entry) {
  std::vector<Token> tokens;
  for (uint32_t c : entry) {
    if (c == '*')
      tokens.push_back({Token::AnyRun});
    else if (c == '?')
      tokens.push_back({Token::One});
    else
      tokens.push_back({Token::Literal, Fold(c)});
  }
  // A leading star matches nothing of its own: the entry matches wherever its remainder does.
  if (!tokens.empty() && tokens.front().kind == Token::AnyRun) tokens.erase(tokens.begin());
  return tokens;
}

// The end of the match of tokens[t..] at text[at..], preferring the shortest runs from the left;
// npos when there is none. Runs and single characters never cross a line break.
size_t MatchAt(const std::vector<Token>& tokens, size_t t, const std::u32string& text, size_t at) {
  for (; t < tokens.size(); ++t) {
    const Token& token = tokens[t];
    if (token.kind == Token::AnyRun) {
      // Tries the remaining tokens at each possible end, nearest first. On "xaYbb" the entry "a*b"
      // stops at the first b and leaves "xb". A star at the end of an entry takes no characters,
      // because the empty remainder matches at once.
      for (size_t end = at;; ++end) {
        size_t found = MatchAt(tokens, t + 1, text, end);
        if (found != std::u32string::npos) return found;
        // Checked after the attempt, so a run may still end right before a line break or at the
        // end of the text.
        if (end >= text.size() || text[end] == '\n') return std::u32string::npos;
      }
    }
    if (at >= text.size()) return std::u32string::npos;
    if (token.kind == Token::One ? text[at] == '\n' : Fold(text[at]) != token.c) return std::u32string::npos;
    ++at;
  }
  return at;
}

std::u32string DeleteMatches(const std::vector<Token>& tokens, const std::u32string& text) {
  if (tokens.empty()) return text;
  std::u32string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    size_t end = MatchAt(tokens, 0, text, at);
    // An entry such as "**" keeps one star and matches an empty stretch. Requiring end > at treats
    // that as no match, so the character is copied and the scan moves on.
    if (end != std::u32string::npos && end > at) {
      // Scanning resumes behind the match, so matches do not overlap: "aa" removes two pairs from
      // "aaaaa" and keeps the last a.
      at = end;
    } else {
      out.push_back(text[at++]);
    }
  }
  return out;
}

// Strips white space around an entry, including the carriage return left by a CRLF word list;
// spaces inside it stay significant.
std::u32string Trim(const std::u32string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::string WordMatcher::Apply(const std::vector<std::string>& entries, const std::string& text,
                               bool removeNonAlphaNumeric) {
  std::u32string current = Decode(text);
  // Order matters, since each entry sees what the earlier ones left: "ab" and then "xy" reduce
  // "xaby" to nothing, while the reverse order leaves "xy".
  for (const std::string& entry : entries) current = DeleteMatches(Compile(Trim(Decode(entry))), current);
  if (removeNonAlphaNumeric) {
    std::u32string kept;
    // Raw bytes are neither word characters nor spaces, so they survive the deletions but not this
    // step.
    for (uint32_t c : current)
      if (IsWordCharacter(c) || c == '.' || IsSpace(c)) kept.push_back(c);
    current = std::move(kept);
  }
  return Encode(current);
}

}  // namespace korvath
