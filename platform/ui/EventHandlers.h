#pragma once

#include <string>

#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class SceneObject;

// Keys the game and the widgets react to. Escape is the back key.
enum class Key {
  None,
  Escape,
  Enter,
  Backspace,
  Delete,
  Tab,
  Space,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  BackQuote,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  Count,
};

// What a pointer handler is told. Positions are screen points (reference units, y up).
struct PointerEventData {
  static constexpr int kMouse = -1;  // the mouse's pointer id; touches use their own ids >= 0

  int pointerId = kMouse;
  Vec2 position;       // now
  Vec2 worldPosition;  // now, in world space
  Vec2 delta;          // since the previous event of this pointer
  Vec2 pressPosition;  // where the press began
  Vec2 scrollDelta;    // wheel notches, y up
  double pressTime = 0;        // unscaled time of the press
  bool dragging = false;
  bool eligibleForClick = false;
  bool longPressed = false;
  Ref<SceneObject> pointerEnter;  // the hit object under the pointer
  Ref<SceneObject> pointerPress;  // the object that took the press
  Ref<SceneObject> pointerDrag;   // the object that takes drags
};

// A component implements the handlers it wants. Pointer events go to the first object, from
// the hit object upwards, with a component implementing the handler (every such component
// there is called). Enter and exit go to every object from the hit object upwards.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
// A press and release over the same object, without a drag moving it elsewhere or a long press.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
  // false: drags start at once instead of after the drag threshold (a slider's handle).
  virtual bool DragNeedsThreshold() const { return true; }
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};
// Held at least EventSystem::longPressTime without moving beyond the drag threshold. Fires once
// per press; the release then makes no click.
class ILongPressHandler {
 public:
  virtual ~ILongPressHandler() = default;
  virtual void OnLongPress(const PointerEventData& eventData) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& eventData) = 0;
};
// The selected object (the focused control) hears these.
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;
};
class IKeyboardHandler {
 public:
  virtual ~IKeyboardHandler() = default;
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnKeyDown(Key key) = 0;
};

}  // namespace korvath
