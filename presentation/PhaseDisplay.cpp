/*
 * Runs a phase change as one banner sequence plus separate tweens for the old label, the images
 * and the pulse. Only the sequence goes to the AnimationManager; the others keep step with it
 * through their delays, which repeat its 0.12 D fade-in and the lead-in. Init sets the resting
 * state that ShowPhase starts from.
 */
#include "presentation/PhaseDisplay.h"

#include "engine/AnimationManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace korvath {
namespace {

constexpr Color Rgba(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

float D() { return AnimationManager::PHASE_TRANSITION_DURATION(); }

}  // namespace

PhaseDisplay::PhaseDisplay()
    : offColor(Rgba(154, 154, 154, 255)),
      onColor(Rgba(255, 221, 0, 255)),
      imageOffColor(Rgba(163, 163, 163, 255)),
      imageOnColor(Rgba(255, 255, 255, 255)) {}

Text* PhaseDisplay::Label(int phase) const {
  // Also catches the -1 of "no phase yet", so callers just get no label.
  if (phase < 0 || phase >= static_cast<int>(texts.size())) return nullptr;
  return texts[phase].Get();
}

Image* PhaseDisplay::ImageOf(Text* label) {
  if (!label || !label->gameObject().parent()) return nullptr;
  // The search starts at the parent, so an image on the label's own object isn't taken.
  return label->gameObject().parent()->GetComponentInParent<Image>(true);
}

void PhaseDisplay::Init() {
  for (const Ref<Text>& label : texts) {
    if (!label) continue;
    label->color = offColor;
    if (Image* image = ImageOf(label.Get())) image->color = imageOffColor;
  }
  gameObject().SetActive(false);
  currentPhase = -1;
}

void PhaseDisplay::ShowPhase(PendingAction* invoker, int phase) {
  gameObject().SetActive(true);
  group->alpha = 0;

  int previous = currentPhase;
  float leadIn = 0;
  Text* old = Label(previous);
  Image* oldImage = ImageOf(old);
  if (previous == -1) {
    // The first change of the match: nothing to dim.
  } else if (phase >= previous || previous == RESTORE) {
    // Dimming is animated on a step forward, such as WAR (2) to SCORE (3), and on leaving RESTORE
    // (4) for a new round's BUILD (0).
    if (old) Tweens::ColorTo(old, offColor, 0.25f * D())->SetDelay(0.24f * D());
    if (oldImage) Tweens::ColorTo(oldImage, imageOffColor, 0.25f * D())->SetDelay(0.24f * D());
    // Holds back the new label's lighting while the old one dims.
    leadIn = 0.25f * D();
  } else {
    // Any other step back, such as SCORE (3) to CONQUER (1), resets the colours at once and needs
    // no lead-in.
    if (old) old->color = offColor;
    if (oldImage) oldImage->color = imageOffColor;
  }
  currentPhase = phase;

  Text* label = Label(phase);
  if (label) {
    if (Image* image = ImageOf(label)) Tweens::ColorTo(image, imageOnColor, 0.5f * D())->SetDelay(0.12f * D() + leadIn);
    // Two yoyo loops of 0.25 D grow the label and shrink it again, filling the same 0.5 D as its
    // colour change.
    Tweens::Scale(&label->gameObject(), {1.25f, 1.25f}, 0.25f * D())
        ->SetLoops(2, LoopType::Yoyo)
        .SetDelay(0.12f * D() + leadIn);
  }

  SequencePtr banner = Tweens::NewSequence();
  banner->Append(Tweens::Fade(group.Get(), 1, 0.12f * D()));
  banner->AppendInterval(leadIn);
  // Without a label an equal pause keeps the banner's length: 0.12 + 0.5 + 0.25 + 0.12 = 0.99 D,
  // or 1.24 D with the lead-in.
  if (label) banner->Append(Tweens::ColorTo(label, onColor, 0.5f * D()));
  else banner->AppendInterval(0.5f * D());
  banner->AppendInterval(0.25f * D());
  banner->Append(Tweens::Fade(group.Get(), 0, 0.12f * D()));
  // The callback runs later, when label or banner may be destroyed, so it holds Refs instead of
  // pointers.
  Ref<Text> lit(label);
  Ref<SceneObject> bannerObject(&gameObject());
  banner->AppendCallback([lit, bannerObject] {
    if (lit) lit->gameObject().localScale = {1, 1};
    if (bannerObject) bannerObject->SetActive(false);
  });
  // The separate tweens end by 0.62 D plus the lead-in, before the banner does, so waiting for the
  // banner covers them too.
  AnimationManager::AddTween(banner, invoker);
}

}  // namespace korvath
