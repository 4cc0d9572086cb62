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
// Beside a special text the icons move left and the text right, so both stay readable.
constexpr float kGridBesideTextX = -46;
constexpr float kTextBesideGridX = -5;
constexpr int kDrawableResources = 7;  // the first seven: a random resource is never "Learning"

void SetLocalX(SceneObject& object, float x) {
  Vec2 local = object.localPosition();
  object.SetLocalPosition({x, local.y});
}

}  // namespace

void Generator::Init() {
  Ability::Init();
  undoable = true;
}

void Generator::PostInit() {
  Ability::PostInit();
  if (Card* own = card()) ShowGeneratorIcons(*own);
}

void Generator::DoAbility(PendingAction2* invoker, const CardList& targetCards, AbilityTrigger) {
  if (ResolveRandomResources())
    if (Card* own = card()) ShowGeneratorIcons(*own);
  AnimateAndMoveIncomeAndResourcesFromValue(invoker, targetCards, false);
}

void Generator::UndoAbility(PendingAction2* invoker, const CardList& targetCards, AbilityTrigger) {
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
  SetLocalX(*card.generatorGrid, kGridBesideTextX);
  SetLocalX(card.specialText->gameObject(), kTextBesideGridX);
  card.specialText->alignment = Alignment::MiddleRight;
}

}  // namespace korvath
