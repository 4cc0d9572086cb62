#pragma once

#include <string>

namespace korvath {

// The weights of the computer player's draft terms and of its sacrifice score. Negative weights
// count against a card. userID names the set and doubles as the computer seat's user id.
class AIWeights {
 public:
  static constexpr const char* AI_BALANCED_USERID = "AI_BALANCED";
  static constexpr const char* AI_ATTACK_USERID = "AI_ATTACK";

  // Draft terms.
  float districtCombosWeight = 20;
  float deckCombosWeight = 5;
  float draftCombosWeight = 8;
  float oppDistrictCountersWeight = -15;
  float oppDeckCountersWeight = -5;
  float oppDraftCountersWeight = -9;
  float discountsWeight = 10;
  float taxWeight = -10;
  float costRangeWeight = 5;
  float goldWeight = 7;
  float incomeWeight = 7;
  float resourcesWeight = 16;
  float cultureWeight = 10;
  float conquestsWeight = 5;
  float damageWeight = 10;
  float armorWeight = 10;
  float rivalCardWeight = 1;
  float specialGoodCardWeight = 20;
  float specialBadCardWeight = -20;
  // Sacrifice score.
  float sacBuffingCultureWeight = 15;
  float sacIsWasteOrRuins = -1;
  float sacCulture = 15;
  float sacArmor = 3;
  float sacValue = 3;
  float sacGenerator = 8;
  float sacPostCombatAbility = 5;
  float sacSpecialCardKeepAlive = 15;
  float sacSpecialCardLetItDie = -15;
  float sacDistrictCombosWeight = 1;
  float sacDeckCombosWeight = 1;
  std::string userID = AI_BALANCED_USERID;

  void ResetToBalanced();  // all 30 weights to the balanced set
  // The balanced set under the name aiType, with the attack changes for "AI_ATTACK".
  void Setup(const std::string& aiType);
  void AttackHeavy();  // the "AI_ATTACK" changes on the current set
};

}  // namespace korvath
