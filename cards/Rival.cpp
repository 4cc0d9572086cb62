/*
 * Builds a rival from its group of table rows and judges cards against the slots made from them.
 * Init has to run before the queries, because a rival without slots accepts no card. Single-card
 * checks ask whether some slot takes the card, while the combination check also needs each card to
 * have a slot of its own.
 */
#include "cards/Rival.h"

#include <algorithm>
#include <array>

#include "cards/DeckManager.h"
#include "cards/GameData.h"
#include "engine/GameEngine.h"

namespace korvath {
namespace {

// Rival table columns of a slot row.
constexpr int kCardType = 3;
constexpr int kBoundStat = 4;
constexpr int kLowerBound = 5;
constexpr int kUpperBound = 6;
constexpr int kResource = 7;
constexpr int kPhase = 8;

// Each filled cell adds one rule and an empty cell adds none, so a row with all of them empty
// gives a slot open to every card. The row must reach column 8.
SlotDefinition MakeSlot(const std::vector<std::string>& row) {
  SlotDefinition slot;
  if (!row[kCardType].empty()) {
    SlotRule rule;
    rule.strValue = row[kCardType];
    slot.rules.push_back(rule);
  }
  if (const std::string& stat = row[kBoundStat]; !stat.empty()) {
    SlotRule rule;  // an unknown word stays CARD_TYPE without a type, which accepts no card
    if (stat == "Attack") rule.type = SlotRuleType::ATTACK;
    else if (stat == "Durability") rule.type = SlotRuleType::DURABILITY;
    else if (stat == "Culture") rule.type = SlotRuleType::CULTURE;
    else if (stat == "Gold") rule.type = SlotRuleType::GOLD;
    // Bounds are parsed only for a recognised word; otherwise they stay 0 and go unused.
    if (rule.type != SlotRuleType::CARD_TYPE) {
      rule.minValue = GameEngine::Parse(row[kLowerBound]);
      rule.maxValue = GameEngine::Parse(row[kUpperBound]);
    }
    slot.rules.push_back(rule);
  }
  if (!row[kResource].empty()) {
    SlotRule rule;
    rule.type = SlotRuleType::RESOURCE;
    rule.strValue = row[kResource];
    slot.rules.push_back(rule);
  }
  if (!row[kPhase].empty()) {
    SlotRule rule;
    rule.type = SlotRuleType::PHASE;
    rule.phase = DeckManager::StringToPhaseEnum(row[kPhase]);
    slot.rules.push_back(rule);
  }
  return slot;
}

}  // namespace

// Facts about the rival itself come from the first row alone, which must exist and reach column
// 14. Slots are appended, one per row, so this expects a freshly made rival.
void Rival::Init(const Rows& lines) {
  const std::vector<std::string>& first = lines.front();
  rivalID = first[idIndex];
  rivalName = first[0];
  description = first[1];
  story = first[14];
  rarity = static_cast<RarityEnum>(GameEngine::Parse(first[2]));
  defaultCard = first[13];
  for (const auto& row : lines) slots.push_back(MakeSlot(row));
}

bool Rival::IsCardEligible(const std::string& cardID) const {
  return std::any_of(slots.begin(), slots.end(), [&](const SlotDefinition& slot) { return slot.IsCardEligible(cardID); });
}

int Rival::TotalEligibleCards() const {
  const auto& ids = GameData::instance->allDraftableCardIDs;
  return static_cast<int>(std::count_if(ids.begin(), ids.end(), [&](const std::string& id) { return IsCardEligible(id); }));
}

// Tries every assignment, since placing cards in the given order could miss a fit. If the first
// card fits only slot 1, the second only slot 0 and the third only slot 2, the order {1, 0, 2}
// succeeds. Entries after the third are not looked at, and an empty list fits at once.
bool Rival::CanUseCombination(const std::vector<std::string>& cardIDs) const {
  static constexpr std::array<std::array<int, 3>, 6> kOrders{{{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
  // order[k] is the index of the card placed in slot k.
  for (const auto& order : kOrders) {
    bool fits = true;
    for (size_t k = 0; k < 3 && fits; ++k) {
      // A missing entry is no card; a missing slot accepts none.
      size_t entry = static_cast<size_t>(order[k]);
      if (entry >= cardIDs.size() || cardIDs[entry].empty()) continue;
      fits = k < slots.size() && slots[k].IsCardEligible(cardIDs[entry]);
    }
    if (fits) return true;
  }
  return false;
}

std::string Rival::RivalIDToSpriteKey(const std::string& rivalID) { return rivalID.empty() ? "rosemonde" : rivalID; }

}  // namespace korvath
