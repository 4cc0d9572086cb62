#pragma once

#include <string>
#include <vector>

#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"

namespace korvath {

// Deletes listed words from texts players type for others to see (alliance names and
// descriptions, custom chat messages). In an entry "*" is the shortest run of characters within
// a line and "?" exactly one character; matching ignores letter case and implies no word
// boundaries.
class WordFilter : public Component {
 public:
  static constexpr InContext<&MatchContext::wordFilter> instance{};

  // The word list's text: one entry per line, every line an entry, in file order.
  explicit WordFilter(const std::string& badwordsData);
  ~WordFilter() override;

  std::vector<std::string> filteredWords;

  // The text with every match of every entry deleted, entry by entry; with removeNonAlphaNumeric
  // also every character that is neither a word character, ".", nor white space. An absent
  // text (nullptr) gives "".
  std::string FilterText(const std::string* text, bool removeNonAlphaNumeric) const;
  std::string FilterText(const std::string& text, bool removeNonAlphaNumeric) const {
    return FilterText(&text, removeNonAlphaNumeric);
  }
};

}  // namespace korvath
