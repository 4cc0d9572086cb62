/*
 * Registers a few commands on a console, feeds it typed lines, and checks what ran and what was
 * printed. Each handler writes its arguments to one list, so a line that was refused leaves that
 * list unchanged. Execute splits the line, finds the command, checks and converts the arguments,
 * and returns whether the command ran through; failures end in an error line in the output. Some
 * commands are marked as cheats and need developer mode, which is off until a test turns it on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/DevConsole.h"
#include "platform/runtime/Log.h"

using namespace korvath;

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The level has no default and is therefore required; the two arguments after it may be left
    // out.
    console.Register({"SetDifficulty", "picks the computer's level",
                      {ConsoleArg::Enum("level", {{"AI_NORMAL", 0}, {"AI_HARD", 1}}),
                       ConsoleArg::Float("speed", 1.0f), ConsoleArg::Bool("fast", false)},
                      false,
                      [this](const ConsoleArgs& a) {
                        // An enum argument can be read both ways: as its registered name and as
                        // the number paired with that name.
                        ran.push_back(a.String("level") + "=" + std::to_string(a.Int("level")) + " " +
                                      std::to_string(a.Float("speed")) + " " + (a.Bool("fast") ? "fast" : "slow"));
                      }});
    console.Register({"AddCoins", "gives coins", {ConsoleArg::Int("amount")}, true,
                      [this](const ConsoleArgs& a) { ran.push_back("coins " + std::to_string(a.Int("amount"))); }});
    console.Register({"Say", "", {ConsoleArg::String("text"), ConsoleArg::String("to", "all")}, false,
                      [this](const ConsoleArgs& a) { ran.push_back(a.String("text") + "|" + a.String("to")); }});
  }
  std::string LastLine() const { return console.output().empty() ? "" : console.output().back().text; }
  // Needs at least one line of output, unlike LastLine, which answers an empty console with an
  // empty string.
  ConsoleLineKind LastKind() const { return console.output().back().kind; }

  DevConsole console;
  std::vector<std::string> ran;
};

TEST_F(ConsoleTest, ArgumentsAreTypedWithDefaultsAndEnumValues) {
  EXPECT_TRUE(console.Execute("SetDifficulty AI_HARD 0.5 yes"));
  EXPECT_TRUE(console.Execute("  setdifficulty ai_normal  "));  // any case; defaults fill in
  // The names come back in their registered spelling, even for ai_normal typed in lower case. The
  // six decimals come from std::to_string.
  EXPECT_EQ(ran, (std::vector<std::string>{"AI_HARD=1 0.500000 fast", "AI_NORMAL=0 1.000000 slow"}));
}

TEST_F(ConsoleTest, QuotedWordsKeepSpacesAndEscapes) {
  EXPECT_TRUE(console.Execute(R"(Say "hello  there" "a \"b\" \\c")"));
  // An empty pair of quotes is still an argument, so text is present but empty and not reported as
  // missing.
  EXPECT_TRUE(console.Execute(R"(Say "")"));
  // Quotes may open and close inside a word: the pieces join into the single argument "toge
  // therx".
  EXPECT_TRUE(console.Execute(R"(Say to"ge ther"x)"));
  EXPECT_EQ(ran, (std::vector<std::string>{R"(hello  there|a "b" \c)", "|all", "toge therx|all"}));
  EXPECT_FALSE(console.Execute(R"(Say "open)"));
  EXPECT_EQ(LastLine(), "unterminated quote");
}

TEST_F(ConsoleTest, BadLinesGiveClearErrorLines) {
  struct Case {
    const char* line;
    const char* error;
  };
  // In the usage text, angle brackets mark a required argument and square brackets an optional one
  // with its default. Arguments go by position, so "fast" typed second is read as the speed and
  // refused as a number.
  const Case cases[] = {
      {"Jump", "unknown command \"Jump\" (type help for the list)"},
      {"SetDifficulty", "missing <level:AI_NORMAL|AI_HARD>; usage: SetDifficulty <level:AI_NORMAL|AI_HARD> "
                        "[speed:float=1] [fast:bool=false]"},
      {"SetDifficulty AI_EASY", "level: \"AI_EASY\" is none of AI_NORMAL, AI_HARD; usage: SetDifficulty "
                                "<level:AI_NORMAL|AI_HARD> [speed:float=1] [fast:bool=false]"},
      {"SetDifficulty AI_HARD fast", "speed: \"fast\" is not a number; usage: SetDifficulty "
                                     "<level:AI_NORMAL|AI_HARD> [speed:float=1] [fast:bool=false]"},
      {"SetDifficulty AI_HARD 1 maybe", "fast: \"maybe\" is not true or false; usage: SetDifficulty "
                                        "<level:AI_NORMAL|AI_HARD> [speed:float=1] [fast:bool=false]"},
      {"Say a b c", "too many arguments; usage: Say <text:text> [to:text=all]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_FALSE(console.Execute(c.line));
    EXPECT_EQ(LastLine(), c.error);
    EXPECT_EQ(LastKind(), ConsoleLineKind::Error);
  }
  // Without this the cheat would be refused before its argument is looked at.
  console.SetDeveloperMode(true);
  // A fraction, trailing letters, and a number beyond the 32-bit limit of 2147483647: none may be
  // rounded or cut to fit.
  for (const char* line : {"AddCoins 1.5", "AddCoins 12x", "AddCoins 99999999999"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(console.Execute(line));
    EXPECT_EQ(LastKind(), ConsoleLineKind::Error);
  }
  EXPECT_EQ(LastLine(), "amount: \"99999999999\" is out of range; usage: AddCoins <amount:int>");
  EXPECT_TRUE(ran.empty());
}

TEST_F(ConsoleTest, CheatsRunOnlyInDeveloperMode) {
  EXPECT_FALSE(console.Execute("AddCoins 100"));
  EXPECT_EQ(LastLine(), "\"AddCoins\" is a cheat and runs only in developer mode (start with --dev)");
  EXPECT_TRUE(ran.empty());
  console.SetDeveloperMode(true);
  // The minus sign belongs to the number; negative amounts are accepted.
  EXPECT_TRUE(console.Execute("AddCoins -5"));
  EXPECT_EQ(ran, (std::vector<std::string>{"coins -5"}));
}

TEST_F(ConsoleTest, HistoryAndOutputKeepWhatWasEntered) {
  console.Execute("Say hi");
  console.Execute("Say hi");
  console.Execute("   ");
  console.Execute("Jump");
  console.Execute("help AddCoins");
  // The repeated line is kept once and the blank one not at all, but Jump stays although it
  // failed, so it can be recalled and corrected.
  EXPECT_EQ(console.history(), (std::deque<std::string>{"Say hi", "Jump", "help AddCoins"}));
  EXPECT_EQ(console.output().front(), (ConsoleLine{ConsoleLineKind::Input, "> Say hi"}));
  EXPECT_EQ(LastLine(), "  gives coins");
  // Each line differs from the one before, so none is dropped as a repeat. The history fills to
  // its limit, loses its oldest entries and keeps the newest at the back.
  for (int i = 0; i < 300; ++i) console.Execute("Say " + std::to_string(i));
  EXPECT_EQ(console.history().size(), DevConsole::kMaxHistory);
  EXPECT_EQ(console.history().back(), "Say 299");
  EXPECT_LE(console.output().size(), DevConsole::kMaxOutput);
}

TEST_F(ConsoleTest, HelpListsCommandsAndMarksCheats) {
  EXPECT_TRUE(console.Execute("help"));
  std::vector<std::string> lines;
  for (const ConsoleLine& line : console.output()) lines.push_back(line.text);
  // Sorted by name and not by registration, since SetDifficulty was registered first. Cheats are
  // listed even with developer mode off, and Say, having no description, gets no dash.
  EXPECT_EQ(lines, (std::vector<std::string>{"> help", "commands (help <command> for its arguments):",
                                             "  AddCoins (cheat) - gives coins", "  Say",
                                             "  SetDifficulty - picks the computer's level"}));
}

TEST_F(ConsoleTest, FailingCommandIsAbandonedAndUnregisterWorksFromInside) {
  // Reads an argument it never declared. The failure must end in an error line and a false result,
  // not escape from Execute.
  console.Register({"Broken", "", {}, false, [](const ConsoleArgs& a) { a.Int("nothing"); }});
  // Removes its own entry while its handler is still running, so the handler has to outlive the
  // entry.
  console.Register({"Once", "", {}, false, [this](const ConsoleArgs&) { console.Unregister("Once"); }});
  EXPECT_FALSE(console.Execute("Broken"));
  EXPECT_EQ(LastLine(), "\"Broken\" failed (see the log)");
  EXPECT_TRUE(console.Execute("Once"));
  EXPECT_FALSE(console.Has("Once"));
}

TEST_F(ConsoleTest, BadRegistrationsAreFatal) {
  // A valid handler, so that each registration below fails for its own fault alone.
  auto noop = [](const ConsoleArgs&) {};
  // Names are compared without regard to case, so this collides with AddCoins; help on the next
  // line is taken by the console itself.
  EXPECT_THROW(console.Register({"addcoins", "", {}, false, noop}), FatalError);
  EXPECT_THROW(console.Register({"help", "", {}, false, noop}), FatalError);
  EXPECT_THROW(console.Register({"two words", "", {}, false, noop}), FatalError);
  EXPECT_THROW(console.Register({"NoRun", "", {}, false, nullptr}), FatalError);
  // A required argument after an optional one could never be told apart by position.
  EXPECT_THROW(console.Register({"Order", "", {ConsoleArg::Int("a", 1), ConsoleArg::Int("b")}, false, noop}),
               FatalError);
  EXPECT_THROW(console.Register({"Empty", "", {ConsoleArg::Enum("e", {})}, false, noop}), FatalError);
  // The default B is not among the choices, so leaving the argument out would have no value to
  // give.
  EXPECT_THROW(console.Register({"BadDefault", "", {ConsoleArg::Enum("e", {{"A", 0}}, "B")}, false, noop}),
               FatalError);
}

}  // namespace
