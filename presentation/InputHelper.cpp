/*
 * Rebuilds the touch list in each Update by comparing the event system's pointers with the list of
 * the frame before, which is what tells a new finger from a resting, moving or lifted one.
 * GetTouches hands out copies of that list through the registered instance.
 */
#include "presentation/InputHelper.h"

#include <algorithm>

#include "platform/ui/EventSystem.h"

namespace korvath {

InputHelper::InputHelper() { instance = this; }

InputHelper::~InputHelper() {
  // A helper made later may have taken the place, and then it must stay registered.
  if (instance == this) instance = nullptr;
}

std::vector<Touch> InputHelper::GetTouches() { return instance ? instance->touches_ : std::vector<Touch>{}; }

void InputHelper::Update() {
  std::vector<Touch> last;
  // The swap leaves touches_ empty, so a frame without an event system reports no touches.
  last.swap(touches_);
  EventSystem* events = EventSystem::For(runtime());
  if (!events) return;
  for (const EventSystem::PointerState& pointer : events->pointers()) {
    if (pointer.id == PointerEventData::kMouse) continue;
    auto before = std::find_if(last.begin(), last.end(), [&](const Touch& t) { return t.fingerId == pointer.id; });
    // A finger that ended last frame counts as unknown, so a new press with the same id gives
    // Began, not Moved.
    bool known = before != last.end() && before->phase != TouchPhase::Ended;
    TouchPhase phase = !pointer.pressed ? TouchPhase::Ended
                       : !known         ? TouchPhase::Began
                       : before->position == pointer.position ? TouchPhase::Stationary
                                                              : TouchPhase::Moved;
    if (phase == TouchPhase::Ended && !known) continue;  // ended before: no longer a touch
    touches_.push_back({pointer.id, pointer.position, phase});
  }
  // A finger the event system has forgotten ends once.
  for (const Touch& t : last)
    if (t.phase != TouchPhase::Ended &&
        std::none_of(touches_.begin(), touches_.end(), [&](const Touch& now) { return now.fingerId == t.fingerId; }))
      touches_.push_back({t.fingerId, t.position, TouchPhase::Ended});
}

}  // namespace korvath
