#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/CanvasDrawList.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEvent.h"

namespace korvath {

class Runtime;
class SceneObject;

// Routes the host's input to the widgets; one per runtime (put it on any scene object). Hosts
// call the input methods at any time; the events are queued and delivered at the start of the
// next frame (FramePhase::BeforeUpdate), in order.
class EventSystem : public Component {
 public:
  EventSystem();
  ~EventSystem() override;

  // The event system of a runtime, or nullptr.
  static EventSystem* For(const Runtime& runtime);

  float longPressTime = 0.5f;  // seconds, unscaled
  // Every click, after its handlers ran, with the object whose handler took it.
  UiEvent<SceneObject*> onClicked;
  float dragThreshold = 10;    // reference units

  // Input from the host. Screen points are reference units (1280×720), lower-left origin, y up.
  // Touches: PointerDown, PointerMove..., PointerUp (a touch pointer ends at its PointerUp).
  // The mouse (PointerEventData::kMouse) also hovers: PointerMove without a press, and
  // PointerLeave when it leaves the window.
  void PointerDown(int pointerId, Vec2 screen);
  void PointerMove(int pointerId, Vec2 screen);
  void PointerUp(int pointerId, Vec2 screen);
  void PointerLeave(int pointerId);
  void Scroll(Vec2 screen, Vec2 notches);  // wheel, y up
  void KeyDown(Key key);
  void KeyUp(Key key);
  void TextInput(const std::string& utf8);  // typed characters, for the selected control

  // Queries, as of the events delivered this frame.
  bool GetKey(Key key) const { return held_[Index(key)]; }
  bool GetKeyDown(Key key) const { return down_[Index(key)]; }  // pressed this frame
  bool GetKeyUp(Key key) const { return up_[Index(key)]; }      // released this frame
  bool shift() const { return GetKey(Key::LeftShift) || GetKey(Key::RightShift); }
  bool control() const { return GetKey(Key::LeftControl) || GetKey(Key::RightControl); }
  bool alt() const { return GetKey(Key::LeftAlt) || GetKey(Key::RightAlt); }
  bool anyInputHeld() const;  // any key, mouse button or touch
  struct PointerState {
    int id = PointerEventData::kMouse;
    Vec2 position;
    bool pressed = false;
  };
  const std::vector<PointerState>& pointers() const { return pointerList_; }  // known pointers

  // The selected control (a focused input field); it hears ISelectHandler and IKeyboardHandler.
  SceneObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(SceneObject* object);

  // The top-most object a pointer at this screen point would hit, or nullptr.
  SceneObject* RaycastObject(Vec2 screen);

 private:
  enum class EventKind { Down, Move, Up, Leave, Scroll, KeyDown, KeyUp, Text };
  struct QueuedEvent {
    EventKind kind = EventKind::Down;
    int pointer = 0;
    Vec2 position;
    Key key = Key::None;
    std::string text;
    Vec2 delta;  // wheel notches
  };
  struct HoverEntry {
    Ref<SceneObject> object;
    std::vector<Ref<Component>> entered;  // the components told of the enter
  };
  struct Pointer {
    PointerEventData data;
    bool pressed = false;
    bool outside = false;        // the mouse left the window
    bool movedFar = false;       // beyond the drag threshold since the press
    bool longPressDone = false;  // checked for a long press already
    Ref<SceneObject> rawPress;   // the hit object of the press
    std::vector<HoverEntry> hovered;  // hit object first, then its ancestors
  };
  static size_t Index(Key key) { return static_cast<size_t>(key); }

  void Push(EventKind kind, int pointer = 0, Vec2 position = {}, Key key = Key::None, std::string text = {},
            Vec2 delta = {});
  void Process();
  void Deliver(const QueuedEvent& event);
  void OnObjectDestroyed(SceneObject& object);
  Pointer& PointerFor(int id);
  void MovePointer(Pointer& p, Vec2 screen);
  void UpdateHover(Pointer& p, SceneObject* hit);
  void Exit(Pointer& p, HoverEntry& entry);
  void ExitAll(Pointer& p);
  void PruneHover();
  void HandleDown(Pointer& p, SceneObject* hit);
  void HandleMove(Pointer& p);
  void HandleUp(Pointer& p, SceneObject* hit);
  void CheckLongPress(Pointer& p);

  Runtime* runtime_;
  int systemId_ = 0;
  int destroyListenerId_ = 0;
  std::vector<QueuedEvent> queue_;
  std::vector<QueuedEvent> processing_;
  std::vector<Pointer> pointersState_;
  std::vector<SceneObject*> chain_;  // scratch for hover updates
  std::vector<PointerState> pointerList_;
  std::bitset<static_cast<size_t>(Key::Count)> held_, down_, up_;
  Ref<SceneObject> selected_;
  CanvasDrawList drawList_;
};

}  // namespace korvath
