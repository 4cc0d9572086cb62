/*
 * Steps through the scene's list of controls by index, wrapping at both ends. The two Find methods
 * only return a control; SelectFirst alone changes the selection, and it does nothing until Start
 * has found an event system.
 */
#include "presentation/InputFieldKeyboardHandler.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

namespace korvath {

void InputFieldKeyboardHandler::Start() { system = EventSystem::For(runtime()); }

void InputFieldKeyboardHandler::SelectFirst() {
  if (selectables.empty() || !system || !selectables.front()) return;
  system->SetSelectedGameObject(&selectables.front()->gameObject());
}

int InputFieldKeyboardHandler::IndexOf(const Selectable* control) const {
  for (size_t i = 0; i < selectables.size(); ++i)
    if (selectables[i].Get() == control) return static_cast<int>(i);
  return -1;
}

Selectable* InputFieldKeyboardHandler::FindNext(const Selectable* control) const {
  if (selectables.empty()) return nullptr;
  int at = IndexOf(control);
  // An unlisted control starts at the first; in a list of three, index 2 gives (2 + 1) % 3 = 0.
  return selectables[at < 0 ? 0 : (static_cast<size_t>(at) + 1) % selectables.size()].Get();
}

Selectable* InputFieldKeyboardHandler::FindPrevious(const Selectable* control) const {
  if (selectables.empty()) return nullptr;
  int at = IndexOf(control);
  size_t count = selectables.size();
  // Index 0 and an unlisted control (-1) both lead to the last.
  return selectables[at <= 0 ? count - 1 : static_cast<size_t>(at) - 1].Get();
}

}  // namespace korvath
