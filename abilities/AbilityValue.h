#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cards/StatChange.h"

namespace korvath {

// The amounts of an ability line and the rules for copying and scaling them.
struct AbilityValue {
  std::vector<std::string> resources;  // produced by a generator, in order
  int32_t gold = 0;
  int32_t income = 0;
  int32_t durability = 0;
  int32_t damage = 0;  // negative heals
  int32_t attack = 0;
  int32_t culture = 0;
  bool useAttack = false;
  bool useDurability = false;
  bool useCulture = false;
  bool useDamage = false;
  bool copyAttackFromCondition = false;
  bool copyDurabilityFromCondition = false;
  bool copyCultureFromCondition = false;
  bool copyDamageFromConditionAttack = false;
  bool copyAttackFromTarget = false;
  bool copyDurabilityFromTarget = false;
  bool copyCultureFromTarget = false;
  bool copyAttackFromTargetCulture = false;
  bool copyCultureFromTargetAttack = false;
  bool copyGoldFromSavedValue = false;
  bool copyGoldFromConditionCount = false;
  bool copyAttackFromNumTargets = false;  // read by nothing
  int32_t divideValueBy = 0;              // above 0: copied and gold amounts are divided by it
  int32_t multiplyValueBy = 1;
  bool negateValue = false;
  StatChangeType changeType = StatChangeType::ADD;
  std::string custom;
  int32_t duration = 0;  // read by nothing
  bool animateZero = false;
  int32_t randomAdd = 0;  // bonus on a won roll; 0 makes no roll
  double randomAddChance = 0.0;
  bool isSteal = false;
  bool isTransfer = false;
  bool chooseOneValue = false;
};

}  // namespace korvath
