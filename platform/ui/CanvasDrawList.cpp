/*
 * Flattens the canvas tree into one list in drawing order and answers pointer hits from that same
 * list. Walk goes depth first and tags each item with the batch of the canvas it draws in; Build
 * then ranks the batches and gathers the items by batch. Raycast relies on the last Build, and the
 * graphics its items point to must still exist when it is called.
 */
#include "platform/ui/CanvasDrawList.h"

#include <algorithm>
#include <numeric>

#include "platform/runtime/ComponentCast.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SortingLayers.h"

namespace korvath {

namespace {

// The upright box around the four transformed corners. For a rotated rect it is larger than the
// rect: a 100 by 100 square turned by 45 degrees gives about 141 by 141.
Rect ScreenBounds(const Affine2& toScreen, const Rect& r) {
  Vec2 p[4] = {toScreen.Apply(r.Min()), toScreen.Apply({r.x, r.y + r.height}), toScreen.Apply(r.Max()),
               toScreen.Apply({r.x + r.width, r.y})};
  Vec2 lo = p[0], hi = p[0];
  for (const Vec2& q : p) {
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Rects that do not meet give a size of zero, never a negative one: spans 0 to 10 and 20 to 30
// give x0 = 20, x1 = 10 and a width of 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

void CanvasDrawList::Build(Runtime& runtime) {
  items_.clear();
  itemBatch_.clear();
  batches_.clear();
  SceneObject& root = runtime.root();
  Rect r = root.rect();
  WalkState state;
  // Moves the lower-left corner of the root's rect to the origin: with r.x = -640, local x -640
  // lands on screen x 0.
  state.toScreen = Affine2{1, 0, 0, 1, -r.x, -r.y};
  // The root's own placement is the screen: its children start from its local space.
  for (int i = 0; i < root.ChildCount(); ++i) Walk(*root.GetChild(i), state);

  // Batches in drawing order, then the items bucketed by batch, keeping tree order in each.
  size_t batchCount = batches_.size();
  batchRank_.resize(batchCount);
  std::iota(batchRank_.begin(), batchRank_.end(), 0);
  std::sort(batchRank_.begin(), batchRank_.end(), [this](int a, int b) {
    const Batch& x = batches_[static_cast<size_t>(a)];
    const Batch& y = batches_[static_cast<size_t>(b)];
    if (x.camera != y.camera) return x.camera < y.camera;
    if (x.layer != y.layer) return x.layer < y.layer;
    if (x.order != y.order) return x.order < y.order;
    // The sequence is unique, so ties are settled in the order the walk met the canvases, which
    // std::sort alone would not keep.
    return x.sequence < y.sequence;
  });
  // batchStart_[batch] = first output slot of that batch.
  batchStart_.assign(batchCount, 0);
  for (int b : itemBatch_) batchStart_[static_cast<size_t>(b)]++;
  int slot = 0;
  // Turns the counts into first slots. With 3 items in batch 0, 2 in batch 1 and batch 1 ranked
  // first, batch 1 starts at 0 and batch 0 at 2.
  for (int b : batchRank_) {
    int count = batchStart_[static_cast<size_t>(b)];
    batchStart_[static_cast<size_t>(b)] = slot;
    slot += count;
  }
  sorted_.resize(items_.size());
  for (size_t i = 0; i < items_.size(); ++i)
    sorted_[static_cast<size_t>(batchStart_[static_cast<size_t>(itemBatch_[i])]++)] = items_[i];
  items_.swap(sorted_);
}

// The state is passed by value, so what an object changes reaches its own subtree but not its
// siblings.
void CanvasDrawList::Walk(const SceneObject& object, WalkState state) {
  if (!object.activeSelf() || object.destroyed()) return;
  state.toScreen = state.toScreen * Affine2::Make(object.localPosition(), object.rotation, object.localScale);
  const Rect rect = object.rect();
  // A scroll view above named this object as its viewport. Clipping starts here, so the view's
  // parts outside the viewport stay whole, and nested views narrow the clip further.
  if (&object == state.clipObject) {
    Rect bounds = ScreenBounds(state.toScreen, rect);
    state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
    state.clipped = true;
    state.clipObject = nullptr;
  }

  bool hasGraphic = false;
  for (auto& c : object.components()) {
    if (!c->IsAlive()) continue;
    if (ComponentCast<const Graphic>(c.get())) {
      hasGraphic = true;
    } else if (auto* canvas = ComponentCast<const Canvas>(c.get())) {
      // No item of this object has been added yet, so its own graphics are hidden as well.
      if (!canvas->enabled()) return;  // hides everything below
      if (state.batch < 0 || canvas->overrideSorting) {
        bool root = state.batch < 0;
        // Points into batches_, so it must not be used after the push_back below, which may move
        // the storage.
        const Batch* parent = root ? nullptr : &batches_[static_cast<size_t>(state.batch)];
        batches_.push_back({root ? canvas : parent->root, root ? canvas->cameraDepth : parent->camera,
                            SortingLayers::IndexOf(canvas->sortingLayerName), canvas->sortingOrder,
                            static_cast<int>(batches_.size())});
        state.batch = static_cast<int>(batches_.size()) - 1;
      }
    } else if (auto* group = ComponentCast<const AlphaGroup>(c.get())) {
      if (group->enabled()) {
        state.alpha *= group->alpha;
        state.blocks = state.blocks && group->blocksRaycasts;
      }
    } else if (auto* scroll = ComponentCast<const ScrollRect>(c.get())) {
      if (scroll->enabled()) state.clipObject = scroll->viewportObject();
    }
  }
  if (&object == state.clipObject) {  // the scroll view is its own viewport
    Rect bounds = ScreenBounds(state.toScreen, rect);
    state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
    state.clipped = true;
    state.clipObject = nullptr;
  }

  // Items are made only after all components were seen, so a canvas, group or scroll view on this
  // object affects its graphics whatever the component order. Graphics with no canvas above or
  // beside them are left out.
  if (hasGraphic && state.batch >= 0) {
    for (auto& c : object.components()) {
      auto* graphic = ComponentCast<const Graphic>(c.get());
      if (!graphic || !graphic->IsAlive() || !graphic->enabled()) continue;
      DrawItem item;
      item.kind = graphic->kind();
      item.graphic = graphic;
      item.canvas = batches_[static_cast<size_t>(state.batch)].root;
      item.localToScreen = state.toScreen;
      item.corners[0] = state.toScreen.Apply(rect.Min());
      item.corners[1] = state.toScreen.Apply({rect.x, rect.y + rect.height});
      item.corners[2] = state.toScreen.Apply(rect.Max());
      item.corners[3] = state.toScreen.Apply({rect.x + rect.width, rect.y});
      item.color = graphic->color * graphic->tint;
      // The group alpha is already in the colour: 0.5 under a group alpha of 0.5 becomes 0.25.
      item.color.a *= state.alpha;
      item.alpha = state.alpha;
      item.clipped = state.clipped;
      item.clip = state.clip;
      item.raycast = graphic->raycastTarget && state.blocks;
      items_.push_back(item);
      itemBatch_.push_back(state.batch);
    }
  }
  for (int i = 0; i < object.ChildCount(); ++i) Walk(*object.GetChild(i), state);
}

const DrawItem* CanvasDrawList::Raycast(Vec2 screen) const {
  // Goes backwards because the item drawn last is on top.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (!it->raycast) continue;
    if (it->clipped && !it->clip.Contains(screen)) continue;
    // Testing in local space hits a rotated widget by its real shape, not its upright bounds.
    Vec2 local = it->localToScreen.Inverse().Apply(screen);
    if (it->graphic->gameObject().rect().Contains(local)) return &*it;
  }
  return nullptr;
}

}  // namespace korvath
