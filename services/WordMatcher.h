#pragma once

#include <string>
#include <vector>

namespace korvath {

// The word filter's rule, apart from its scene component: deletes every match of every entry
// from a text, entry by entry, over UTF-8 code points ("*" the shortest run within a line, "?"
// one character, letter case ignored); bytes that are not UTF-8 pass through untouched.
class WordMatcher {
 public:
  static std::string Apply(const std::vector<std::string>& entries, const std::string& text,
                           bool removeNonAlphaNumeric);
};

}  // namespace korvath
