#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"

namespace korvath {

class PendingAction;
class Stat;

// A player's income per round and the resources his cards produce, drawn as stat widgets:
// the income stat is the last child, new productions go first.
class ResourcePool : public Component {
 public:
  static constexpr const char* RESOURCE_IRON = "Iron";
  static constexpr const char* RESOURCE_STONE = "Stone";
  static constexpr const char* RESOURCE_WOOD = "Wood";
  static constexpr const char* RESOURCE_HORSES = "Horses";
  static constexpr const char* RESOURCE_CRAFTS = "Crafts";
  static constexpr const char* RESOURCE_GEMS = "Gems";
  static constexpr const char* RESOURCE_TRAINING = "Training";
  static constexpr const char* RESOURCE_LEARNING = "Learning";
  static const std::vector<std::string> ALL_RESOURCES;

  std::vector<std::string> resources;  // one entry per production, in the order produced
  Vec2 cellSize{40, 38};
  Vec2 cellSpacing{0, 0};  // recomputed by every layout call

  void AddIncome(PendingAction* invoker, int value);
  Stat* GetIncomeStat() const;
  int GetIncome() const;
  void AddResource(const std::string& resource);
  void RemoveResource(const std::string& resource);
  Stat* GetResourceStat(const std::string& resource) const;  // the most recently added one
  Vec2 GetPosForSlot(int slot);
  Vec2 GetPosOfNextStat(int offset);  // world position
  Stat* GetStatAtPos(int index) const;  // by child index
  void RefreshLayout();
  void Restart();
  bool Produces(const std::string& resource) const;
  // The cost entries not produced here, in order; the covered ones go to generatedResources.
  std::vector<std::string> ModifyCardCost(const std::vector<std::string>& checkResources,
                                          std::vector<std::string>* generatedResources) const;
  static std::string GetStatDisplayName(const std::string& type, bool withCardTypeAffinity);
  static std::string SpriteKeyFor(const std::string& resource);  // "r" + first letter
};

}  // namespace korvath
