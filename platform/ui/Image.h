#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace korvath {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };  // from the left, from the bottom

// A picture by sprite key, tinted by color, stretched over the rect.
class Image : public Graphic {
 public:
  std::string sprite;  // key for the sprite registry; empty draws a plain rect in color
  bool preserveAspect = false;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;  // 0..1, for Filled

  GraphicKind kind() const override { return GraphicKind::Image; }
};

}  // namespace korvath
