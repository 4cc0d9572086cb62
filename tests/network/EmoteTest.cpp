/*
 * Checks what a computer opponent says and which typed messages may be shown. The profile gets the
 * event, the time and the random draw from the caller, so each answer is exact, and an empty
 * string means silence. Between calls the profile remembers when it last spoke and what it said,
 * so the asks within a case depend on their order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "opponents/AIEmoteProfile.h"
#include "opponents/EmoticonManager.h"

using namespace korvath;

namespace {

using E = AIEmoteProfile;

TEST(AIEmoteProfile, NormalProfileRouletteCoolDownAndHalving) {
  struct Ask {
    E::EMOTE_EVENT_TYPE event;
    std::string userEmote;
    float now;
    double r;
    std::string said;
  };
  struct Case {
    std::string what;
    std::vector<Ask> asks;
  };
  // Only a spoken phrase starts the cool-down: the silent ask at 10 does not delay the one at 15,
  // which is already allowed. In the halving case 0.04 succeeds at first, but after that 0.03
  // fails and 0.025 passes.
  std::vector<Case> cases = {
      {"good luck for draws in (0, 0.3]", {{E::START_GAME, "", 0, 0.2, "Good Luck!"}}},
      {"silence at exactly 0", {{E::START_GAME, "", 0, 0, ""}}},
      {"silence above 0.3", {{E::START_GAME, "", 0, 0.31, ""}}},
      {"the cool-down holds 15 seconds",
       {{E::POSITIVE, "", 0, 0.01, "Ha Ha!"}, {E::NEGATIVE, "", 10, 0.01, ""}, {E::NEGATIVE, "", 15, 0.01, "*Sob*"}}},
      {"a phrase said once halves",
       {{E::POSITIVE, "", 0, 0.04, "Ha Ha!"}, {E::POSITIVE, "", 20, 0.03, ""}, {E::POSITIVE, "", 20, 0.025, "Ha Ha!"}}},
      {"no answer to thanks or to a custom message",
       {{E::RESPONSE, "Thanks!", 0, 0.01, ""}, {E::RESPONSE, "see you", 0, 0.01, ""}}},
      {"well played answers with thanks in (0.1, 0.25]", {{E::RESPONSE, "Well Played!", 0, 0.2, "Thanks!"}}},
      {"good luck is said once a match",
       {{E::RESPONSE, "Good Luck!", 0, 0.1, "Good Luck!"}, {E::START_GAME, "", 30, 0.01, ""},
        {E::RESPONSE, "Good Luck!", 60, 0.01, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new profile for each case, so that no cool-down or used phrase carries over.
    AIEmoteProfile profile;
    profile.SetNormalProfile();
    for (const Ask& ask : c.asks) EXPECT_EQ(profile.GenerateEmoteIfNecessary(ask.event, ask.userEmote, ask.now, ask.r), ask.said);
  }
}

TEST(AIEmoteProfile, ANewProfileForgetsTheMatch) {
  AIEmoteProfile profile;
  profile.SetNormalProfile();
  EXPECT_EQ(profile.GenerateEmoteIfNecessary(E::START_GAME, "", 100, 0.1), "Good Luck!");
  profile.SetNormalProfile();
  // One second after the first phrase, both the cool-down and the once-a-match rule would silence
  // this, so setting the profile must clear both.
  EXPECT_EQ(profile.GenerateEmoteIfNecessary(E::START_GAME, "", 101, 0.1), "Good Luck!");
}

TEST(EmoteText, PhrasesPassAndMessagesAreCountedInCharactersAndKeptAsTyped) {
  std::string cyrillic;
  // This letter takes two bytes in UTF-8, which tells a limit in characters from one in bytes.
  for (int i = 0; i < 120; ++i) cyrillic += "\u0416";
  struct Case {
    std::string sent;
    std::optional<std::string> shown;
  };
  // Control characters are dropped without a space in their place. A text over 120 characters is
  // refused, not cut, and so is a blank one. The last row ends in a lead byte without its
  // continuation, which is invalid UTF-8, and the whole message is refused.
  for (const Case& c : std::vector<Case>{{"Good Luck!", "Good Luck!"},
                                          {"*Sob*", "*Sob*"},
                                          {"nice one", "nice one"},
                                          {"<b>big</b> win .g1.", "<b>big</b> win .g1."},  // the bubble shows no markup
                                          {"line\nbreak\x01", "linebreak"},
                                          {"", std::nullopt},
                                          {" \t ", std::nullopt},
                                          {std::string(120, 'a'), std::string(120, 'a')},
                                          {std::string(121, 'a'), std::nullopt},
                                          {cyrillic, cyrillic},  // 240 bytes
                                          {cyrillic + "\u0416", std::nullopt},
                                          {"broken \xC3", std::nullopt}}) {
    SCOPED_TRACE(c.sent);
    EXPECT_EQ(EmoticonManager::CleanEmote(c.sent), c.shown);
  }
}

}  // namespace
