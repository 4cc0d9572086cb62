/*
 * Adds short-lived and lasting visuals to a card by instantiating templates as its children and
 * running tweens on its object. Sorting is controlled by a Canvas on the card: lifting adds or
 * reuses one, and returning to the default layer destroys it. One-shot particles clean up after
 * themselves by timer, whereas glows, the card back, stats and the craft button are kept in Refs
 * that stop a second copy and let the matching call remove them.
 */
#include "presentation/CardEffects.h"

#include "cards/Card.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "presentation/AudioManager.h"
#include "presentation/Dialog.h"
#include "presentation/SpriteReferences.h"

namespace korvath {
namespace {

void PlayAll(SceneObject& object) {
  for (ParticleEffect* effect : object.GetComponentsInChildren<ParticleEffect>(true)) effect->Play();
}

// Takes the first effect found as the measure for the whole object; without one the result is 0,
// so timers based on it get no delay.
float DurationOf(SceneObject& object) {
  ParticleEffect* effect = object.GetComponentInChildren<ParticleEffect>(true);
  return effect ? effect->duration : 0;
}

}  // namespace

void CardEffects::DestroyAfter(SceneObject* object, float seconds) {
  // The object may be destroyed before the timer fires, so it is held as a Ref and tested first.
  Ref<SceneObject> target(object);
  Invoke(seconds, [target] {
    if (target) target->runtime().Destroy(target.Get());
  });
}

RarityEnum CardEffects::rarity() const {
  Card* card = GetComponent<Card>();
  return card ? card->rarity : RarityEnum::RARITY_STARTER_CARD;
}

void CardEffects::Shake(const AudioClipPtr& clip) {
  Explode();
  Tweens::ShakePosition(&gameObject(), AnimationManager::DAMAGE_SHAKE(), {10, 10}, 20, 90);
  if (clip && AudioManager::instance) AudioManager::instance->PlayEffect(clip);
}

// The layer drop and the particle's removal share one delay: with a duration of 0.8, both are due
// 0.8 s from now. The drop is scheduled even when the card wasn't lifted here, which also ends a
// lift made earlier by another method.
void CardEffects::PlayParticle(const std::string& templateName, bool liftToCardLayer) {
  SceneObject* object = runtime().Instantiate(templateName, &gameObject());
  float duration = DurationOf(*object);
  if (liftToCardLayer) MoveToCardLayer();
  MoveToDefaultLayer(duration);
  PlayAll(*object);
  DestroyAfter(object, duration);
}

void CardEffects::Explode() { PlayParticle(explosionTemplate, true); }

void CardEffects::LandingDust() { PlayParticle(landingDustTemplate, true); }

// Passes false because NewCardAnimation has put the card on the "Highest" layer, and lifting would
// pull it down to "Card". The delayed drop then ends that layer too.
void CardEffects::LandingDustNewCard() { PlayParticle(newCardLandingDustTemplate, false); }

void CardEffects::MoveAndScaleTo(PendingAction* invoker, Vec2 pos, Vec2 scale) {
  float duration = AnimationManager::LANDING_MOVE_DURATION();
  Tweens::Scale(&gameObject(), scale, duration)->SetEase(EaseType::InQuad);
  TweenPtr move = Tweens::Move(&gameObject(), pos, duration);
  move->SetEase(EaseType::InQuad);
  // Only the move is registered with the invoker; the scale has the same duration and start, so
  // the two end together.
  AnimationManager::AddTween(move, invoker);
}

// Fades the card in over one second while it bobs without end, two seconds each way. Earlier
// tweens on the group and the card are killed first, so repeated calls don't stack; killing them
// after the new ones were made would end those as well.
void CardEffects::StartFloating(float floatHeight) {
  AlphaGroup* group = GetComponent<AlphaGroup>();
  if (!group) group = gameObject().AddComponent<AlphaGroup>();
  Tweens::KillTweensOf(group);
  group->alpha = 0;
  Tweens::Fade(group, 1, 1);
  Tweens::KillTweensOf(&gameObject());
  Tweens::MoveLocalY(&gameObject(), floatHeight, 2)->SetLoops(-1, LoopType::Yoyo).SetEase(EaseType::InOutSine);
}

// Removes the AlphaGroup even if the card had it before StartFloating. Nothing here puts the card
// back at its earlier height.
void CardEffects::StopFloating() {
  if (AlphaGroup* group = GetComponent<AlphaGroup>()) {
    Tweens::KillTweensOf(group);
    runtime().Destroy(group);
  }
  Tweens::KillTweensOf(&gameObject());
}

// Shrinks the card from 20 times its size to normal in one second, then plays the points sound
// and, inside a dialog, shakes that dialog. The dust runs in its own sequence, whose one-second
// interval matches the shrink; change both together.
void CardEffects::NewCardAnimation() {
  MoveToHighestLayer();
  gameObject().localScale = {20, 20};
  Dialog* dialog = gameObject().GetComponentInParent<Dialog>(true);
  SequencePtr entrance = Tweens::NewSequence();
  TweenPtr shrink = Tweens::Scale(&gameObject(), {1, 1}, 1);
  shrink->SetEase(EaseType::InQuad);
  entrance->Append(shrink);
  entrance->AppendCallback([] {
    if (AudioManager::instance) AudioManager::instance->PlayEffect(AudioManager::instance->clipPoints);
  });
  if (dialog) {
    entrance->Append(
        Tweens::ShakePosition(&dialog->gameObject(), AnimationManager::LANDING_SHAKE() * 3, {12, 12}, 25, 90));
    dialog->shakeTween = entrance;
  }

  // The card may be gone when the interval ends, so the callback tests a Ref instead of using this
  // directly.
  Ref<CardEffects> self(this);
  SequencePtr dust = Tweens::NewSequence();
  dust->AppendInterval(1);
  dust->AppendCallback([self] {
    if (self) self->LandingDustNewCard();
  });
}

void CardEffects::StartGlow(bool pinnedCardGlow) {
  // A running glow is kept even if the other kind is asked for; call StopGlow first to switch
  // between them.
  if (_glow) return;
  SceneObject* glow = runtime().Instantiate(pinnedCardGlow ? pinnedCardGlowTemplate : glowTemplate, &gameObject());
  _glow = glow;
  MoveToCardLayer();
  PlayAll(*glow);
}

// With false, the Canvas stays and the card keeps its current layer after the glow has gone.
void CardEffects::StopGlow(bool moveToDefaultLayer) {
  if (!_glow) return;
  runtime().Destroy(_glow.Get());
  if (moveToDefaultLayer) MoveToDefaultLayer();
  _glow.Reset();
}

void CardEffects::GlowBurst(bool pinnedCardBurst) {
  SceneObject* burst =
      runtime().Instantiate(pinnedCardBurst ? pinnedCardGlowBurstTemplate : glowBurstTemplate, &gameObject());
  float duration = DurationOf(*burst);
  // An existing Canvas is left as it is, so a card on the "Highest" layer isn't lowered to "Card"
  // by a burst.
  if (!GetComponent<Canvas>()) MoveToCardLayer();
  // A running glow still needs the raised layer, so the drop is left to StopGlow in that case.
  if (!_glow) MoveToDefaultLayer(duration);
  PlayAll(*burst);
  // The burst outlives the layer drop: with a duration of 0.5, the drop is due after 0.5 s and the
  // removal after 1 s.
  DestroyAfter(burst, 2 * duration);
}

// Independent of StartGlow: it has its own Ref and doesn't change the sorting layer, so both glows
// can be shown at once.
void CardEffects::StartSelectedGlow() {
  if (_selectedGlow) return;
  SceneObject* glow = runtime().Instantiate(selectedGlowTemplate, &gameObject());
  _selectedGlow = glow;
  PlayAll(*glow);
}

void CardEffects::StopSelectedGlow() {
  if (_selectedGlow) runtime().Destroy(_selectedGlow.Get());
  _selectedGlow.Reset();
}

// Reuses a Canvas already on the card, so the latest call decides the layer; there is no stack of
// earlier layers to return to.
void CardEffects::MoveToLayer(const char* sortingLayer) {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas) canvas = gameObject().AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingLayerName = sortingLayer;
}

void CardEffects::MoveToCardLayer() { MoveToLayer("Card"); }

void CardEffects::MoveToHighestLayer() { MoveToLayer("Highest"); }

void CardEffects::MoveToDefaultLayer() {
  if (Canvas* canvas = GetComponent<Canvas>()) runtime().Destroy(canvas);
}

void CardEffects::MoveToDefaultLayer(float delay) {
  Invoke(delay, [this] { MoveToDefaultLayer(); });
}

// Disabling destroys the cover and ignores both keys. Enabling again reuses the existing cover and
// only swaps sprites; the child image is hidden when no extra key is given.
void CardEffects::SetCardBackImageActive(bool enabled, const std::string& spriteKey,
                                         const std::optional<std::string>& extraImageSpriteKey) {
  if (!enabled) {
    if (cardBackImage) runtime().Destroy(&cardBackImage->gameObject());
    cardBackImage.Reset();
    return;
  }
  if (!cardBackImage) cardBackImage = runtime().Instantiate(cardBackTemplate, &gameObject())->GetComponent<Image>();
  SpriteReferences::SetSprite(spriteKey, *cardBackImage);
  SceneObject* extra = cardBackImage->gameObject().GetChild(0);
  Image* extraImage = extra ? extra->GetComponent<Image>() : nullptr;
  if (!extraImage) return;
  extra->SetActive(extraImageSpriteKey.has_value());
  if (extraImageSpriteKey) SpriteReferences::SetSprite(*extraImageSpriteKey, *extraImage);
}

bool CardEffects::IsCardBackImageActive() const { return static_cast<bool>(cardBackImage); }

// Size, position and text limit count only when the stat is created; later calls just update the
// number. To change the layout, call RemoveScienceStat first. For example, larger with noButton
// gives {0, 8}, and larger alone {0, 43}, unless an override is passed.
void CardEffects::AddScienceStat(int scienceCost, bool larger, bool noButton, bool limitTextSize,
                                 std::optional<Vec2> localPositionOverride) {
  if (!scienceCostStat) {
    Stat* stat = Stat::AddStat(&gameObject(), scienceCost, larger ? "SCIENCE" : "SCIENCESm", std::nullopt, "",
                               StatSize::SIZE_CARD_SCIENCE);
    Vec2 position = larger ? (noButton ? scienceCostLargerPosNoButton : scienceCostLargerPos)
                           : (noButton ? scienceCostPosNoButton : scienceCostPos);
    stat->gameObject().SetLocalPosition(localPositionOverride.value_or(position));
    stat->noAutoPop = true;
    stat->noPop = true;
    stat->LimitStatTextSize(limitTextSize ? 18 : 24);
    scienceCostStat = stat;
  }
  scienceCostStat->Set(nullptr, scienceCost);
}

Stat* CardEffects::GetScienceStat() const { return scienceCostStat.Get(); }

void CardEffects::RemoveScienceStat() {
  // Stats are pooled, so they are released rather than destroyed like the other children.
  if (scienceCostStat) scienceCostStat->Release();
  scienceCostStat.Reset();
}

void CardEffects::SetScienceTextColor(Color newColor) {
  if (scienceCostStat) scienceCostStat->SetStatColor(newColor);
}

void CardEffects::AddLockedStat(std::optional<Vec2> localPositionOverride) {
  if (lockedStat) return;
  Stat* stat = Stat::AddStat(&gameObject(), std::nullopt, "lockIcon", std::nullopt, "", StatSize::SIZE_CARD_SCIENCE);
  stat->gameObject().SetLocalPosition(localPositionOverride.value_or(scienceCostPosNoButton));
  lockedStat = stat;
}

void CardEffects::RemoveLockedStat() {
  if (lockedStat) lockedStat->Release();
  lockedStat.Reset();
}

void CardEffects::AddCraftButton(std::function<void()> HandleCraftClick, bool larger) {
  // A second call keeps the first button and its handler; RemoveCraftButton must come first to
  // install another.
  if (craftButton) return;
  SceneObject* object = runtime().Instantiate(craftButtonTemplate, &gameObject());
  object->SetLocalPosition(larger ? craftButtonLargerPos : craftButtonPos);
  craftButton = object->GetComponent<Button>();
  craftButton->onClick.AddListener(std::move(HandleCraftClick));
}

void CardEffects::SetCraftButtonActive(bool isActive) {
  if (craftButton) craftButton->gameObject().SetActive(isActive);
}

void CardEffects::RemoveCraftButton() {
  if (craftButton) runtime().Destroy(&craftButton->gameObject());
  craftButton.Reset();
}

}  // namespace korvath
