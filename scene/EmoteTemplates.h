#pragma once

#include "platform/runtime/Geometry.h"

namespace korvath {

class EmoticonManager;
class Runtime;
class SceneObject;

// The emotes of the match screen: the speech bubble beside a sender (its rival's small card and
// the text, shown as typed), one button of the panel, and the panel of phrases that the local
// side's emote button opens, in the local half beside its column.
class EmoteTemplates {
 public:
  static constexpr const char* BUBBLE = "EmoteBubble";
  static constexpr const char* BUTTON = "EmoteButton";
  static constexpr Vec2 BUBBLE_SIZE{250, 76};
  static constexpr Vec2 BUTTON_SIZE{150, 32};

  static void Register(Runtime& runtime);
  // The hidden panel on the match canvas, handed to the manager with the templates.
  static SceneObject* BuildPanel(SceneObject& canvas, EmoticonManager& emotes);
};

}  // namespace korvath
