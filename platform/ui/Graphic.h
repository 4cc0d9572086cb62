#pragma once

#include "platform/runtime/Component.h"
#include "platform/ui/Color.h"

namespace korvath {

class Canvas;

enum class GraphicKind { Image, Text, Particles };

// Base of everything drawn on a canvas. The drawn colour is color × tint × the alpha of the
// alpha groups above (see CanvasDrawList).
class Graphic : public Component {
 public:
  Color color = Color::White();
  Color tint = Color::White();  // set by a button's colour transition; leave it to them
  bool raycastTarget = true;    // takes pointer hits

  virtual GraphicKind kind() const = 0;
  Canvas* canvas() const;  // the nearest canvas above (or on) this object
};

}  // namespace korvath
