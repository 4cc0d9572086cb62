#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Text;

// Holds a stat widget's number and writes it (or an override text) into its text element.
class Counter : public Component {
 public:
  std::string title;         // written after the number
  std::string overrideText;  // shown instead of the number when not empty
  Ref<Text> counterText;
  int counter = 0;

  void Start() override { RefreshUI(); }
  void RefreshUI();
  void Set(int value);
  void Add(int value);
  // For clicks bound on the scene: +1, +5 with Control, subtracting with Shift.
  void HandleClick();
};

}  // namespace korvath
