/*
 * Splits marked-up text into styled runs that point back into the source. Parse works in three
 * passes: it collects everything that reads as a tag, marks the tags that pair up as active, then
 * walks the active ones and emits the text between them. Inactive tags are skipped in the last
 * pass, which leaves them inside the visible text. PlainText joins the same runs, so it agrees
 * with Parse on what is visible.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>
#include <string>

namespace korvath {

namespace {

struct NamedColor {
  const char* name;
  Color color;
};

constexpr std::array<NamedColor, 23> kNamedColors{{
    {"aqua", {0, 1, 1}},          {"black", {0, 0, 0}},          {"blue", {0, 0, 1}},
    {"brown", {0.65f, 0.16f, 0.16f}}, {"clear", {0, 0, 0, 0}},   {"cyan", {0, 1, 1}},
    {"darkblue", {0, 0, 0.63f}},  {"fuchsia", {1, 0, 1}},        {"gray", {0.5f, 0.5f, 0.5f}},
    {"green", {0, 0.5f, 0}},      {"grey", {0.5f, 0.5f, 0.5f}},  {"lightblue", {0.68f, 0.85f, 0.9f}},
    {"lime", {0, 1, 0}},          {"magenta", {1, 0, 1}},        {"maroon", {0.5f, 0, 0}},
    {"navy", {0, 0, 0.5f}},       {"olive", {0.5f, 0.5f, 0}},    {"orange", {1, 0.65f, 0}},
    {"purple", {0.5f, 0, 0.5f}},  {"red", {1, 0, 0}},            {"silver", {0.75f, 0.75f, 0.75f}},
    {"white", {1, 1, 1}},         {"yellow", {1, 1, 0}},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

enum class TagKind { OpenBold, CloseBold, OpenColor, CloseColor };

struct Tag {
  size_t start, length;
  TagKind kind;
  Color color;
  bool active = false;
};

// The tag starting at source[i] ('<'), if it is one.
bool ReadTag(std::string_view source, size_t i, Tag& tag) {
  size_t close = source.find('>', i);
  if (close == std::string_view::npos) return false;
  // The body runs to the first '>' and must match exactly, in lower case and without spaces. For
  // "<<b>" the first '<' yields the body "<b" and fails; Parse then tries the second '<' and finds
  // the tag.
  std::string_view body = source.substr(i + 1, close - i - 1);
  tag.start = i;
  tag.length = close - i + 1;
  if (body == "b") {
    tag.kind = TagKind::OpenBold;
  } else if (body == "/b") {
    tag.kind = TagKind::CloseBold;
  } else if (body == "/color") {
    tag.kind = TagKind::CloseColor;
  } else if (body.starts_with("color=")) {
    std::string_view value = body.substr(6);
    // Quotes are stripped only as a matching pair; the size check stops a lone quote from counting
    // as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    if (!RichText::ParseColor(value, tag.color)) return false;
    tag.kind = TagKind::OpenColor;
  } else {
    return false;
  }
  return true;
}

bool IsOpen(TagKind k) { return k == TagKind::OpenBold || k == TagKind::OpenColor; }
TagKind Opener(TagKind close) { return close == TagKind::CloseBold ? TagKind::OpenBold : TagKind::OpenColor; }

}  // namespace

bool RichText::ParseColor(std::string_view value, Color& out) {
  if (!value.empty() && value.front() == '#') {
    if (value.size() != 7 && value.size() != 9) return false;
    float channels[4] = {1, 1, 1, 1};
    // "#FF8000" fills three channels with 1, 128/255 and 0, and alpha keeps its default of 1; nine
    // characters fill all four. On a bad digit out is left untouched.
    for (size_t c = 0; c * 2 + 1 < value.size(); ++c) {
      int hi = HexDigit(value[1 + c * 2]), lo = HexDigit(value[2 + c * 2]);
      if (hi < 0 || lo < 0) return false;
      channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  std::string lower(value);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 can be where char is signed.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const NamedColor& named : kNamedColors)
    if (lower == named.name) {
      out = named.color;
      return true;
    }
  return false;
}

std::string RichText::PlainText(std::string_view source) {
  std::vector<TextRun> runs;
  Parse(source, runs);
  std::string plain;
  for (const TextRun& run : runs) plain.append(source.substr(run.start, run.length));
  return plain;
}

void RichText::Parse(std::string_view source, std::vector<TextRun>& runs) {
  runs.clear();
  std::vector<Tag> tags;
  for (size_t i = source.find('<'); i != std::string_view::npos; i = source.find('<', i + 1)) {
    Tag tag;
    if (ReadTag(source, i, tag)) {
      tags.push_back(tag);
      // Leaves i on the '>', so the next search starts just after the tag.
      i += tag.length - 1;
    }
  }

  // Pair the tags: a closing tag closes the innermost open tag when that is of its kind.
  std::vector<size_t> open;
  // In "<b><color=red>x</b></color>" the innermost open tag at "</b>" is the colour, so "</b>" is
  // ignored; "</color>" then pairs. Both bold tags stay visible, and "x</b>" is red.
  for (size_t t = 0; t < tags.size(); ++t) {
    if (IsOpen(tags[t].kind)) {
      open.push_back(t);
    } else if (!open.empty() && tags[open.back()].kind == Opener(tags[t].kind)) {
      tags[open.back()].active = true;
      tags[t].active = true;
      open.pop_back();
    }
  }

  std::vector<Color> colors;
  int boldDepth = 0;
  size_t pos = 0;
  auto emit = [&](size_t end) {
    if (end <= pos) return;
    TextRun run;
    run.start = pos;
    run.length = end - pos;
    run.hasColor = !colors.empty();
    if (run.hasColor) run.color = colors.back();
    run.bold = boldDepth > 0;
    runs.push_back(run);
  };
  // Active tags are properly nested, so colors is never popped while empty and boldDepth never
  // drops below zero.
  for (const Tag& tag : tags) {
    if (!tag.active) continue;
    // The text before the tag must go out before the style changes.
    emit(tag.start);
    switch (tag.kind) {
      case TagKind::OpenBold: ++boldDepth; break;
      case TagKind::CloseBold: --boldDepth; break;
      case TagKind::OpenColor: colors.push_back(tag.color); break;
      case TagKind::CloseColor: colors.pop_back(); break;
    }
    pos = tag.start + tag.length;
  }
  emit(source.size());
}

}  // namespace korvath
