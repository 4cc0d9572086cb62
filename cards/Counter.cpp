/*
 * Keeps a number and its text in step: Set and Add both store the value, then redraw. A click with
 * Control and Shift together subtracts 5.
 */
#include "cards/Counter.h"

#include "platform/runtime/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace korvath {

void Counter::RefreshUI() {
  if (!counterText) return;
  std::string& text = counterText->text;
  if (!overrideText.empty()) {
    // The number keeps changing underneath and reappears at the first refresh after the override
    // is emptied.
    text = overrideText;
    return;
  }
  text = std::to_string(counter);
  text += title;
}

void Counter::Set(int value) {
  counter = value;
  RefreshUI();
}

void Counter::Add(int value) {
  counter += value;
  RefreshUI();
}

void Counter::HandleClick() {
  const EventSystem* events = EventSystem::For(runtime());
  int step = events && events->control() ? 5 : 1;
  if (events && events->shift()) step = -step;
  Add(step);
}

}  // namespace korvath
