#pragma once

#include <vector>

#include "platform/runtime/Geometry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Graphic.h"

namespace korvath {

class Runtime;
class SceneObject;

// One widget to draw. Screen space is reference units from the lower-left corner, y up.
struct DrawItem {
  GraphicKind kind = GraphicKind::Image;
  const Graphic* graphic = nullptr;  // an Image, Text or ParticleEffect by kind
  const Canvas* canvas = nullptr;    // the root canvas it belongs to
  Affine2 localToScreen;             // from the widget's local space
  Vec2 corners[4];                   // of its rect on screen: lower-left, upper-left, upper-right, lower-right
  Color color;                       // color × tint × alpha
  float alpha = 1;                   // product of the alpha groups above
  bool clipped = false;              // inside a scroll view: draw only within clip
  Rect clip;                         // screen space
  bool raycast = false;              // takes pointer hits (raycastTarget, not behind a non-blocking group)
};

// Every drawable widget of the canvases in draw order: root canvases by cameraDepth, then the
// canvases of one camera by sorting layer and sortingOrder (overriding nested canvases as their
// own entries), then each canvas's tree depth first (later siblings on top). Only active and
// enabled widgets under enabled canvases. Keep one list and Build it each frame: it reuses its
// storage.
class CanvasDrawList {
 public:
  void Build(Runtime& runtime);
  const std::vector<DrawItem>& items() const { return items_; }

  // The top-most raycast item containing the screen point, or nullptr.
  const DrawItem* Raycast(Vec2 screen) const;

 private:
  struct Batch {
    const Canvas* root;
    int camera, layer, order, sequence;
  };
  struct WalkState {
    int batch = -1;
    Affine2 toScreen;
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    const SceneObject* clipObject = nullptr;  // a scroll view's viewport below, to clip at
  };
  void Walk(const SceneObject& object, WalkState state);

  std::vector<Batch> batches_;
  std::vector<int> batchRank_;
  std::vector<int> batchStart_;
  std::vector<int> itemBatch_;
  std::vector<DrawItem> items_;
  std::vector<DrawItem> sorted_;
};

}  // namespace korvath
