#pragma once

#include <string>
#include <vector>

#include "abilities/Ability.h"

namespace korvath {

// Yields income and resources to its card's owner for as long as its targets qualify: each fire
// flies them from every target to the owner's widgets, each withdrawal flies them back. The card
// shows the yield as small icons in its generator grid, "?" for a resource not yet drawn.
class Generator : public Ability {
 public:
  static constexpr const char* RANDOM_RESOURCE = "randomResource";

  void Init() override;
  void PostInit() override;
  void DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger) override;
  void UndoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger) override;
  // The needs of resources this generator does not cover; the covered ones go to
  // generatedResources and the card to generator, when given.
  std::vector<std::string> ModifyCardCost(const std::vector<std::string>& resources, std::vector<Card*>* generator,
                                          std::vector<std::string>* generatedResources) const;

 private:
  // Draws the random resources once, for the rest of the match; true when any was drawn.
  bool ResolveRandomResources();
  // The card's icons, rebuilt from all its generators in list order.
  static void ShowGeneratorIcons(Card& card);
};

}  // namespace korvath
