/*
 * Checks the ready payload by itself, without a room or an engine. CheckAndClean takes the id of
 * the receiving user, returns an empty string for an acceptable payload and a reason for a refused
 * one, and corrects the display name and level in place. The tests change a valid message
 * slightly, so that a refusal can be traced to the change. Card and rival rules need GameData to
 * be filled first.
 */
#include <gtest/gtest.h>

#include "cards/GameData.h"
#include "engine/ReadyMessage.h"
#include "platform/host/HeadlessHost.h"

using namespace korvath;

namespace {

// Makes a table of one row as wide as the card columns; only the name, id, type and rarity are
// filled, with the id doubling as the name.
GameData::Rows Card(const std::string& id, const std::string& type, int rarity) {
  GameData::Row row(GameData::cardColumns);
  row[GameData::nameIndex] = row[GameData::idIndex] = id;
  row[GameData::typeIndex] = type;
  row[GameData::rarityIndex] = std::to_string(rarity);
  return {row};
}

// The pinned knight is also unlocked and fits the first slot of the queen set up below, so the
// message passes with the tables loaded too.
ReadyMessage Valid() {
  return ReadyMessage{"", "Bob", {"archer", "knight"}, "queen", {"knight"}, 2, "bob", "1767225600_42_r"};
}

TEST(ReadyMessage, NamesAreCutAndCleanedAndTheLevelHeld) {
  ReadyMessage m = Valid();
  // The outer spaces, \x01 and the line break go first. The cut at 15 then leaves "Bo<b>b</b> the
  // " with a space at its end, which is trimmed as well, so 14 characters remain.
  m.displayName = "  Bo\x01\n<b>b</b> the Magnificent";
  m.experienceLevel = 99;
  EXPECT_EQ(m.CheckAndClean("alice"), "");
  EXPECT_EQ(m.displayName, "Bo<b>b</b> the");  // 15 characters, trimmed; markup is escaped where shown
  EXPECT_EQ(m.experienceLevel, 3);
  // Levels are held to 0 through 3: 99 became 3 above, and -4 becomes 0.
  m.experienceLevel = -4;
  m.CheckAndClean("alice");
  EXPECT_EQ(m.experienceLevel, 0);
  // The length is counted in characters, not bytes: É takes two bytes, yet 15 of the 16 characters
  // are kept.
  EXPECT_EQ(ReadyMessage::CleanName("Éowyn ÉowynÉowyn", 15), "Éowyn ÉowynÉowy");
}

TEST(ReadyMessage, IllFormedTextAndBidirectionalControlsAreCleanedOut) {
  struct Case {
    const char* what;
    std::string name;
    std::string clean;
  };
  // The literals are split before B and c because these are hex digits and would otherwise be read
  // as part of the preceding \x escape.
  const Case cases[] = {
      {"lead F5", "A\xF5\x80\x80\x80" "B", "AB"},
      {"lead F7", "A\xF7\xBF\xBF\xBF" "B", "AB"},
      {"a surrogate", "A\xED\xA0\x80" "B", "AB"},
      {"past U+10FFFF", "A\xF4\x90\x80\x80" "B", "AB"},
      {"an overlong slash", "A\xC0\xAF" "B", "AB"},
      {"a right-to-left override", "A\xE2\x80\xAE" "B", "AB"},
      {"an isolate", "A\xE2\x81\xA7" "B\xE2\x81\xA9", "AB"},
      {"well-formed text stays", "\xF0\x9F\x8F\xB0 \xC3\x89" "cu \xF4\x8F\xBF\xBF", "\xF0\x9F\x8F\xB0 \xC3\x89" "cu \xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadyMessage::CleanName(c.name, 15), c.clean);
    ReadyMessage m = Valid();
    m.gameIDPrefix = "1767225600_42_" + c.name;  // a prefix is refused rather than cleaned
    // The prefix passes exactly when cleaning would leave the name as it is.
    EXPECT_EQ(m.CheckAndClean("alice").empty(), c.name == c.clean);
  }
}

TEST(ReadyMessage, BadPayloadsAreRefused) {
  HeadlessHost host;
  auto* data = host.runtime().CreateObject("Data")->AddComponent<GameData>();
  auto check = [](auto change) {
    ReadyMessage m = Valid();
    change(m);
    return m.CheckAndClean("alice");
  };
  // Before the tables are loaded only the form is checked.
  EXPECT_EQ(check([](ReadyMessage& m) { m.unlockedCards = {"anything"}; }), "");

  data->RegisterCardData("archer", Card("archer", "Ranged", 1));
  data->RegisterCardData("knight", Card("knight", "Mounted", 1));
  // Not in the unlocked list of the valid message, yet it may be pinned: its rarity of 0 sets it
  // apart from the other cards here.
  data->RegisterCardData("peasant", Card("peasant", "Civic", 0));
  data->RegisterCardData("lancer", Card("lancer", "Mounted", 1));
  // The first slot takes Mounted cards and the second Civic ones. Knight and lancer thus compete
  // for one slot, peasant fits the other, and archer fits neither.
  Rival queen;
  queen.rivalID = "queen";
  queen.slots.resize(2);
  queen.slots[0].rules.push_back(SlotRule{SlotRuleType::CARD_TYPE, 0, 0, "Mounted", PhaseEnum::PHASE_NONE});
  queen.slots[1].rules.push_back(SlotRule{SlotRuleType::CARD_TYPE, 0, 0, "Civic", PhaseEnum::PHASE_NONE});
  data->rivals.push_back(queen);

  struct Case {
    const char* what;
    std::function<void(ReadyMessage&)> change;
    bool refused;
  };
  // Some cases rely on what Valid() already holds: with only archer unlocked, for example, the
  // knight is still pinned but no longer owned.
  std::vector<Case> cases{
      {"a valid payload", [](ReadyMessage&) {}, false},
      {"net player 0 named by either player", [](ReadyMessage& m) { m.userIDOfNetPlayer0 = "alice"; }, false},
      {"a starter card pinned without owning it",
       [](ReadyMessage& m) { m.pinnedCards = {"knight", "peasant"}; }, false},
      {"an empty user id", [](ReadyMessage& m) { m.userID = ""; }, true},
      {"a user id with a line break", [](ReadyMessage& m) { m.userID = "bo\nb"; }, true},
      {"net player 0 naming a third user", [](ReadyMessage& m) { m.userIDOfNetPlayer0 = "mallory"; }, true},
      {"an unknown card", [](ReadyMessage& m) { m.unlockedCards.push_back("dragon"); }, true},
      {"a card list beyond the bound",
       [](ReadyMessage& m) { m.unlockedCards.assign(ReadyMessage::MAX_CARDS + 1, "archer"); }, true},
      {"an unknown rival", [](ReadyMessage& m) { m.rivalID = "king"; }, true},
      {"a pinned card not owned", [](ReadyMessage& m) { m.unlockedCards = {"archer"}; }, true},
      {"a pinned card that fits no slot", [](ReadyMessage& m) { m.pinnedCards = {"archer"}; }, true},
      {"more pinned cards than slots", [](ReadyMessage& m) { m.pinnedCards = {"knight", "knight", "knight"}; }, true},
      {"the same card pinned twice", [](ReadyMessage& m) { m.pinnedCards = {"knight", "knight"}; }, true},
      {"two cards for the one slot that takes them",
       [](ReadyMessage& m) {
         // Both cards are owned and each fits the Mounted slot alone, so the refusal comes from
         // giving every pinned card a slot of its own.
         m.unlockedCards = {"knight", "lancer"};
         m.pinnedCards = {"knight", "lancer"};
       },
       true},
      {"the slots' cards in the other order", [](ReadyMessage& m) { m.pinnedCards = {"peasant", "knight"}; }, false},
      {"a prefix with control characters", [](ReadyMessage& m) { m.gameIDPrefix = "1_2\r_r"; }, true},
  };
  for (const Case& c : cases) EXPECT_EQ(!check(c.change).empty(), c.refused) << c.what;
}

}  // namespace
