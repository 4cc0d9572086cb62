#pragma once

namespace korvath {

class Runtime;
class SceneObject;

// The highlight pieces of the match, built in code: the focus ring laid over cards and stats,
// the focus arrow, the tooltip box, the sparkle trail of flying icons and the wait spinner of the
// network status dialog.
class HighlightTemplates {
 public:
  static constexpr const char* FOCUS_RING = "FocusRing";
  static constexpr const char* FOCUS_ARROW = "FocusArrow";
  static constexpr const char* TOOLTIP = "Tooltip";
  static constexpr const char* TRAIL = "IconTrail";
  static constexpr const char* SPINNER = "Spinner";

  static void Register(Runtime& runtime);
  // The list the tooltip boxes stack in, at the top middle of a layer; its boxes rise a little
  // into place as they fade in.
  static SceneObject* BuildTooltipList(SceneObject& layer, const char* name);
};

}  // namespace korvath
