#include <gtest/gtest.h>

#include <string>

#include "platform/files/TextAssets.h"
#include "platform/host/HeadlessHost.h"
#include "services/WordFilter.h"

using namespace korvath;

namespace {

WordFilter* MakeFilter(HeadlessHost& host, const std::string& list) {
  return host.runtime().CreateObject("WordFilter")->AddComponent<WordFilter>(list);
}

struct FilterCase {
  const char* list;
  const char* text;
  bool strip;
  const char* expected;
};

TEST(WordFilterTest, WildcardsCaseAndStrip) {
  const FilterCase cases[] = {
      {"*abc", "xxabcyy", false, "xxyy"},          // a leading star keeps the text before the match
      {"abc*", "xxabcyy", false, "xxyy"},          // a trailing star takes nothing
      {"a*c", "zabbcbc", false, "zbc"},            // to the nearest c
      {"a*c", "za\nbc", false, "za\nbc"},          // never across a line break
      {"a?c", "abc aXc ac", false, "  ac"},        // exactly one character
      {"abc", "xABCy", false, "xy"},               // case ignored
      {"straße", "STRASSE Straße", false, "STRASSE "},
      {"ärger", "ÄRGER!", false, "!"},             // case ignored beyond ASCII
      {"", "keep me", false, "keep me"},           // an empty entry changes nothing
      {"  abc \r", "abc", false, ""},              // entries are trimmed
      {"bc\nac", "abcc", false, ""},                // each entry works on the previous result
      {"a.c", "abc a.c", false, "abc "},            // other characters stand for themselves
      {"", "Hi, there! v1.2_ü", true, "Hi there v1.2_ü"},
      {"", "日本語、テスト", true, "日本語テスト"},
      {"x", "\xff" "ax\xc3", false, "\xff" "a\xc3"},  // broken bytes survive untouched
      // Combining marks belong to their letters, in every script.
      {"", "น้ำ!", true, "น้ำ"},
      {"", "नमस्ते, दोस्त", true, "नमस्ते दोस्त"},
      {"", "e\u0301te\u0301?", true, "e\u0301te\u0301"},
      // Every Unicode white space is white space: kept by the strip, trimmed from entries.
      {"", "a\u00A0b\u3000c\u2009d", true, "a\u00A0b\u3000c\u2009d"},
      {"\u00A0abc\u2003", "xabcx", false, "xx"},
      // Letters compare by simple case folding.
      {"\u0130", "Istanbul is big \u0130", false, "Istanbul is big "},
      {"i", "\u0130", false, "\u0130"},
      {"\u03C3", "\u03A3\u03C2", false, ""},          // capital, final and plain sigma
      {"\u00B5", "\u03BC\u039C", false, ""},          // the micro sign is a mu
      {"s", "\u017F", false, ""},                       // long s
  };
  HeadlessHost host;
  for (const FilterCase& c : cases) {
    WordFilter* filter = MakeFilter(host, c.list);
    EXPECT_EQ(filter->FilterText(std::string(c.text), c.strip), c.expected) << c.list << " / " << c.text;
  }
}

TEST(WordFilterTest, AbsentTextGivesEmptyAndListKeepsEveryLine) {
  HeadlessHost host;
  WordFilter* filter = MakeFilter(host, "a\n\nb\r\n");
  EXPECT_EQ(filter->FilterText(nullptr, false), "");
  EXPECT_EQ(filter->filteredWords.size(), 4u);
}

TEST(WordFilterTest, TheShippedListFiltersInTheScene) {
  HeadlessHost host;
  TextAssets::SetFolder(KORVATH_SOURCE_DATA_DIR);
  auto list = TextAssets::Load("wordlist.txt");
  ASSERT_TRUE(list);
  WordFilter* filter = MakeFilter(host, *list);
  EXPECT_EQ(WordFilter::instance, filter);
  EXPECT_GT(filter->filteredWords.size(), 20u);
  EXPECT_EQ(filter->FilterText(std::string("Merchants of the North"), true), "Merchants of the North");
  EXPECT_EQ(filter->FilterText(std::string("the SHITty guild"), true), "the ty guild");
}

}  // namespace
