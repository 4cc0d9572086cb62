#pragma once

#include <SDL_events.h>

#include <map>

#include "platform/desktop/Letterbox.h"
#include "platform/ui/EventHandlers.h"

namespace korvath {

class ConsoleOverlay;
class EventSystem;

// Where window coordinates land: the letterbox in renderer pixels, and the renderer's pixels
// per window point (above 1 on high-density displays).
struct InputMapping {
  Letterbox box;
  float pixelsPerPoint = 1;
  int outputWidth = Letterbox::kReferenceWidth;   // renderer pixels
  int outputHeight = Letterbox::kReferenceHeight;
};

// Turns SDL's mouse, touch and keyboard events into event-system input: the mouse is pointer
// kMouse (hover, press, release, wheel), each finger a pointer of its own from 0 up. The
// backquote key opens and closes the console overlay, which takes keys and text while open.
class SdlInput {
 public:
  // events or console may be none.
  void Handle(const SDL_Event& event, const InputMapping& mapping, EventSystem* events, ConsoleOverlay* console);

  static Key MapKey(SDL_Keycode key);

 private:
  int FingerPointer(SDL_FingerID finger, bool create);

  std::map<SDL_FingerID, int> fingers_;
  Vec2 mouse_;  // last mouse position, canvas units
};

}  // namespace korvath
