#include "cards/Counter.h"

#include "platform/runtime/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace korvath {

void Counter::RefreshUI() {
  if (!counterText) return;
  counterText->text = overrideText.empty() ? std::to_string(counter) + title : overrideText;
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
