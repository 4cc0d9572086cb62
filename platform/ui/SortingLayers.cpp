/*
 * Keeps one process-wide list of layer names, in which a name's position is its index. Set
 * replaces the whole list, so indices obtained earlier may then mean other layers, while Add
 * leaves existing indices alone.
 */
#include "platform/ui/SortingLayers.h"

#include <algorithm>

namespace korvath {

namespace {
std::vector<std::string>& layers() {
  static std::vector<std::string> names{"Default", "Card", "Stat", "Highest", "Arrow Particles"};
  return names;
}
}  // namespace

const std::vector<std::string>& SortingLayers::Names() { return layers(); }

void SortingLayers::Set(std::vector<std::string> namesInOrder) {
  // With "Default" missing it goes in front and shifts the rest: a list of just "Card" puts "Card"
  // at 1.
  if (std::find(namesInOrder.begin(), namesInOrder.end(), "Default") == namesInOrder.end())
    namesInOrder.insert(namesInOrder.begin(), "Default");
  layers() = std::move(namesInOrder);
}

int SortingLayers::Add(const std::string& name) {
  auto& names = layers();
  auto it = std::find(names.begin(), names.end(), name);
  if (it != names.end()) return static_cast<int>(it - names.begin());
  names.push_back(name);
  return static_cast<int>(names.size()) - 1;
}

int SortingLayers::IndexOf(const std::string& name) {
  const auto& names = layers();
  auto it = std::find(names.begin(), names.end(), name);
  // This second search succeeds because Set keeps "Default" and Add only appends.
  if (it == names.end()) it = std::find(names.begin(), names.end(), "Default");
  return static_cast<int>(it - names.begin());
}

}  // namespace korvath
