#include "opponents/AIAbilityQuery.h"

#include "abilities/Ability.h"
#include "cards/Card.h"

namespace korvath {

AIAbilityFacts AIAbilityQuery::Read(Ability& ability, const AbilityTriggerer&) {
  AIAbilityFacts facts;
  facts.trigger = ability.trigger;
  facts.complete = ability.IsComplete();
  facts.canStillTriggerThisRound = ability.CanStillTriggerThisRound();
  return facts;
}

std::vector<AIAbilityFacts> AIAbilityQuery::ReadAll(const Card& card, const AbilityTriggerer& triggerer) {
  std::vector<AIAbilityFacts> all;
  for (const Ref<Ability>& ability : card.abilities)
    if (ability) all.push_back(Read(*ability, triggerer));
  return all;
}

}  // namespace korvath
