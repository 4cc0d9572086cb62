/*
 * Lifts an object into its place while fading it in, and takes the fade back on request. The fade
 * runs on an alpha group, an image or both, whichever the object carries. Tweens are killed by
 * target as well as by handle, because with both present `_tween` holds just the image's fade.
 */
#include "presentation/FloatAnimate.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Image.h"

namespace korvath {

void FloatAnimate::Animate() {
  SceneObject& object = gameObject();
  if (amount != 0) {
    // The resting place is read before the drop: with y 100 and amount 20 the object jumps to 80
    // and rises back to 100.
    Vec2 at = object.localPosition();
    object.SetLocalPosition({at.x, at.y - amount});
    Tweens::MoveLocalY(&object, at.y, duration);
  }
  if (AlphaGroup* group = GetComponent<AlphaGroup>()) {
    group->alpha = baseAlpha;
    _tween = Tweens::Fade(group, alphaTo, duration);
  }
  if (Image* image = GetComponent<Image>()) {
    image->color = image->color.WithAlpha(baseAlpha);
    _tween = Tweens::Fade(image, alphaTo, duration);
  }
}

void FloatAnimate::Stop() {
  if (_tween) _tween->Kill();
  Tweens::KillTweensOf(&gameObject());
  if (AlphaGroup* group = GetComponent<AlphaGroup>()) {
    Tweens::KillTweensOf(group);
    if (fadeOut)
      Tweens::Fade(group, baseAlpha, duration);
    else
      group->alpha = baseAlpha;
  }
  if (Image* image = GetComponent<Image>()) {
    Tweens::KillTweensOf(image);
    if (fadeOut)
      Tweens::Fade(image, baseAlpha, duration);
    else
      image->color = image->color.WithAlpha(baseAlpha);
  }
}

void FloatAnimate::OnDestroy() {
  if (_tween && _tween->IsPlaying()) _tween->Kill();
  Tweens::KillTweensOf(&gameObject());
}

}  // namespace korvath
