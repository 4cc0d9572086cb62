/*
 * Couples a slider and a scroll view by listening to the changes of both: a move of one is written
 * to the other, on the axis the slider's direction gives.
 */
#include "presentation/GameScrollbar.h"

#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

namespace korvath {

void GameScrollbar::Start() {
  _slider = GetComponent<Slider>();
  Ref<GameScrollbar> self(this);
  if (_slider) _slider->onValueChanged.AddListener([self](float value) {
    if (self) self->SliderMoved(value);
  });
  if (!scrollRect) return;
  scrollRect->onValueChanged.AddListener([self](Vec2 position) {
    if (self) self->ViewScrolled(position.x, position.y);
  });
  ScrollToTop();
}

bool GameScrollbar::Vertical() const {
  // A missing slider counts as horizontal.
  return _slider && (_slider->direction == Slider::Direction::BottomToTop || _slider->direction == Slider::Direction::TopToBottom);
}

void GameScrollbar::SliderMoved(float value) {
  if (!scrollRect) return;
  if (Vertical())
    scrollRect->SetVerticalNormalizedPosition(value);
  else
    scrollRect->SetHorizontalNormalizedPosition(value);
}

void GameScrollbar::ViewScrolled(float x, float y) {
  if (_slider) _slider->SetValue(Vertical() ? y : x);
}

void GameScrollbar::ScrollToTop() {
  Ref<GameScrollbar> self(this);
  // Both are checked again at the end of the frame, as either may be gone by then. A vertical
  // position of 1 is the top.
  EndOfFrame([self] {
    if (self && self->scrollRect) self->scrollRect->SetVerticalNormalizedPosition(1);
  });
}

}  // namespace korvath
