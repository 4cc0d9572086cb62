#pragma once

#include <string>
#include <vector>

namespace korvath {

// The named drawing layers in their order, lowest first. Starts as "Default", "Card", "Stat",
// "Highest", "Arrow Particles"; the scene may add layers or set the whole order.
class SortingLayers {
 public:
  static const std::vector<std::string>& Names();
  static void Set(std::vector<std::string> namesInOrder);  // "Default" is kept (added first when missing)
  static int Add(const std::string& name);                 // appended on top when new; its index
  static int IndexOf(const std::string& name);             // an unknown name counts as "Default"
};

}  // namespace korvath
