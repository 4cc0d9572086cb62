#pragma once

#include <string>
#include <vector>

#include "cards/RarityEnum.h"
#include "cards/SlotDefinition.h"

namespace korvath {

// A leader the player plays as, with its ordered card slots (one for each row of its group in
// the rival table).
class Rival {
 public:
  using Rows = std::vector<std::vector<std::string>>;
  static constexpr int idIndex = 12;  // the id column of the rival table

  std::string rivalID;
  std::string rivalName;
  std::string description;
  std::string story;
  RarityEnum rarity = RarityEnum::RARITY_STARTER_CARD;
  std::vector<SlotDefinition> slots;
  std::string defaultCard;  // tried first for slot 0 when empty slots are filled

  void Init(const Rows& lines);
  bool IsCardEligible(const std::string& cardID) const;  // some slot accepts it
  int TotalEligibleCards() const;
  // Whether three ids (empty for no card) fit the first three slots in some order.
  bool CanUseCombination(const std::vector<std::string>& cardIDs) const;

  // The portrait's sprite key: the id, or "rosemonde" for none.
  static std::string RivalIDToSpriteKey(const std::string& rivalID);
};

}  // namespace korvath
