#include "abilities/Generator.h"

#include <algorithm>
#include <optional>

#include "cards/Card.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/GameRandom.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Text.h"

namespace korvath {
namespace {

constexpr const char* kIncomeIcon = "INCOMESm";
constexpr const char* kResourceFrame = "resourceFrameSm";
// Beside a special text the icons take the left half of what the text would fill and the text
// the right half, so both stay readable and clear of the collection's cost column. The text and
// the icons are scaled children stretched over their area; part shows [from, to] of that area
// (anchor units) once its rect is centred there and as wide as its scale asks.
void ShowWithin(SceneObject& part, float from, float to) {
  float centre = (from + to) / 2;
  float half = (to - from) / (2 * part.localScale.x);
  part.anchorMin.x = centre - half;
  part.anchorMax.x = centre + half;
}
constexpr int kDrawableResources = 7;  // the first seven: a random resource is never "Learning"

}  // namespace

void Generator::Init() {
  Ability::Init();
  undoable = true;
}

void Generator::PostInit() {
  Ability::PostInit();
  if (Card* own = card()) ShowGeneratorIcons(*own);
}

void Generator::DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger) {
  if (ResolveRandomResources())
    if (Card* own = card()) ShowGeneratorIcons(*own);
  AnimateAndMoveIncomeAndResourcesFromValue(invoker, targetCards, false);
}

void Generator::UndoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger) {
  AnimateAndMoveIncomeAndResourcesFromValue(invoker, targetCards, true);
}

std::vector<std::string> Generator::ModifyCardCost(const std::vector<std::string>& resources,
                                                   std::vector<Card*>* generator,
                                                   std::vector<std::string>* generatedResources) const {
  std::vector<std::string> available = value.resources;
  std::vector<std::string> result;
  for (const std::string& needed : resources) {
    auto it = std::find(available.begin(), available.end(), needed);
    if (it == available.end()) {
      result.push_back(needed);
      continue;
    }
    available.erase(it);
    if (generatedResources) generatedResources->push_back(needed);
    if (generator) generator->push_back(card());
  }
  return result;
}

bool Generator::ResolveRandomResources() {
  std::vector<std::string>& resources = value.resources;
  bool drawn = false;
  for (size_t i = 0; i < resources.size(); ++i) {
    if (resources[i] != RANDOM_RESOURCE) continue;
    auto draw = [] { return ResourcePool::ALL_RESOURCES[GameRandom::Range(0, kDrawableResources, true)]; };
    resources[i] = draw();
    // Two random resources side by side are never the same one.
    while (i == 1 && resources[1] == resources[0]) resources[1] = draw();
    drawn = true;
  }
  return drawn;
}

void Generator::ShowGeneratorIcons(Card& card) {
  for (const Ref<Stat>& stat : card.specialStats)
    if (stat) stat->Release();
  card.specialStats.clear();
  SceneObject* grid = card.generatorGrid ? card.generatorGrid.Get() : &card.gameObject();
  for (const Ref<Ability>& ability : card.abilities) {
    const Generator* generator = dynamic_cast<const Generator*>(ability.Get());
    if (!generator) continue;
    const AbilityValue& yield = generator->value;
    if (yield.income > 0)
      card.specialStats.emplace_back(
          Stat::AddStat(grid, yield.income, kIncomeIcon, std::nullopt, "", StatSize::SIZE_LARGE));
    for (const std::string& resource : yield.resources) {
      bool random = resource == RANDOM_RESOURCE;
      card.specialStats.emplace_back(Stat::AddStat(grid, std::nullopt, random ? "" : ResourcePool::SpriteKeyFor(resource),
                                                   random ? std::optional<std::string>("?") : std::nullopt,
                                                   kResourceFrame, StatSize::SIZE_LARGE));
    }
  }
  bool besideText = !card.shortSpecial.empty() || !card.specialTextOverride.empty();
  if (card.specialStats.empty() || !besideText || !card.generatorGrid || !card.specialText) return;
  SceneObject& text = card.specialText->gameObject();
  float filled = text.localScale.x;  // the share of the area the text fills on its own
  ShowWithin(*card.generatorGrid, 0.5f - filled / 2, 0.5f);
  ShowWithin(text, 0.5f, 0.5f + filled / 2);
}

}  // namespace korvath
