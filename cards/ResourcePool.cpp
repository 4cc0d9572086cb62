/*
 * Keeps two records of a player's productions: the names in resources and the child stat widgets
 * that draw them. Questions about what is produced read the list, while income has no field of its
 * own and is read back from its widget. Adding and removing must therefore change list and widgets
 * together, then lay the children out again. Layout counts slots from the last child backwards, so
 * sibling order decides where a widget stands.
 */
#include "cards/ResourcePool.h"

#include <algorithm>

#include "cards/Card.h"
#include "cards/Counter.h"
#include "cards/Stat.h"
#include "platform/runtime/SceneObject.h"

namespace korvath {
namespace {

struct ResourceName {
  const char* resource;
  const char* affinity;
};

// Pairs each resource with the suffix that GetStatDisplayName appends when the affinity is asked
// for.
constexpr ResourceName kResourceNames[] = {
    {ResourcePool::RESOURCE_IRON, " (great for Infantry)"},   {ResourcePool::RESOURCE_STONE, " (great for Fortified)"},
    {ResourcePool::RESOURCE_WOOD, " (great for Ranged)"},     {ResourcePool::RESOURCE_HORSES, " (great for Mounted)"},
    {ResourcePool::RESOURCE_CRAFTS, " (great for Arts)"},     {ResourcePool::RESOURCE_GEMS, " (great for Civic)"},
    {ResourcePool::RESOURCE_TRAINING, " (great for Underworld)"}, {ResourcePool::RESOURCE_LEARNING, " (great for Holy)"},
};

}  // namespace

const std::vector<std::string> ResourcePool::ALL_RESOURCES = {RESOURCE_IRON,   RESOURCE_STONE, RESOURCE_WOOD,
                                                              RESOURCE_HORSES, RESOURCE_CRAFTS, RESOURCE_GEMS,
                                                              RESOURCE_TRAINING, RESOURCE_LEARNING};

// Works as a key because the eight resource names all begin with different letters: "Iron" gives
// "rI", "Stone" gives "rS". A new resource needs an unused first letter, or GetResourceStat and
// GetStatDisplayName would confuse the two.
std::string ResourcePool::SpriteKeyFor(const std::string& resource) {
  return resource.empty() ? "r" : "r" + resource.substr(0, 1);
}

// The first income creates the widget with the value as its amount; later calls add to it.
void ResourcePool::AddIncome(PendingAction* invoker, int value) {
  Stat* income = GetIncomeStat();
  if (!income) {
    Stat::AddStat(&gameObject(), value, "INCOME", std::nullopt, "", StatSize::SIZE_CARD_STAT);
    RefreshLayout();
    return;
  }
  income->Add(invoker, value);
  // Income that drops below zero is held at 0: 2 with -5 added reaches -3 and is set to 0. Going
  // through the counter directly avoids a second pop.
  if (income->amount() < 0 && income->counter) income->counter->Set(0);
}

// Production widgets are created with neither value nor text, so hasText is false for them and the
// first child with text is the income.
Stat* ResourcePool::GetIncomeStat() const {
  const SceneObject& pool = gameObject();
  for (int i = 0; i < pool.ChildCount(); ++i)
    if (Stat* stat = pool.GetChild(i)->GetComponent<Stat>(); stat && stat->hasText) return stat;
  return nullptr;
}

int ResourcePool::GetIncome() const {
  Stat* income = GetIncomeStat();
  return income ? income->amount() : 0;
}

void ResourcePool::AddResource(const std::string& resource) {
  resources.push_back(resource);
  Stat* stat = Stat::AddStat(&gameObject(), std::nullopt, SpriteKeyFor(resource), std::nullopt, "resourceFrame",
                             StatSize::SIZE_CARD_STAT);
  // The first sibling takes the highest slot, so the widgets already there keep their slot
  // numbers.
  stat->gameObject().SetAsFirstSibling();
  stat->MoveToStatLayer();
  stat->MoveToDefaultLayer(0.25f);
  RefreshLayout();
}

void ResourcePool::RemoveResource(const std::string& resource) {
  auto it = std::find(resources.begin(), resources.end(), resource);
  if (it != resources.end()) resources.erase(it);
  // The list loses its oldest entry of this name and the display its newest widget; both stand for
  // the same resource, so the counts still agree.
  if (Stat* stat = GetResourceStat(resource)) stat->Release();
  RefreshLayout();
}

Stat* ResourcePool::GetResourceStat(const std::string& resource) const {
  const std::string key = SpriteKeyFor(resource);
  const SceneObject& pool = gameObject();
  for (int i = 0; i < pool.ChildCount(); ++i)
    if (Stat* stat = pool.GetChild(i)->GetComponent<Stat>(); stat && stat->spriteKey == key) return stat;
  return nullptr;
}

// Four slots make a row, with x falling as the column grows and y rising with the row. Slot 5 is
// column 1, row 1: with default cells x is size.x / 2 - 72 and y is 67 - size.y / 2, or 48 -
// size.y / 2 when compact, where rows are 22 apart instead of 38.
Vec2 ResourcePool::GetPosForSlot(int slot) {
  Vec2 size = gameObject().size();
  // Taking the larger of the two lets a slot asked for ahead of its widget switch to the compact
  // form as well.
  int most = std::max(static_cast<int>(resources.size()), slot);
  bool compact = most >= 8;
  cellSpacing = compact ? Vec2{0, -16} : Vec2{0, 0};
  int col = slot % 4;
  int row = slot / 4;
  float x = size.x / 2 - col * (cellSize.x + cellSpacing.x) - cellSize.x / 2 - 12;
  float y = (compact ? -3.0f : 0.0f) + row * (cellSize.y + cellSpacing.y) - size.y / 2 + cellSize.y / 2 + 10;
  return {x, y};
}

// Offset 0 is the slot the next added widget will get, since slots count from 0.
Vec2 ResourcePool::GetPosOfNextStat(int offset) {
  return gameObject().TransformPoint(GetPosForSlot(gameObject().ChildCount() + offset));
}

Stat* ResourcePool::GetStatAtPos(int index) const {
  SceneObject* child = gameObject().GetChild(index);
  return child ? child->GetComponent<Stat>() : nullptr;
}

void ResourcePool::RefreshLayout() {
  const SceneObject& pool = gameObject();
  const int n = pool.ChildCount();
  // The last child gets slot 0 and the first gets n - 1.
  for (int i = 0; i < n; ++i) pool.GetChild(i)->SetLocalPosition(GetPosForSlot(n - 1 - i));
}

void ResourcePool::Restart() {
  resources.clear();
  // The widgets are gathered first so that none is released while the children are being walked.
  // The income widget goes too.
  std::vector<Stat*> stats;
  for (SceneObject* child : gameObject().Children())
    if (Stat* stat = child->GetComponent<Stat>()) stats.push_back(stat);
  for (Stat* stat : stats) stat->Release();
}

bool ResourcePool::Produces(const std::string& resource) const {
  return std::find(resources.begin(), resources.end(), resource) != resources.end();
}

std::vector<std::string> ResourcePool::ModifyCardCost(const std::vector<std::string>& checkResources,
                                                      std::vector<std::string>* generatedResources) const {
  // One production covers every cost entry of its name: it is never used up.
  std::vector<std::string> missing;
  // With Iron produced, a cost of Iron, Iron, Wood leaves only Wood missing and reports Iron
  // twice. The report is appended to what the caller passed, and may be null.
  for (const std::string& cost : checkResources) {
    if (Produces(cost)) {
      if (generatedResources) generatedResources->push_back(cost);
    } else {
      missing.push_back(cost);
    }
  }
  return missing;
}

// Accepts a full name or a sprite key, so "Iron" and "rI" give the same text; an unknown type
// gives an empty string.
std::string ResourcePool::GetStatDisplayName(const std::string& type, bool withCardTypeAffinity) {
  for (const ResourceName& entry : kResourceNames) {
    std::string resource = entry.resource;
    if (type == resource || type == SpriteKeyFor(resource))
      return withCardTypeAffinity ? resource + entry.affinity : resource;
  }
  return "";
}

}  // namespace korvath
