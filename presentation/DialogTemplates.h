#pragma once

namespace korvath {

class Runtime;

// The two dialog templates, built in code: the scene registers them and sets their names on
// DialogManager.
class DialogTemplates {
 public:
  static constexpr const char* TWO_BUTTON = "Dialog";   // two buttons, three inputs, embedded object
  static constexpr const char* THREE_BUTTON = "Dialog3";  // three buttons

  static void Register(Runtime& runtime);
};

}  // namespace korvath
