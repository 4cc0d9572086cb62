/*
 * Scrolls content by shifting its anchored position, whether the request comes from a drag, the
 * wheel or a normalized position. Each route ends in MoveContent, which applies the offset, pulls
 * the content back into bounds and raises onValueChanged if the normalized position changed.
 * Bounds are measured afresh from world corners on each call, so no cached size can go stale.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"

namespace korvath {

namespace {
Rect BoundsOf(const Vec2* p, int n) {
  Vec2 lo = p[0], hi = p[0];
  for (int i = 1; i < n; ++i) {
    lo = {std::min(lo.x, p[i].x), std::min(lo.y, p[i].y)};
    hi = {std::max(hi.x, p[i].x), std::max(hi.y, p[i].y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

SceneObject* ScrollRect::viewportObject() const { return viewport ? viewport.Get() : &gameObject(); }

bool ScrollRect::GetBounds(Bounds& out) const {
  SceneObject* c = content.Get();
  if (!c || !c->parent()) return false;
  // The content's parent space is the one anchoredPosition offsets are in, so differences between
  // these bounds can be added to it directly. Boxing all four corners also copes with rotated
  // objects.
  SceneObject& space = *c->parent();
  Vec2 corners[4];
  c->GetWorldCorners(corners);
  for (Vec2& p : corners) p = space.InverseTransformPoint(p);
  out.content = BoundsOf(corners, 4);
  viewportObject()->GetWorldCorners(corners);
  for (Vec2& p : corners) p = space.InverseTransformPoint(p);
  out.view = BoundsOf(corners, 4);
  return true;
}

Vec2 ScrollRect::normalizedPosition() const {
  Bounds b;
  if (!GetBounds(b)) return {};
  auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
    // A view from 0 to 100 over content from -50 to 250 gives 50 / 200 = 0.25. The size test also
    // prevents a division by zero.
    return contentSize > viewSize ? (viewMin - contentMin) / (contentSize - viewSize) : 0.0f;
  };
  return {axis(b.view.x, b.view.width, b.content.x, b.content.width),
          axis(b.view.y, b.view.height, b.content.y, b.content.height)};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  Bounds b;
  if (!GetBounds(b)) return;
  auto axis = [](float n, float viewMin, float viewSize, float contentMin, float contentSize) {
    if (contentSize <= viewSize) return 0.0f;
    // The inverse of normalizedPosition, as an offset from where the content is now: in the same
    // example, 1 gives 0 - 200 + 50 = -150.
    return viewMin - std::clamp(n, 0.0f, 1.0f) * (contentSize - viewSize) - contentMin;
  };
  MoveContent({axis(position.x, b.view.x, b.view.width, b.content.x, b.content.width),
               axis(position.y, b.view.y, b.view.height, b.content.y, b.content.height)});
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, verticalNormalizedPosition()}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({horizontalNormalizedPosition(), y}); }

void ScrollRect::MoveContent(Vec2 offset) {
  SceneObject* c = content.Get();
  Bounds b;
  if (!c || !GetBounds(b)) return;
  // Taken before the move, so a move that hold undoes completely raises no event.
  Vec2 before = normalizedPosition();
  c->anchoredPosition += offset;
  GetBounds(b);
  // Content always covers the viewport; content smaller than it sits at its top left.
  auto hold = [](float viewMin, float viewSize, float contentMin, float contentSize, bool fromMax) {
    // With a view from 0 to 100, content moved to 10..310 leaves a gap at the low end and gets
    // -10; content at -220..80 gets 20.
    if (contentSize <= viewSize) return fromMax ? (viewMin + viewSize) - (contentMin + contentSize) : viewMin - contentMin;
    if (contentMin > viewMin) return viewMin - contentMin;
    if (contentMin + contentSize < viewMin + viewSize) return (viewMin + viewSize) - (contentMin + contentSize);
    return 0.0f;
  };
  Vec2 fix;
  if (horizontal) fix.x = hold(b.view.x, b.view.width, b.content.x, b.content.width, false);
  if (vertical) fix.y = hold(b.view.y, b.view.height, b.content.y, b.content.height, true);
  c->anchoredPosition += fix;
  Vec2 after = normalizedPosition();
  if (!(after == before)) onValueChanged.Invoke(after);
}

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
  SceneObject* c = content.Get();
  if (!c || !c->parent()) return;
  dragStartContent_ = c->anchoredPosition;
  // From the press, so the content follows the finger over the drag threshold too.
  dragStartPointer_ = c->parent()->InverseTransformPoint(Canvas::ScreenToWorld(runtime(), eventData.pressPosition));
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
  SceneObject* c = content.Get();
  if (!c || !c->parent()) return;
  Vec2 pointer = c->parent()->InverseTransformPoint(eventData.worldPosition);
  // Measured from the start of the drag, not added up per event, so content held at an end stays
  // there until the pointer comes back over the distance it overshot.
  Vec2 target = dragStartContent_ + (pointer - dragStartPointer_);
  Vec2 offset = target - c->anchoredPosition;
  if (!horizontal) offset.x = 0;
  if (!vertical) offset.y = 0;
  MoveContent(offset);
}

void ScrollRect::OnScroll(const PointerEventData& eventData) {
  Vec2 delta = eventData.scrollDelta;
  // A one-axis view takes the wheel along its axis, whichever way it turns.
  if (vertical && !horizontal && std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
  if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
  // Content moves against the wheel delta: a y delta of 1 at sensitivity 30 lowers it by 30 and
  // shows what lies above.
  Vec2 offset{horizontal ? -delta.x * scrollSensitivity : 0, vertical ? -delta.y * scrollSensitivity : 0};
  MoveContent(offset);
}

}  // namespace korvath
