// The abilities of the real card table: every line can fire, and the table uses the whole language.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "abilities/Ability.h"
#include "abilities/AbilityFactory.h"
#include "abilities/DestroyCard.h"
#include "abilities/GiveShield.h"
#include "abilities/SetPlayerProperty.h"
#include "abilities/SwapStat.h"
#include "cards/Card.h"
#include "tests/cards/CardsTestScene.h"

namespace korvath {
namespace {

// The triggers the engine fires at a card; None and PreMove never come.
const std::set<AbilityTrigger> kFired = {
    AbilityTrigger::PLACE,        AbilityTrigger::PRE_COMBAT,   AbilityTrigger::POST_COMBAT,
    AbilityTrigger::END_OF_TURN,  AbilityTrigger::ALWAYS,       AbilityTrigger::DISCARD_PRE_RESOLUTION,
    AbilityTrigger::PRE_DESTROYED, AbilityTrigger::EACH_PLACE,  AbilityTrigger::DAMAGED,
    AbilityTrigger::PRE_DRAFT,    AbilityTrigger::POST_DRAFT,   AbilityTrigger::SELECT_DRAFT_CARD,
    AbilityTrigger::POST_MOVE,    AbilityTrigger::PRE_SACRIFICE, AbilityTrigger::CONQUER};

// gtest builds a fresh fixture for each TEST_F, so each test loads the table anew. The constructor
// collects the card types, ability kinds and triggers that occur in the rows. WhyNot checks
// selectors against the types and triggers, and the coverage test compares the kinds and triggers
// with its own lists.
class AbilityDataTest : public ::testing::Test {
 protected:
  AbilityDataTest() {
    // Binary mode hands the loader the bytes as they are on disk. A file that fails to open leaves
    // the text empty and raises nothing here; the size check in the first test reports it.
    std::ifstream file(std::string(KORVATH_SOURCE_DATA_DIR) + "/cards.csv", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    scene.data->LoadCardData(text.str());
    for (const auto& [id, rows] : scene.data->cardDataByCardID) {
      // The type is taken from a card's first row alone, while each of its rows can hold an
      // ability and is scanned below.
      types.insert(rows.front()[GameData::typeIndex]);
      for (const GameData::Row& row : rows) {
        // A row without a kind makes no ability, so its trigger cell must not count as used.
        if (row[GameData::effectIndex].empty()) continue;
        kinds.insert(row[GameData::effectIndex]);
        triggers.insert(AbilityFactory::ParseAbilityTrigger(row[GameData::triggerIndex]));
      }
    }
    // Added by hand so that a selector naming this type passes even when no table row has it.
    types.insert(Card::TYPE_RUINS);
  }

  // Why the ability can never fire, or empty.
  std::string WhyNot(const Ability& ability) const {
    // The checks run in order and the first reason found is returned, so a line with two faults
    // shows the second only once the first is gone.
    if (!kFired.count(ability.trigger)) return "a trigger the engine never fires";
    if (ability.target.type == AbilityTargetType::NONE) return "no target";
    // Both selectors get the same two checks. A condition may be left unset, which is why only the
    // target is tested for NONE above.
    for (const AbilityTarget* selector : {&ability.target, &ability.condition}) {
      if (selector->type == AbilityTargetType::CARD_TYPE && !types.count(selector->cardType))
        return "a type no card has: " + selector->cardType;
      if (selector->abilityTrigger != AbilityTrigger::NONE && !triggers.count(selector->abilityTrigger))
        return "a trigger no card's ability has";
    }
    // With fromTriggeringCard the event may belong to another card, so the last two checks, which
    // concern a card's own event, are skipped.
    bool ownCard = !ability.target.fromTriggeringCard;
    // An ability depends on its own card's knock-out in two ways: through its trigger, or by
    // targeting itself only while discarded. A PRE_DESTROYED ability with neither
    // fromTriggeringCard nor evenWhenDiscarded therefore gets the reason below.
    bool ownKnockOut = ability.trigger == AbilityTrigger::DISCARD_PRE_RESOLUTION ||
                       ability.trigger == AbilityTrigger::PRE_DESTROYED ||
                       (ability.target.type == AbilityTargetType::SELF && ability.target.onlyDiscarded);
    if (ownCard && ownKnockOut && !ability.sequence.evenWhenDiscarded)
      return "it waits for its own knock-out but is silent while knocked out";
    if (ability.trigger == AbilityTrigger::SELECT_DRAFT_CARD && ownCard && !ability.sequence.canTriggerFromDraft)
      return "it waits for its own pick but never acts from the pool";
    return "";
  }

  testing::CardsScene scene;
  std::set<std::string> types;
  std::set<std::string> kinds;
  std::set<AbilityTrigger> triggers;
};

TEST_F(AbilityDataTest, EveryAbilityOfTheTableCanFire) {
  // This has to be an ASSERT: with an empty table the loop would run zero times and the test would
  // pass without checking anything.
  ASSERT_GT(scene.data->cardDataByCardID.size(), 100u) << "no card table in " << KORVATH_SOURCE_DATA_DIR;
  for (const auto& [id, rows] : scene.data->cardDataByCardID) {
    Card* card = scene.data->CreateCard(id);
    // Only cards of the waste type may come without an ability.
    bool plain = card->type == Card::TYPE_WASTE;
    EXPECT_TRUE(plain || !card->abilities.empty()) << id << " has no ability";
    for (const Ref<Ability>& ability : card->abilities) {
      std::string why = WhyNot(*ability);
      // The subtraction gives the zero-based index, and it works only because the loop variable is
      // a reference into the vector. A copy would have an unrelated address.
      EXPECT_EQ(why, "") << id << ", ability " << (&ability - card->abilities.data());
    }
    card->Release();
  }
}

TEST_F(AbilityDataTest, TheTableUsesEveryKindAndEveryTrigger) {
  for (const char* kind : {"GiveBuff", "HasBuff", "Discard", "Undiscard", "Destroy", "MoveGold", "Generator",
                           "BlockAbility", "RemoveAbility", "Replace", "SwapStat", "SwapCard", "GiveShield",
                           "GiveAbilityBonus", "GiveDamageMagnet", "GiveUnbreakable", "ModifyDamage", "DoNothing",
                           "SetPlayerProperty"})
    EXPECT_TRUE(kinds.count(kind)) << kind;
  // This is the reverse of the check in WhyNot: there a line's trigger must be in kFired, here
  // each entry of kFired must occur in some line. A trigger added to kFired thus needs a table
  // line that uses it.
  for (AbilityTrigger trigger : kFired) EXPECT_TRUE(triggers.count(trigger)) << static_cast<int>(trigger);
}

// What the computer player's card rules take the named cards to do.
TEST_F(AbilityDataTest, TheNamedCardsDoWhatTheComputersRulesExpect) {
  // Tells whether at least one ability of the card passes the test. Once one has passed, the
  // short-circuit skips the remaining calls. The card is released only after the loop because the
  // test receives references to its abilities.
  auto has = [this](const std::string& id, auto test) {
    Card* card = scene.data->CreateCard(id);
    bool found = false;
    for (const Ref<Ability>& ability : card->abilities) found = found || test(*ability);
    card->Release();
    return found;
  };
  EXPECT_TRUE(has("shocktroops", [](const Ability& a) { return dynamic_cast<const DestroyCard*>(&a) != nullptr; }));
  // The custom text is compared whole, so the bar and the word after it are part of the expected
  // value.
  EXPECT_TRUE(has("stonetablebroken", [](const Ability& a) {
    return dynamic_cast<const SetPlayerProperty*>(&a) && a.value.custom == "noRuins|true";
  }));
  EXPECT_TRUE(has("masterthief", [](const Ability& a) { return a.condition.cardType == "Underworld"; }));
  EXPECT_TRUE(has("goodtradedeal", [](const Ability& a) { return a.condition.cardType == "Generator"; }));
  EXPECT_TRUE(has("dansemacabre", [](const Ability& a) { return a.target.cardType == "Underworld"; }));
  EXPECT_TRUE(has("lordofdecay", [](const Ability& a) { return a.target.cardType == "Ruins"; }));
  EXPECT_TRUE(has("blesseddefenders", [](const Ability& a) {
    // The cast gives null for the card's abilities of other kinds, so the pointer is tested before
    // its flag is read.
    auto* shield = dynamic_cast<const GiveShield*>(&a);
    return shield && shield->giveShield && a.condition.cardType == "Fortified";
  }));
  EXPECT_TRUE(has("theoracle", [](const Ability& a) { return dynamic_cast<const SwapStat*>(&a) && a.condition.fromDrafted; }));
}

}  // namespace
}  // namespace korvath
