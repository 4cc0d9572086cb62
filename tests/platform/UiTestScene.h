#pragma once

#include <string>
#include <vector>

#include "platform/host/HeadlessHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace korvath::uitest {

// A headless scene with an event system and one root canvas; widget positions are offsets
// from the screen's centre.
struct UiScene {
  HeadlessHost host;
  Runtime& rt = host.runtime();
  EventSystem* events = rt.CreateObject("EventSystem")->AddComponent<EventSystem>();
  SceneObject* canvasObject = rt.CreateObject("Canvas");
  Canvas* canvas = canvasObject->AddComponent<Canvas>();

  static Vec2 Screen(Vec2 offset) { return {640 + offset.x, 360 + offset.y}; }

  SceneObject* Box(SceneObject* parent, const std::string& name, Vec2 offset, Vec2 size) {
    SceneObject* o = parent->CreateChild(name);
    o->anchoredPosition = offset;
    o->sizeDelta = size;
    o->AddComponent<Image>();
    return o;
  }

  void Click(Vec2 offset) {
    events->PointerDown(0, Screen(offset));
    events->PointerUp(0, Screen(offset));
    host.RunFrame();
  }
};

}  // namespace korvath::uitest
