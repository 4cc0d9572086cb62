/*
 * Splits the word list into entries and leaves the matching to WordMatcher.
 */
#include "services/WordFilter.h"

#include "services/WordMatcher.h"

namespace korvath {

WordFilter::WordFilter(const std::string& badwordsData) {
  instance = this;
  size_t start = 0;
  for (;;) {
    size_t end = badwordsData.find('\n', start);
    // On the last line end is npos, and substr clips the count. A final newline therefore adds an
    // empty entry, which deletes nothing.
    filteredWords.push_back(badwordsData.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

WordFilter::~WordFilter() {
  if (instance == this) instance = nullptr;
}

std::string WordFilter::FilterText(const std::string* text, bool removeNonAlphaNumeric) const {
  if (!text) return "";
  return WordMatcher::Apply(filteredWords, *text, removeNonAlphaNumeric);
}

}  // namespace korvath
