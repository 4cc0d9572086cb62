/*
 * Runs a pooled widget that shows an icon, an optional background and a number or text. AddStat
 * takes one from the pool and SetupStat dresses it; Add and Set then change the number and play
 * the pop and burst. Release hands it back, and OnReleaseToPool undoes what one user changed so
 * that the next starts clean. The sprite key also drives the tooltip, so it is kept even when
 * there is no icon to draw. Counter, icon and background may each be absent, and the methods check
 * before using them.
 */
#include "cards/Stat.h"

#include <string_view>

#include "cards/Card.h"
#include "cards/Counter.h"
#include "cards/ResourcePool.h"
#include "engine/AnimationManager.h"
#include "engine/LogError.h"
#include "engine/MatchShell.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "presentation/CardSkillText.h"
#include "presentation/ColorEnumHelper.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/ObjectPoolManager.h"
#include "presentation/SpriteReferences.h"
#include "presentation/TooltipManager.h"

namespace korvath {
namespace {

// The text size cap a widget gets back on release, after LimitStatTextSize may have changed it.
constexpr int kDefaultTextSizeCap = 100;

// Axis 0 is x and any other value is y; the other coordinate is left as it was.
void SetLocalAxis(SceneObject& object, int axis, float value) {
  Vec2 position = object.localPosition();
  float& coordinate = axis == 0 ? position.x : position.y;
  if (coordinate == value) return;  // already there
  coordinate = value;
  object.SetLocalPosition(position);
}

}  // namespace

// Width and height of the icon, then the font size, which is also the side of the square text box.
// SetupStat and ResizeIconOnly look sizes up with at(), which throws on a missing key, so a new
// StatSize needs an entry here.
const std::map<StatSize, StatSizeData> Stat::statSizes = {
    {StatSize::SIZE_CARD_STAT, {40, 40, 30}},     {StatSize::SIZE_FLYING, {40, 40, 30}},
    {StatSize::SIZE_SCORING_VP, {60, 60, 48}},    {StatSize::SIZE_SKILL_TEXT_ICON, {30, 30, 22}},
    {StatSize::SIZE_LARGE, {60, 60, 48}},         {StatSize::SIZE_CARD_COST, {50, 50, 40}},
    {StatSize::SIZE_LEVEL, {100, 100, 48}},       {StatSize::SIZE_LEVEL_MEDIUM, {80, 80, 38}},
    {StatSize::SIZE_CARD_SCIENCE, {60, 60, 48}},  {StatSize::SIZE_EXTRALARGE, {90, 90, 54}},
    {StatSize::SIZE_LARGEPLUS, {70, 70, 48}},
};

Stat* Stat::AddStat(SceneObject* parent, std::optional<int> value, const std::string& spriteKey,
                    std::optional<std::string> overrideText, const std::string& frameSpriteKey, StatSize size) {
  IPooledObject* pooled = ObjectPoolManager::instance->GetObject(PoolType::STAT);
  Stat* stat = pooled->GetSceneObject()->GetComponent<Stat>();
  stat->SetupStat(value, spriteKey, std::move(overrideText), frameSpriteKey, size);
  // Without a parent the widget goes under the flying icons' parent; if that is missing too, its
  // parent is left unchanged.
  if (!parent) parent = FlyingIconManager::GetIconParent();
  if (parent) stat->gameObject().SetParent(parent, false);
  return stat;
}

// Safe to repeat on a used widget, as icon, frame, text and offsets are all set again or switched
// off. An empty key hides the icon and an empty frame key hides the background.
void Stat::SetupStat(std::optional<int> value, const std::string& key, std::optional<std::string> overrideText,
                     const std::string& frameSpriteKey, StatSize size) {
  spriteKey = key;
  const StatSizeData& entry = statSizes.at(size);
  gameObject().SetSize(entry.size);
  Text* text = counter ? counter->counterText.Get() : nullptr;
  float fontSide = static_cast<float>(entry.fontSize);
  if (text) text->gameObject().SetSize({fontSide, fontSide});
  if (icon) {
    icon->gameObject().SetSize(entry.size);  // before the sprite, which depends on the width
    if (!key.empty()) SetIconSprite(key);
    icon->SetEnabled(!key.empty());
  }
  if (bgImage) {
    if (!frameSpriteKey.empty()) SpriteReferences::SetSprite(frameSpriteKey, *bgImage);
    bgImage->SetEnabled(!frameSpriteKey.empty());
  }
  // With neither text nor value the widget is a bare icon. ResourcePool relies on this flag to
  // tell its income from its productions.
  hasText = overrideText.has_value() || value.has_value();
  if (counter) {
    // An override wins: when both are given, the value is not stored and the counter keeps its
    // earlier number.
    if (overrideText) counter->overrideText = *overrideText;
    else if (value) counter->counter = *value;
  }
  if (text) text->SetEnabled(hasText);

  // Compared as views: a length mismatch settles each test at once.
  const std::string_view k = key;
  // Small vertical shifts by sprite and size. "GOLD" moves the text by 1 and leaves the icon at 0.
  // Keys with no case get 0 for both, which also clears the shift left by an earlier setup. The
  // large "INCOME" case must stay ahead of the plain one, which would otherwise catch it.
  float textY = 0, iconY = 0;
  if (k == "VP") textY = 3;
  else if (k == "GOLD" || k == "COINS") textY = 1;
  else if (k == "INCOME" && size == StatSize::SIZE_LARGE) textY = 1, iconY = 2;
  else if (k == "INCOME") iconY = 1;
  else if (k == "INCOMESm" && size == StatSize::SIZE_LARGE) textY = 3, iconY = 3;
  else if (k == "ATTACK") textY = -1;
  else if (k == "LEVEL" && size == StatSize::SIZE_LEVEL_MEDIUM) textY = -9;
  else if (k == "LEVEL" && size == StatSize::SIZE_LEVEL) textY = -10;
  TweakTextVerticalPosition(textY);
  TweakIconVerticalPosition(iconY);
  RefreshUI();
}

void Stat::SetIconSprite(const std::string& key) {
  spriteKey = key;
  if (icon) SpriteReferences::SetSprite(key, *icon);
}

// Text and background keep their sizes. The sprite is set again because its choice depends on the
// icon's width, and an unchanged size skips that work.
void Stat::ResizeIconOnly(StatSize size) {
  if (!icon) return;
  Vec2 wanted = statSizes.at(size).size;
  if (icon->gameObject().size() == wanted) return;
  icon->gameObject().SetSize(wanted);
  SetIconSprite(spriteKey);
}

void Stat::TweakIconVerticalPosition(float y) {
  if (icon) SetLocalAxis(icon->gameObject(), 1, y);
}

void Stat::TweakTextVerticalPosition(float y) {
  if (counter && counter->counterText) SetLocalAxis(counter->counterText->gameObject(), 1, y);
}

void Stat::TweakTextHorizontalPosition(float x) {
  if (counter && counter->counterText) SetLocalAxis(counter->counterText->gameObject(), 0, x);
}

// Passes when the image matches any size in the table exactly, whichever kind it belongs to;
// otherwise it only logs.
void Stat::ValidateSize(Image& image) {
  Vec2 size = image.gameObject().size();
  for (const auto& [kind, entry] : statSizes)
    if (entry.size == size) return;
  LogError::Log("Size validation failed for " + image.gameObject().name(), false);
}

int Stat::amount() const { return counter ? counter->counter : 0; }

// Adding zero does nothing, and a loss pops without a burst. noAutoPop holds back the pop alone,
// so a gain can still burst.
void Stat::Add(PendingAction* invoker, int value) {
  if (value == 0 || !counter) return;
  counter->Add(value);
  if (!noAutoPop) Pop(invoker);
  if (value > 0) PlayBurst();
}

void Stat::Set(PendingAction* invoker, int value) {
  if (!counter || counter->counter == value) return;
  // Read before the counter changes, to tell a gain from a loss: 3 to 5 pops and bursts, 5 to 3
  // only pops.
  int old = counter->counter;
  counter->Set(value);
  if (!noAutoPop) Pop(invoker);
  if (value > old) PlayBurst();
}

// No value means there is no counter; a counter without an override gives an empty string.
std::optional<std::string> Stat::overrideText() const {
  if (!counter) return std::nullopt;
  return counter->overrideText;
}

void Stat::SetOverrideText(const std::string& text) {
  if (!counter) return;
  counter->overrideText = text;
  counter->RefreshUI();
}

void Stat::RefreshUI() {
  if (counter) counter->RefreshUI();
}

// A card already marked destroyed counts as no target, even while its object can still be reached.
Card* Stat::damageTarget() const {
  Card* card = _damageTarget.Get();
  return card && !card->destroyed ? card : nullptr;
}

void Stat::SetStatColor(Color newColor) {
  if (counter && counter->counterText) counter->counterText->color = newColor;
}

void Stat::ColorBuffed() { SetStatColor(ColorEnumHelper::ColorEnumToColor(ColorEnum::Buff)); }

void Stat::ColorDebuffed() { SetStatColor(ColorEnumHelper::ColorEnumToColor(ColorEnum::Debuff)); }

// Resets both parts, because buffs and debuffs tint the text while an extra cost tints the icon.
void Stat::ColorDefault() {
  SetStatColor(Color::White());
  if (icon) icon->color = Color::White();
}

void Stat::ColorExtraCost() {
  if (icon) icon->color = ColorEnumHelper::ColorEnumToColor(ColorEnum::ExtraCost);
}

void Stat::LimitStatTextSize(int size) {
  if (Text* text = gameObject().GetComponentInChildren<Text>(true)) text->maxFontSize = size;
}

// The trail is made as a child of the widget and kept in _trail, so that release can stop and
// destroy it.
void Stat::StartTrail() {
  if (trailTemplate.empty()) return;
  SceneObject* trail = runtime().Instantiate(trailTemplate, &gameObject());
  _trail = trail->GetComponent<ParticleEffect>();  // the template's root carries the effect
  if (_trail) _trail->Play();
}

// Shows the new number first, raises the widget above its neighbours, pops the background, then
// queues the return to the default layer as an action under the same invoker. noPop skips all of
// it, the refresh included.
void Stat::Pop(PendingAction* invoker) {
  if (noPop) return;
  RefreshUI();
  if (!noMoveLayerWhenPop) MoveToStatLayer();
  // The callbacks run later, when the widget may be gone, so they hold a Ref and test it before
  // use.
  Ref<Stat> self(this);
  if (bgImage)
    SpriteReferences::Pop(invoker, &bgImage->gameObject(), [self] {
      if (self) self->RefreshUI();
    });
  AnimationManager::AddAction(
      [self](PendingAction*) {
        if (self) self->MoveToDefaultLayer();
      },
      invoker);
}

// noPop silences the burst as well.
void Stat::PlayBurst() {
  if (burstTemplate.empty() || noPop) return;
  SceneObject* burst = runtime().Instantiate(burstTemplate, &gameObject());
  // Stays 0 if the template has no effect, so the burst object is then removed without waiting.
  float duration = 0;
  if (auto* effect = burst->GetComponentInChildren<ParticleEffect>(true)) {
    effect->Play();
    duration = effect->duration;
  }
  if (burstAudioClip && AudioManager::instance) AudioManager::instance->PlayEffect(burstAudioClip);
  // The burst may be destroyed before the delay ends, so the callback checks that it still exists.
  Ref<SceneObject> target(burst);
  Invoke(duration, [this, target] {
    if (target) runtime().Destroy(target.Get());
  });
}

// An existing canvas is reused, so repeated calls don't stack up components.
void Stat::MoveToStatLayer() {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas) canvas = gameObject().AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingLayerName = "Stat";
}

// Removing the canvas takes the sorting override with it; a widget that was never raised is left
// alone.
void Stat::MoveToDefaultLayer() {
  if (Canvas* canvas = GetComponent<Canvas>()) runtime().Destroy(canvas);
}

void Stat::MoveToDefaultLayer(float delay) {
  Invoke(delay, [this] { MoveToDefaultLayer(); });
}

// The text named by the widget's override or sprite key.
std::string Stat::KeyTooltipText() const {
  // An explicit override comes before anything derived from the sprite key.
  if (!tooltipOverride.empty()) return tooltipOverride;
  const std::string& key = spriteKey;
  if (key == "DURABILITY") return "Armor";
  if (key == "LEVEL") return "Level";
  if (key == "ATTACK") return "Attack";
  if (key == "CULTURE") return "Culture";
  if (key == "GOLD") {
    // A pool card's lowered cost on the match screen tells what it was.
    const Card* card = gameObject().GetComponentInParent<Card>(true);
    bool matchShown = MatchShell::MatchShown();
    // A card with a base cost of 4 whose widget shows 3 reads "Gold (originally 4)". The test is
    // for any difference, so a raised cost is explained too.
    if (card && card->drawPool() && matchShown && card->fullBaseCost() != amount())
      return "Gold (originally " + std::to_string(card->fullBaseCost()) + ")";
    return "Gold";
  }
  if (key == "COINS") return "Coins";
  if (key == "SCIENCE" || key == "SCIENCESm") return "Science - earned when acquiring duplicate cards";
  if (key == "lockIcon") return "Locked";
  if (key == "unlockIcon") return "Unlock";
  if (key == "INCOME" || key == "INCOMESm") return "Income";
  if (key == "VP") return "Victory Points";
  if (key == "shield") return "Shielded - Cannot be knocked out or ruined even if losing all armor";
  if (key == "damageMagnet") return "All non-combat damage will land here";
  if (key == "abilityBonus") return "Bonus ability effect";
  // Remaining keys are tried as card types, then as resources, where "rI" gives "Iron (great for
  // Infantry)". A key known to neither gives an empty text, and OnPointerEnter then shows nothing.
  std::string typeName = Card::GetTypeDisplayName(key);
  return typeName.empty() ? ResourcePool::GetStatDisplayName(key, true) : typeName;
}

std::string Stat::TooltipText() const {
  std::string text = KeyTooltipText();
  // A card's stat explains itself line by line on the match screen.
  Card* card = gameObject().GetComponentInParent<Card>(true);
  bool matchShown = MatchShell::MatchShown();
  if (!card || card->discardedPreResolution || !matchShown) return text;
  std::vector<std::string> lines = card->GetStatTooltips(this);
  // The card's lines replace the key's text only when there are at least two; a single line is
  // dropped in favour of the key's text. Lines "a", "b" and "c" become "a,b,c".
  if (lines.size() < 2) return text;
  text = lines.front();
  for (size_t i = 1; i < lines.size(); ++i) text += "," + lines[i];
  return text;
}

// Stats inside a skill text neither show nor clear tooltips of their own.
bool Stat::InSkillText() const { return gameObject().GetComponentInParent<CardSkillText>(true) != nullptr; }

void Stat::OnPointerEnter(const PointerEventData&) {
  if (InSkillText() || !TooltipManager::instance) return;
  // Built anew on each hover, so it reflects the amounts and card state of that moment.
  std::string text = TooltipText();
  if (!text.empty()) TooltipManager::instance->Show(this, text, &gameObject(), ColorEnum::None);
}

void Stat::OnPointerExit(const PointerEventData&) {
  if (!InSkillText() && TooltipManager::instance) TooltipManager::instance->Clear(this, true);
}

// Sets up widgets configured through the autoInit fields. Passing the current amount back in keeps
// the number the counter already holds, while autoInitHasValue false makes a bare icon. Release
// clears autoInitSpriteKey, so this setup can't later overwrite a reused widget.
void Stat::Start() {
  // An icon set before the stat's first frame (a card drawn as soon as it is made) stays.
  if (!autoInitSpriteKey.empty())
    SetupStat(autoInitHasValue ? std::optional<int>(amount()) : std::nullopt,
              spriteKey.empty() ? autoInitSpriteKey : spriteKey, std::nullopt, autoInitFrameSpriteKey, autoInitSize);
  RefreshUI();
}

void Stat::OnReleaseToPool() {
  if (TooltipManager::instance) TooltipManager::instance->Clear(this, true);
  // A pulse or pop on the background stops here and leaves it at its own size for the next user.
  if (bgImage) {
    // Tweens are killed before the scale is reset, or a running one could change it again.
    Tweens::KillTweensOf(&bgImage->gameObject(), false);
    bgImage->gameObject().localScale = {1, 1};
  }
  LimitStatTextSize(kDefaultTextSizeCap);
  ColorDefault();
  if (_trail) {
    _trail->Stop();
    runtime().Destroy(&_trail->gameObject());
  }
  _trail.Reset();
  // These switches belong to one use; left on, they would mute the next user's pops or keep it
  // from being raised.
  noMoveLayerWhenPop = noPop = noAutoPop = false;
  autoInitSpriteKey.clear();
  autoInitFrameSpriteKey.clear();
  autoInitSize = StatSize::SIZE_CARD_STAT;
  autoInitHasValue = true;
  _damageTarget.Reset();
  hasText = true;
  spriteKey.clear();
  tooltipOverride.clear();
  // Only the override is cleared, since it would hide the next user's number. The number itself
  // stays until a setup supplies a value.
  if (counter) counter->overrideText.clear();
  burstTemplate.clear();
  MoveToDefaultLayer();
}

// Does nothing when no pool exists. Otherwise the caller should drop its pointer, as the same
// widget may be handed out again.
void Stat::Release() {
  if (ObjectPoolManager::instance) ObjectPoolManager::instance->ReleaseObject(PoolType::STAT, this);
}

// Null once the widget is no longer alive.
SceneObject* Stat::GetSceneObject() { return IsAlive() ? &gameObject() : nullptr; }

}  // namespace korvath
