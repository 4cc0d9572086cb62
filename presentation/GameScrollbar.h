#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class ScrollRect;
class Slider;

// Keeps the slider on its object and a scroll view in step, and scrolls the view to the top.
class GameScrollbar : public Component {
 public:
  Ref<ScrollRect> scrollRect;  // may be none
  Ref<Slider> _slider;         // found at start

  void Start() override;
  void ScrollToTop();  // at the end of the frame

 private:
  bool Vertical() const;
  void SliderMoved(float value);
  void ViewScrolled(float x, float y);
};

}  // namespace korvath
