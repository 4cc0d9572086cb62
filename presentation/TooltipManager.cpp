/*
 * Turns a request for a tooltip into boxes beside an element, in three steps: Show waits,
 * DelayedShow makes and measures the boxes, and Place positions them at the end of the frame. Both
 * waits are kept as continuations, so a newer Show or any Clear can cancel them. The shower's raw
 * pointer is paired with a tracked reference, and currentTooltipShower gives null once that shower
 * is gone.
 */
#include "engine/MatchShell.h"
#include "presentation/TooltipManager.h"

#include <algorithm>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "presentation/ITooltipShower.h"
#include "presentation/PresentationSeams.h"
#include "presentation/Tooltip.h"

namespace korvath {

TooltipManager::TooltipManager() { instance = this; }

TooltipManager::~TooltipManager() {
  if (instance == this) instance = nullptr;
}

void TooltipManager::Update() {
  EventSystem* events = EventSystem::For(runtime());
  bool wasDown = _mouseDown;
  _mouseDown = events && events->anyInputHeld();
  // Only the frame in which a press begins counts, so holding on does not clear again.
  if (_mouseDown && !wasDown && _isShowing && _shownByHover) ClearAll();
}

ITooltipShower* TooltipManager::currentTooltipShower() const { return _currentAlive ? _currentTooltipShower : nullptr; }

SceneObject* TooltipManager::LiveList() const {
  bool game = MatchShell::MatchShown();
  return game ? gameTooltipList.Get() : mainMenuTooltipList.Get();
}

void TooltipManager::CancelPending() {
  _pendingShow.Cancel();
  _pendingReposition.Cancel();
}

void TooltipManager::Show(ITooltipShower* shower, const std::string& tips, SceneObject* nextToThis, ColorEnum) {
  bool wasShowing = _isShowing;
  CancelPending();
  Ref<Tracked> showerAlive(dynamic_cast<Tracked*>(shower));
  Ref<SceneObject> target(nextToThis);
  // With boxes already up the next ones come without the delay, so moving between elements feels
  // immediate.
  _pendingShow = Invoke(wasShowing ? 0 : SHOW_DELAY,
                        [this, shower, showerAlive, tips, target] { DelayedShow(shower, showerAlive, tips, target); });
}

void TooltipManager::DelayedShow(ITooltipShower* shower, Ref<Tracked> showerAlive, const std::string& tips,
                                 Ref<SceneObject> target) {
  if (!_mouseDown && !hoverShows) return;  // a tap shorter than the delay shows nothing
  // Old boxes go before the new target is checked, so they vanish even if nothing replaces them.
  if (_currentTooltipShower) Clear(currentTooltipShower(), false);  // also when that shower is gone
  if (!showerAlive || !target || !target->parent()) return;
  SceneObject* list = LiveList();
  if (!list) return;

  _currentTooltipShower = shower;
  _currentAlive = showerAlive;
  size_t start = 0;
  // Each comma starts another box: "A,B" gives two, and a text without commas gives one.
  while (true) {
    size_t comma = tips.find(',', start);
    SceneObject* box = runtime().Instantiate(tooltipTemplate, list, false);
    Tooltip* tooltip = box->GetComponent<Tooltip>();
    tooltip->content = tips.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    tooltip->RefreshUI();
    _tooltips.emplace_back(tooltip);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  _isShowing = true;
  // Remembered from the moment of opening, as a later press must tell hover boxes from held ones.
  _shownByHover = !_mouseDown;
  FitToBoxes(*list);
  if (PresentationSeams::stopFloatAnimation) PresentationSeams::stopFloatAnimation(*list);
  // The boxes are sized now, but the list is positioned at the end of the frame.
  _pendingReposition = EndOfFrame([this, target] { Place(target); });
}

void TooltipManager::FitToBoxes(SceneObject& list) const {
  auto* layout = list.GetComponent<VerticalLayoutGroup>();
  float spacing = layout ? layout->spacing : 0;
  Padding padding = layout ? layout->padding : Padding{};
  float width = 0, height = 0;
  for (const Ref<Tooltip>& box : _tooltips) {
    if (!box) continue;
    Vec2 size = box->gameObject().size();
    // The widest box sets the width and the heights add up: boxes of 200×40 and 260×60 with
    // spacing 10 and no padding give 260×110.
    width = std::max(width, size.x);
    height += size.y;
  }
  if (_tooltips.size() > 1) height += spacing * static_cast<float>(_tooltips.size() - 1);
  list.SetSize({width + padding.left + padding.right, height + padding.top + padding.bottom});
  if (layout) layout->ApplyLayout();
}

void TooltipManager::Place(Ref<SceneObject> target) {
  // Boxes opened by a press that has ended by now are not placed; hover boxes need no press.
  if ((!_mouseDown && !_shownByHover) || !target || !target->parent()) return;
  SceneObject* list = LiveList();
  if (!list) return;
  Canvas* canvas = list->GetComponentInParent<Canvas>(true);
  if (!canvas || !canvas->rootCanvas()) return;

  SceneObject& space = *target->parent();
  Vec2 at = target->localPosition();
  Vec2 size = target->size();
  Vec2 listSize = list->size();
  auto screen = [&](Vec2 local) { return Canvas::WorldToScreen(runtime(), space.TransformPoint(local)); };

  // The right side is tried first. A target at x 100, 60 wide, with a list 200 wide reaches 350
  // and centres the list at 250; if 350 falls beyond the screen, the list is centred on the left
  // at -50.
  float rightEdge = at.x + size.x / 2 + listSize.x + SIDE_GAP;
  float centreX = screen({rightEdge, at.y}).x > Canvas::kReferenceWidth
                      ? at.x - size.x / 2 - listSize.x / 2 - SIDE_GAP
                      : at.x + size.x / 2 + listSize.x / 2 + SIDE_GAP;
  float top = at.y + size.y / 2;
  // The top starts level with the target's and moves down until it fits. The second loop then
  // lifts a list whose bottom is below the screen, so the bottom wins when the list is too tall.
  // The step limit ends both loops in any case.
  for (int i = 0; i < MAX_VERTICAL_STEPS && screen({centreX, top}).y > Canvas::kReferenceHeight; ++i) top -= VERTICAL_STEP;
  for (int i = 0; i < MAX_VERTICAL_STEPS && screen({centreX, top - listSize.y}).y < 0; ++i) top += VERTICAL_STEP;

  list->SetPosition(space.TransformPoint({centreX, top}));
  if (PresentationSeams::startFloatAnimation) PresentationSeams::startFloatAnimation(*list);
}

void TooltipManager::Clear(ITooltipShower* shower, bool) {
  CancelPending();
  ITooltipShower* current = currentTooltipShower();
  // A live owner's boxes stay when another shower asks, though the pending steps above are
  // cancelled either way. A vanished owner reads as null, so anyone may clear its boxes.
  if (current && current != shower) return;
  for (const Ref<Tooltip>& box : _tooltips)
    if (box) runtime().Destroy(&box->gameObject());
  _tooltips.clear();
  _currentTooltipShower = nullptr;
  _currentAlive.Reset();
  _isShowing = false;
}

void TooltipManager::ClearAll() {
  CancelPending();
  // Passing the current shower itself gets past the owner check in Clear.
  if (_currentTooltipShower) Clear(currentTooltipShower(), false);
}

}  // namespace korvath
