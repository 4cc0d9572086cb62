#pragma once

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/UiEvent.h"

namespace korvath {

class EventSystem;
class Selectable;

// The controls of a form in tab order, with the first, next and previous of them (wrapping).
class InputFieldKeyboardHandler : public Component {
 public:
  Ref<EventSystem> system;
  std::vector<Ref<Selectable>> selectables;  // set on the scene
  UiEvent<> enterEvent;                      // never raised

  void Start() override;
  void SelectFirst();
  Selectable* FindNext(const Selectable* control) const;
  Selectable* FindPrevious(const Selectable* control) const;

 private:
  int IndexOf(const Selectable* control) const;
};

}  // namespace korvath
