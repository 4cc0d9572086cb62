/*
 * Fills a weight set by restoring the defaults, naming the set and raising three weights for the
 * attack type.
 */
#include "opponents/AIWeights.h"

namespace korvath {

void AIWeights::ResetToBalanced() {
  // Taken out first because assigning a fresh object also resets userID.
  std::string name = std::move(userID);
  *this = AIWeights();
  userID = std::move(name);
}

void AIWeights::Setup(const std::string& aiType) {
  ResetToBalanced();
  userID = aiType;
  // Any other name keeps the balanced weights.
  if (aiType == AI_ATTACK_USERID) AttackHeavy();
}

void AIWeights::AttackHeavy() {
  cultureWeight = 12;
  conquestsWeight = 15;
  damageWeight = 15;
}

}  // namespace korvath
