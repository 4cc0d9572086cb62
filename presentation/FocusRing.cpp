/*
 * Builds a ring around an object, animates it in and later fades it out. FocusOn sizes and colours
 * the ring by its kind, then starts a scale and a fade. Card rings put both under the invoker,
 * while pulse rings leave them running alone. The tweens are also kept in `tweens`, so that
 * removal can stop them before the object is destroyed.
 */
#include "presentation/FocusRing.h"

#include "cards/Card.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "presentation/ColorEnumHelper.h"
#include "presentation/FocusManager.h"
#include "presentation/PresentationSeams.h"

namespace korvath {

// Falls back to the card's own object when the seam is unset or returns none.
SceneObject& FocusRing::HighlightOf(Card& card) {
  SceneObject* highlight = PresentationSeams::abilityHighlightOf ? PresentationSeams::abilityHighlightOf(card) : nullptr;
  return highlight ? *highlight : card.gameObject();
}

FocusRing* FocusRing::FocusOn(PendingAction* invoker, SceneObject* source, bool primary, bool pulse) {
  FocusManager& manager = *FocusManager::instance;
  SceneObject* object = source->runtime().Instantiate(manager.focusRingTemplate, nullptr);
  FocusRing* ring = object->GetComponent<FocusRing>();
  // Stays the object passed in even when the ring is laid over the highlight, because FocusManager
  // compares it with the card's object.
  ring->source = source;
  SceneObject* over = source;
  if (primary && !pulse)
    if (Card* card = source->GetComponent<Card>()) over = &HighlightOf(*card);

  object->SetPosition(over->position());
  Vec2 size = over->size();
  Image& image = *ring->image;
  ColorEnum color = ColorEnum::SecondaryFocus;
  if (pulse) {
    image.sprite = over->GetComponent<Stat>() ? ring->thinSprite : ring->secondarySprite;
    // A source 100 wide gives a ring 125 wide, whose scale then swings between 1.25 and 1, so it
    // appears between about 156 and 125 wide.
    object->SetSize(size * PULSE_SCALE);
  } else if (primary) {
    image.sprite = ring->secondarySprite;
    object->SetSize({size.x * 1.13f, size.y * 1.34f});
    color = ColorEnum::Focus;
  } else {
    image.sprite = ring->secondarySprite;
    object->SetSize(size * 1.15f);
  }
  image.color = ColorEnumHelper::ColorEnumToColor(color);

  object->SetParent(FocusManager::GetFocusParent(), true);
  // Cleared after the colour is set, so the fade starts from invisible.
  image.color.a = 0;

  TweenPtr scale;
  if (pulse) {
    Canvas* sorting = object->AddComponent<Canvas>();
    sorting->overrideSorting = true;
    sorting->sortingLayerName = "Arrow Particles";
    object->localScale = {PULSE_SCALE, PULSE_SCALE};
    scale = Tweens::Scale(object, {1, 1}, PULSE_SECONDS);
    scale->SetLoops(-1, LoopType::Yoyo);
  } else {
    // Card rings close in on their target from three times their size, or twice for a secondary
    // one.
    float start = primary ? 3.0f : 2.0f;
    object->localScale = {start, start};
    scale = Tweens::Scale(object, {1, 1}, AnimationManager::FOCUS_ON_DURATION());
  }
  // Takes half as long as the shrink, so the ring is fully visible while it is still closing in.
  TweenPtr fade = Tweens::Fade(&image, primary ? 1.0f : 0.75f, AnimationManager::FOCUS_ON_DURATION() / 2);
  // The pulse's scale loops without end, and a step of the tree that waited for it would not
  // finish.
  if (!pulse) {
    AnimationManager::AddTween(scale, invoker);
    AnimationManager::AddTween(fade, invoker);
  }
  ring->tweens.push_back(scale);
  ring->tweens.push_back(fade);
  return ring;
}

void FocusRing::RemoveFocus(PendingAction* invoker) {
  if (source)
    if (Card* card = source->GetComponent<Card>())
      if (PresentationSeams::stopFloatAnimation) PresentationSeams::stopFloatAnimation(HighlightOf(*card));
  if (!invoker) invoker = AnimationManager::GetNewRootAction();
  TweenPtr fade = Tweens::Fade(image.Get(), 0, AnimationManager::FOCUS_OFF_DURATION());
  tweens.push_back(fade);
  AnimationManager::AddTween(fade, invoker);
  Ref<FocusRing> self(this);
  // Queued after the fade under the same invoker. The ring is checked because it may have been
  // removed directly in the meantime.
  AnimationManager::AddAction(
      [self, fade](PendingAction*) {
        fade->Kill();
        if (self) self->RemoveFocusImmediately();
      },
      invoker);
}

void FocusRing::RemoveFocusImmediately() {
  for (const TweenPtr& tween : tweens) tween->Kill();
  tweens.clear();
  runtime().Destroy(&gameObject());
}

}  // namespace korvath
