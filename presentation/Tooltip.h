#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Image;
class Text;

// One tooltip box: a label (with inline icons) on a background.
class Tooltip : public Component {
 public:
  std::string content;
  Ref<Text> text;  // carries an IconInText
  Ref<Image> bgImage;

  void RefreshUI();
};

}  // namespace korvath
