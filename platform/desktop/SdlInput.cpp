/*
 * Feeds SDL events one at a time to the event system or the console, with positions turned into
 * canvas units. Mouse positions arrive in window points and are first scaled to renderer pixels,
 * while finger positions arrive as fractions and are multiplied by the output size; both then pass
 * through the letterbox. Two things last between events: the latest mouse position, which the
 * wheel needs, and the map from fingers to pointers, filled on finger down and emptied on finger
 * up. An open console takes key presses and text, but pointers and key releases still reach the
 * event system.
 */
#include "platform/desktop/SdlInput.h"

#include "platform/desktop/ConsoleOverlay.h"
#include "platform/ui/EventSystem.h"

namespace korvath {

namespace {

// Keys that repeat while held: editing keys only, so holding Escape or Enter acts once.
bool Repeats(Key key) { return key == Key::Backspace || key == Key::Delete || key == Key::Left || key == Key::Right; }

}  // namespace

// Keys without a case give None, which Handle drops, so letters and digits arrive only as text
// input.
Key SdlInput::MapKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_TAB: return Key::Tab;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_BACKQUOTE: return Key::BackQuote;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return Key::None;
  }
}

// Gives -1 for an unknown finger unless create is set, so a motion or release without an earlier
// press is ignored.
int SdlInput::FingerPointer(SDL_FingerID finger, bool create) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  int id = 0;  // the lowest id no finger holds
  // With pointers 0 and 2 held, 0 is found taken, then 1 is free and the break leaves before id is
  // raised again, giving 1.
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (auto& [f, pointer] : fingers_) taken = taken || pointer == id;
    if (!taken) break;
  }
  fingers_[finger] = id;
  return id;
}

void SdlInput::Handle(const SDL_Event& event, const InputMapping& m, EventSystem* events, ConsoleOverlay* console) {
  auto fromPoints = [&](float x, float y) { return m.box.WindowToReference(x * m.pixelsPerPoint, y * m.pixelsPerPoint); };
  bool consoleOpen = console && console->visible();
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger events carry it
      mouse_ = fromPoints(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      if (events) events->PointerMove(PointerEventData::kMouse, mouse_);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !events) return;
      mouse_ = fromPoints(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      if (event.type == SDL_MOUSEBUTTONDOWN)
        events->PointerDown(PointerEventData::kMouse, mouse_);
      else
        events->PointerUp(PointerEventData::kMouse, mouse_);
      return;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID || !events) return;
      {
        // A flipped wheel reports its deltas with the opposite sign, so this turns them back to
        // one direction.
        float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        events->Scroll(mouse_, Vec2(event.wheel.preciseX, event.wheel.preciseY) * sign);
      }
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE && events) events->PointerLeave(PointerEventData::kMouse);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int pointer = FingerPointer(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (pointer < 0) return;
      Vec2 at = m.box.WindowToReference(event.tfinger.x * m.outputWidth, event.tfinger.y * m.outputHeight);
      // Freed before the check for an event system, so the number can be reused even when there is
      // none to tell.
      if (event.type == SDL_FINGERUP) fingers_.erase(event.tfinger.fingerId);
      if (!events) return;
      if (event.type == SDL_FINGERDOWN)
        events->PointerDown(pointer, at);
      else if (event.type == SDL_FINGERMOTION)
        events->PointerMove(pointer, at);
      else
        events->PointerUp(pointer, at);
      return;
    }
    case SDL_KEYDOWN: {
      Key key = MapKey(event.key.keysym.sym);
      if (key == Key::None) return;
      if (key == Key::BackQuote) {
        // Key repeats are swallowed too, or holding the key would flicker the console open and
        // shut.
        if (console && !event.key.repeat) console->Toggle();
        return;
      }
      if (consoleOpen) {
        console->KeyDown(key);
        return;
      }
      if (events && (!event.key.repeat || Repeats(key))) events->KeyDown(key);
      return;
    }
    case SDL_KEYUP: {
      Key key = MapKey(event.key.keysym.sym);
      // Sent even while the console is open, so a key pressed before it opened still gets its
      // release.
      if (key != Key::None && key != Key::BackQuote && events) events->KeyUp(key);
      return;
    }
    case SDL_TEXTINPUT: {
      std::string text = event.text.text;
      if (text == "`") return;  // the console key
      if (consoleOpen)
        console->TextInput(text);
      else if (events)
        events->TextInput(text);
      return;
    }
    default: return;
  }
}

}  // namespace korvath
