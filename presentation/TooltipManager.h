#pragma once

#include <string>
#include <vector>

#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "presentation/ColorEnumHelper.h"

namespace korvath {

class ITooltipShower;
class SceneObject;
class Tooltip;

// Creates, places and removes the tooltip boxes of the element the player holds on (or, with
// hoverShows, only points at with the mouse; a press then puts such boxes away, so the press
// still counts as a click).
class TooltipManager : public Component {
 public:
  static constexpr InContext<&MatchContext::tooltipManager> instance{};
  static constexpr float SHOW_DELAY = 0.3f;
  static constexpr float SIDE_GAP = 20;
  static constexpr float VERTICAL_STEP = 25;
  static constexpr int MAX_VERTICAL_STEPS = 100;

  std::string tooltipTemplate;  // one box, carrying a Tooltip
  std::vector<Ref<Tooltip>> _tooltips;
  Continuation _pendingShow;
  Continuation _pendingReposition;
  Ref<SceneObject> gameTooltipList;      // a vertical list, pivot at its top centre
  Ref<SceneObject> mainMenuTooltipList;  // the same on the menu canvas
  bool _isShowing = false;
  bool _mouseDown = false;  // any key, mouse button or touch held, sampled every frame
  bool hoverShows = false;  // set on the scene: the desktop shows tips while the mouse rests on an element

  TooltipManager();
  ~TooltipManager() override;
  void Update() override;

  // The colour is accepted and not used.
  void Show(ITooltipShower* shower, const std::string& tips, SceneObject* nextToThis, ColorEnum color);
  void Clear(ITooltipShower* shower, bool removeFromStack);
  void ClearAll();
  bool IsShowing() const { return _isShowing; }
  // Boxes that a held press opened: its release is no click. Boxes the resting mouse opened are
  // not, also when the press and release of a tap come within one frame, before a press is seen.
  bool ShownByHold() const { return _isShowing && !_shownByHover; }
  bool CheckMouseDown() const { return _mouseDown; }
  ITooltipShower* currentTooltipShower() const;

 private:
  void CancelPending();
  void DelayedShow(ITooltipShower* shower, Ref<Tracked> showerAlive, const std::string& tips, Ref<SceneObject> target);
  void Place(Ref<SceneObject> target);
  void FitToBoxes(SceneObject& list) const;  // the list sizes itself to its boxes
  SceneObject* LiveList() const;

  ITooltipShower* _currentTooltipShower = nullptr;
  bool _shownByHover = false;  // the boxes came up while nothing was held
  Ref<Tracked> _currentAlive;  // reads none once the current shower is gone
};

}  // namespace korvath
