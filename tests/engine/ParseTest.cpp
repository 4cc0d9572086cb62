/*
 * Pins down the text parsers of the engine: splitting a line into fields, and reading integers,
 * scaled integers and floating-point numbers. Line splitting is checked twice, against a table of
 * hand-written cases and against a regular expression on random lines. The number tests fix two
 * ways of failing that callers must tell apart: integer parsing answers 0 for bad text, while
 * float and double parsing throw.
 */
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameEngine.h"

using namespace korvath;

namespace {

using Fields = std::vector<std::string>;

// One input with the results of both modes of ParseLine. The second list is the first with its
// empty fields dropped, so "a,,b" gives three fields or two.
struct LineCase {
  std::string input;
  Fields withEmpty;
  Fields withoutEmpty;
};

TEST(ParseLineTest, Table) {
  const LineCase cases[] = {
      {"a,,b", {"a", "", "b"}, {"a", "b"}},
      {"a,", {"a", ""}, {"a"}},
      {"", {""}, {}},
      {"\"x, y\",z", {"x, y", "z"}, {"x, y", "z"}},
      {"\" q \"", {"q"}, {"q"}},
      {"\"ab\"c,d", {"ab", "d"}, {"ab", "d"}},                  // text after a closing quote is skipped
      {"\"a\"\"b\",c", {"a\"\"b", "c"}, {"a\"\"b", "c"}},        // doubled quotes stay doubled
      {"\"\",b", {"", "b"}, {"b"}},
      {"x\"y\",z", {"x\"y", "z"}, {"x\"y", "z"}},                // a quote inside a field opens nothing
      {"\"open,x", {"open", "x"}, {"open", "x"}},                // an unclosed quote is an ordinary field
      {"\"a\"\"", {"a"}, {"a"}},                                 // closes on the last doubled quote
      {"\"a\" ,\"b\"", {"a", "b"}, {"a", "b"}},
      {" a ,\tb\r", {"a", "b"}, {"a", "b"}},
      {"a,\xC2\xA0\x62\xE3\x80\x80", {"a", "b"}, {"a", "b"}},  // Unicode spaces are white space too
      {"\xC3\xA9,\xE2\x80\x83x\xC3\xA9", {"\xC3\xA9", "x\xC3\xA9"}, {"\xC3\xA9", "x\xC3\xA9"}},  // other letters stay
      {",a,b", {"", "a", "b"}, {"a", "b"}},                      // an empty first field keeps the rest
      {",,", {"", "", ""}, {}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(GameEngine::ParseLine(c.input, true), c.withEmpty) << c.input;
    EXPECT_EQ(GameEngine::ParseLine(c.input, false), c.withoutEmpty) << c.input;
  }
}

// Each field is a match of the table pattern, cleaned of its comma, outer quotes and white space.
TEST(ParseLineTest, AgreesWithThePatternOnRandomLines) {
  // A field starts at the line start or at a comma, and the quoted form is tried first, so commas
  // between quotes stay inside the field.
  const std::regex pattern("(?:^|,)(\"(?:[^\"]+|\"\")*\"|[^,]*)");
  // Quotes go before blanks, and that order shows: in a field of blank, quote, a, quote, the
  // leading blank shields the first quote and only the last one is dropped.
  auto clean = [](std::string f) {
    f.erase(0, f.find_first_not_of(','));
    f.erase(0, f.find_first_not_of('"'));
    f.erase(f.find_last_not_of('"') + 1);
    f.erase(0, f.find_first_not_of(" \t"));
    f.erase(f.find_last_not_of(" \t") + 1);
    return f;
  };
  // The fixed seed repeats the same 5000 lines on every run, so a failure can be reproduced.
  std::mt19937 random(20240601);
  const char alphabet[] = {'a', ',', '"', ' ', '\t'};
  for (int i = 0; i < 5000; ++i) {
    std::string line;
    // Zero to nine characters, so empty lines are covered as well.
    for (int n = static_cast<int>(random() % 10); n > 0; --n) line += alphabet[random() % 5];
    Fields expected;
    for (std::sregex_iterator it(line.begin(), line.end(), pattern), end; it != end; ++it)
      expected.push_back(clean(it->str()));
    ASSERT_EQ(GameEngine::ParseLine(line, true), expected) << "[" << line << "]";
  }
}

// Text out of range is not held to the limits: 2147483648, one past the largest int, gives 0 like
// any other bad text.
TEST(ParseTest, Integers) {
  const std::pair<std::string, int> cases[] = {
      {" 42 ", 42},  {"-7", -7},       {"+5", 5},   {"\t12\r\n", 12},        {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},      {"4.5", 0},  {"", 0},                 {"2147483648", 0},
      {"99999999999999999999", 0},     {"1 2", 0},  {"- 5", 0},              {"--5", 0},
      {"abc", 0},    {"0x10", 0},      {"-", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(GameEngine::Parse(text), value) << "[" << text << "]";
}

TEST(ParseTest, ScalingRoundsHalfToEven) {
  // 2.5 becomes 2 and 3.5 becomes 4: a half goes to the even neighbour.
  EXPECT_EQ(GameEngine::ParseWithScaling("5", 0.5f), 2);
  EXPECT_EQ(GameEngine::ParseWithScaling("7", 0.5f), 4);
  EXPECT_EQ(GameEngine::ParseWithScaling("3", 0.5f), 2);
  EXPECT_EQ(GameEngine::ParseWithScaling("-5", 0.5f), -2);
  EXPECT_EQ(GameEngine::ParseWithScaling("10", 1.26f), 13);
  EXPECT_EQ(GameEngine::ParseWithScaling("oops", 2), 0);
  EXPECT_EQ(GameEngine::ParseWithScaling("2000000000", 4), INT32_MAX);  // held to the int range
}

TEST(ParseTest, FloatsAndDoubles) {
  EXPECT_FLOAT_EQ(GameEngine::ParseFloat("1.5"), 1.5f);
  EXPECT_FLOAT_EQ(GameEngine::ParseFloat(" -2e3 "), -2000.0f);
  EXPECT_FLOAT_EQ(GameEngine::ParseFloat("+0.25"), 0.25f);
  EXPECT_EQ(GameEngine::ParseDouble("0.1"), 0.1);
  for (const char* bad : {"", " ", "abc", "1.5x", "+-1", "1,5"}) {
    EXPECT_THROW(GameEngine::ParseFloat(bad), std::invalid_argument) << bad;
    EXPECT_THROW(GameEngine::ParseDouble(bad), std::invalid_argument) << bad;
  }
  // Well-formed but too large for a float, hence a different exception from the malformed texts
  // above.
  EXPECT_THROW(GameEngine::ParseFloat("1e60"), std::out_of_range);
}

}  // namespace
