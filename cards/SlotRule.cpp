/*
 * Tests a card against one condition and puts the same condition into words, both by switching on
 * the rule's type. Card values are looked up by id in GameData, so its instance must exist before
 * a test. Descriptions mix words with short codes between dots, such as ".a3." for an attack of 3.
 */
#include "cards/SlotRule.h"

#include "cards/DeckManager.h"
#include "cards/GameData.h"
#include "cards/StatChange.h"

namespace korvath {
namespace {

bool Within(int value, int min, int max) { return min <= value && value <= max; }

// An empty text gives an empty string here, so no caller has to check first.
std::string FirstLetter(const std::string& text) { return text.substr(0, 1); }

// ".x<min>. or higher", "<has> .x<max>." or ".x<min>. to .x<max>."; CULTURE also has "or lower".
std::string BoundText(char icon, const std::string& equalWord, int min, int max, bool hasOrLower) {
  // 99 and -99 stand for an open end in the text only; the eligibility test still compares against
  // them as numbers. With icon 'a', 3 to 99 reads ".a3. or higher", 2 to 2 reads "Has .a2." and 1
  // to 3 reads ".a1. to .a3.". The open ends are tested first, so they win over equal bounds.
  std::string code = std::string(".") + icon;
  if (max == 99) return code + std::to_string(min) + ". or higher";
  if (hasOrLower && min == -99) return code + std::to_string(max) + ". or lower";
  if (max == min) return equalWord + " " + code + std::to_string(max) + ".";
  return code + std::to_string(min) + ". to " + code + std::to_string(max) + ".";
}

}  // namespace

bool SlotRule::IsCardEligible(const std::string& cardID) const {
  GameData& data = *GameData::instance;
  switch (type) {
    case SlotRuleType::CARD_TYPE: return data.GetCardType(cardID) == strValue;
    case SlotRuleType::ATTACK: return Within(data.GetCardStat(cardID, StatType::ATTACK), minValue, maxValue);
    case SlotRuleType::CULTURE: return Within(data.GetCardStat(cardID, StatType::CULTURE), minValue, maxValue);
    case SlotRuleType::DURABILITY: return Within(data.GetCardStat(cardID, StatType::DURABILITY), minValue, maxValue);
    case SlotRuleType::GOLD: return Within(data.GetCardTotalCost(cardID), minValue, maxValue);
    // A substring test, so a card whose text lists several resources passes for each of them,
    // whereas the card type must match exactly.
    case SlotRuleType::RESOURCE: return data.GetCardResource1String(cardID).find(strValue) != std::string::npos;
    case SlotRuleType::PHASE: return data.GetCardPhase(cardID) == phase;
  }
  // Reached only by a type value outside the enum.
  return false;
}

std::string SlotRule::GetDescription() const {
  switch (type) {
    case SlotRuleType::CARD_TYPE: return "Any .w" + FirstLetter(strValue) + ".";
    case SlotRuleType::ATTACK: return BoundText('a', "Has", minValue, maxValue, false);
    case SlotRuleType::CULTURE: return BoundText('c', "Has", minValue, maxValue, true);
    case SlotRuleType::DURABILITY: return BoundText('d', "Has", minValue, maxValue, false);
    case SlotRuleType::GOLD: return BoundText('g', "Costs", minValue, maxValue, false);
    case SlotRuleType::RESOURCE: return "Uses .r" + FirstLetter(strValue) + ".";
    case SlotRuleType::PHASE: return "Any  .p" + FirstLetter(DeckManager::PhaseEnumToString(phase)) + ".";
  }
  return "";
}

}  // namespace korvath
