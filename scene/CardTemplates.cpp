#include "scene/CardTemplates.h"

#include <string>

#include "cards/Card.h"
#include "cards/Counter.h"
#include "cards/Stat.h"
#include "metagame/RivalCard.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "presentation/CardEffects.h"
#include "presentation/CardSkillText.h"
#include "presentation/FloatingText.h"
#include "presentation/IconInText.h"
#include "presentation/FloatAnimate.h"
#include "scene/HighlightTemplates.h"
#include "scene/MatchPalette.h"
#include "scene/SceneBuild.h"

namespace korvath {
namespace {

constexpr Vec2 kCardSize{CardTemplates::CARD_WIDTH, CardTemplates::CARD_HEIGHT};
constexpr float kCardTop = CardTemplates::CARD_HEIGHT / 2;
constexpr float kTitleBelowTop = 19;  // the name's box ends 6 units below the card's top edge
constexpr Vec2 kTitleSize{CardTemplates::CARD_WIDTH - 20, 26};
constexpr Vec2 kRivalCardSize{110, 150};
constexpr Color kRivalFrame{1, 248 / 255.0f, 193 / 255.0f, 1};
constexpr float kStatIconScale = 0.82f;
// The ability text is laid out larger and shown shrunk, so its inline icons keep to the
// proportions of the words around them.
constexpr float kSpecialTextScale = 0.55f;
constexpr Vec2 kSpecialTextArea{104, 46};  // on the card
// The collection views draw the costs as a column on the left; their text keeps to its right.
constexpr Vec2 kCardsViewSpecialTextAt{16, -12};
constexpr Vec2 kCardsViewSpecialTextArea{74, 46};

// A stat widget placed in a template: it sets itself up with its key when first shown.
Stat* AddPlacedStat(SceneObject& parent, const char* name, Vec2 position, const char* spriteKey, bool hasValue) {
  SceneObject* object = SceneBuild::Child(parent, name, position, {40, 40});
  CardTemplates::BuildStat(*object);
  Stat* stat = object->GetComponent<Stat>();
  stat->autoInitSpriteKey = spriteKey;
  stat->autoInitHasValue = hasValue;
  return stat;
}

void BuildCard(SceneObject& root) {
  root.SetSize(kCardSize);
  auto* card = root.AddComponent<Card>();
  auto* effects = root.AddComponent<CardEffects>();
  effects->explosionTemplate = CardTemplates::EXPLOSION;
  effects->landingDustTemplate = CardTemplates::LANDING_DUST;
  effects->newCardLandingDustTemplate = CardTemplates::LANDING_DUST;
  effects->glowTemplate = CardTemplates::GLOW;
  effects->pinnedCardGlowTemplate = CardTemplates::PINNED_GLOW;
  effects->selectedGlowTemplate = CardTemplates::SELECTED_GLOW;
  effects->glowBurstTemplate = CardTemplates::GLOW_BURST;
  effects->pinnedCardGlowBurstTemplate = CardTemplates::PINNED_GLOW_BURST;
  effects->cardBackTemplate = CardTemplates::CARD_BACK;

  // The face in the type's colour takes the card's clicks; the rarity frame lies over its edge.
  card->cardImage = SceneBuild::AddImage(root, "TypeBackground", {0, 0}, kCardSize, Color::White());
  card->cardImage->raycastTarget = true;
  card->bgImage = SceneBuild::AddImage(root, "Frame", {0, 0}, kCardSize, Color::White());

  // Clear of the frame's band, with a margin below it that a two-line name keeps too; a long
  // name wraps onto a second line rather than shrinking away.
  card->titleText = SceneBuild::AddText(root, "Title", {0, kCardTop - kTitleBelowTop}, kTitleSize, 14,
                                        Alignment::MiddleCenter);
  card->titleText->color = MatchPalette::INK;
  card->titleText->bold = true;
  card->titleText->bestFit = true;
  card->titleText->minFontSize = 10;
  card->titleText->maxFontSize = 14;
  card->titleText->richText = false;

  // The text and a generator's icons fill the area of the view they show in (Card::RefreshUI moves
  // them between the two).
  card->specialTextArea = SceneBuild::Child(root, "SpecialArea", {0, -12}, kSpecialTextArea * (1 / kSpecialTextScale));
  card->cardsViewSpecialTextArea = SceneBuild::Child(root, "CardsViewSpecialArea", kCardsViewSpecialTextAt,
                                                     kCardsViewSpecialTextArea * (1 / kSpecialTextScale));
  // Behind the ability text: it rises and lights up while the ability works, under its focus ring.
  Image* highlight = SceneBuild::AddImage(root, CardTemplates::ABILITY_HIGHLIGHT, {0, -12}, kSpecialTextArea + Vec2{6, 6},
                                          MatchPalette::ACCENT.WithAlpha(0));
  auto* rise = highlight->gameObject().AddComponent<FloatAnimate>();
  rise->amount = 6;
  rise->duration = 0.4f;
  rise->baseAlpha = 0;
  rise->alphaTo = 0.45f;
  rise->fadeOut = true;
  SceneObject* special = SceneBuild::Stretched(*card->specialTextArea, "Special");
  special->localScale = {kSpecialTextScale, kSpecialTextScale};
  card->specialText = special->AddComponent<Text>();
  card->specialText->fontSize = 22;
  card->specialText->alignment = Alignment::MiddleCenter;
  card->specialText->color = MatchPalette::INK;
  card->specialText->raycastTarget = true;  // held on, it explains the card
  special->AddComponent<CardSkillText>();
  card->specialText->bestFit = true;  // the whole text, icons included, stays on the card
  card->specialText->minFontSize = 17;  // about 9 pixels on the card, the smallest that reads
  card->specialText->maxFontSize = 22;
  special->AddComponent<IconInText>()->yOffset = CardTemplates::INLINE_ICON_LIFT;

  // A generator's yield icons are large widgets drawn at half size, so four fit across the card.
  SceneObject* generators = SceneBuild::Stretched(*card->specialTextArea, "Generators");
  generators->localScale = {0.5f, 0.5f};
  auto* yield = generators->AddComponent<HorizontalLayoutGroup>();
  yield->childAlignment = Alignment::MiddleCenter;
  yield->spacing = -4;
  card->generatorGrid = generators;
  // Markers sit between the cost and the type, clear of the text their icons fly from.
  SceneObject* bonus = SceneBuild::Child(root, "BonusStats", {0, kCardTop - 46}, {100, 30});
  auto* bonusGrid = bonus->AddComponent<GridLayoutGroup>();
  bonusGrid->cellSize = {30, 30};
  bonusGrid->childAlignment = Alignment::MiddleCenter;
  card->bonusStatsGrid = bonus;
  SceneObject* viewCosts = SceneBuild::Child(root, "ViewCosts", {-40, -10}, {40, 100});
  viewCosts->AddComponent<VerticalLayoutGroup>()->childAlignment = Alignment::MiddleCenter;
  card->cardsViewCostsGrid = viewCosts;

  card->costStat = AddPlacedStat(root, "Cost", {-35, kCardTop - 46}, "GOLD", true);
  card->typeStat = AddPlacedStat(root, "Type", {35, kCardTop - 46}, "I", false);
  card->attStat = AddPlacedStat(root, "Attack", {-36, -kCardTop + 21}, "ATTACK", true);
  card->culStat = AddPlacedStat(root, "Culture", {0, -kCardTop + 21}, "CULTURE", true);
  card->durStat = AddPlacedStat(root, "Armor", {36, -kCardTop + 21}, "DURABILITY", true);

  // The shade over a card that cannot be bought, drawn above everything else.
  card->notAllowedImage = SceneBuild::AddImage(root, "Shade", {0, 0}, kCardSize, Color(0, 0, 0, 0));
}

constexpr float kBadgeGlowSeconds = 4;

void BuildRivalCard(SceneObject& root) {
  root.SetSize(kRivalCardSize);
  auto* effects = root.AddComponent<CardEffects>();
  effects->explosionTemplate = CardTemplates::EXPLOSION;
  effects->glowBurstTemplate = CardTemplates::GLOW_BURST;
  effects->cardBackTemplate = CardTemplates::CARD_BACK;
  auto* card = root.AddComponent<RivalCard>();
  SceneBuild::AddImage(root, "Face", {0, 0}, kRivalCardSize, Color::White(), "rivalCardFace");
  card->bgImage = SceneBuild::AddImage(root, "Frame", {0, 0}, kRivalCardSize, kRivalFrame, "rivalCardBorderRare");
  card->cardImage = SceneBuild::AddImage(root, "Portrait", {0, 12}, {90, 90}, Color::White());
  Text* name = SceneBuild::AddText(root, "Name", {0, -54}, {100, 26}, 16, Alignment::MiddleCenter);
  card->titleText = name;
  name->color = MatchPalette::INK;
  name->bold = true;
  name->bestFit = true;
  name->minFontSize = 10;
  name->maxFontSize = 16;
}

void BuildCardBack(SceneObject& root) {
  root.SetSize(kCardSize);
  Image* back = root.AddComponent<Image>();
  back->color = Color(0.3f, 0.22f, 0.45f, 1);
  SceneBuild::AddImage(root, "Extra", {0, 0}, kCardSize, Color::White());
}

void BuildFloatingText(SceneObject& root) {
  root.SetSize({200, 40});
  auto* floating = root.AddComponent<FloatingText>();
  Text* text = root.AddComponent<Text>();
  text->fontSize = 24;
  text->bold = true;
  text->alignment = Alignment::MiddleCenter;
  text->outline.enabled = true;
  text->raycastTarget = false;
  floating->text = text;
}

// A one-shot (or looping) particle effect of a colour, as the card effects play them.
Runtime::TemplateBuilder Particles(Color color, int burstCount, float speed, float lifetime, bool looping) {
  return [=](SceneObject& root) {
    auto* effect = root.AddComponent<ParticleEffect>();
    effect->color = color;
    effect->burstCount = burstCount;
    effect->emissionRate = looping ? 12.0f : 0.0f;
    effect->speed = speed;
    effect->lifetime = lifetime;
    effect->duration = lifetime;
    effect->looping = looping;
    effect->playOnStart = true;
    effect->raycastTarget = false;
  };
}

}  // namespace

void CardTemplates::BuildStat(SceneObject& root) {
  auto* stat = root.AddComponent<Stat>();
  auto* counter = root.AddComponent<Counter>();
  stat->counter = counter;
  // The frame carries the icon and the number, so a pop of the frame pops all three; the icon
  // sits inside the frame's band.
  SceneObject* frame = SceneBuild::Stretched(root, "Frame");
  stat->bgImage = frame->AddComponent<Image>();
  stat->bgImage->raycastTarget = false;
  SceneObject* icon = frame->CreateChild("Icon");
  icon->localScale = {kStatIconScale, kStatIconScale};
  stat->icon = icon->AddComponent<Image>();  // takes the pointer for the widget's tooltip
  Text* text = frame->CreateChild("Text")->AddComponent<Text>();
  text->alignment = Alignment::MiddleCenter;
  text->bold = true;
  text->bestFit = true;  // as large as the widget's number area allows
  text->minFontSize = 8;
  text->maxFontSize = 48;
  text->outline.enabled = true;
  text->outline.color = Color(0, 0, 0, 0.85f);
  text->raycastTarget = false;
  counter->counterText = text;
  stat->trailTemplate = HighlightTemplates::TRAIL;
}

void CardTemplates::ShowRival(SceneObject& rivalCard, const std::string& portraitKey, const std::string& name) {
  if (SceneObject* portrait = rivalCard.FindChild("Portrait"))
    if (Image* image = portrait->GetComponent<Image>()) image->sprite = portraitKey;
  if (SceneObject* label = rivalCard.FindChild("Name"))
    if (Text* text = label->GetComponent<Text>()) text->text = name;
}

void CardTemplates::Register(Runtime& runtime) {
  runtime.RegisterTemplate(CARD, BuildCard);
  runtime.RegisterTemplate(STAT, BuildStat);
  runtime.RegisterTemplate(FLOATING_TEXT, BuildFloatingText);
  runtime.RegisterTemplate(RIVAL_CARD, BuildRivalCard);
  runtime.RegisterTemplate(CARD_BACK, BuildCardBack);
  const Color gold{1, 0.85f, 0.3f, 1};
  runtime.RegisterTemplate(EXPLOSION, Particles({1, 0.6f, 0.2f, 1}, 24, 140, 0.5f, false));
  runtime.RegisterTemplate(LANDING_DUST, Particles({0.8f, 0.75f, 0.65f, 0.8f}, 12, 60, 0.4f, false));
  runtime.RegisterTemplate(GLOW, Particles({1, 1, 0.8f, 0.9f}, 0, 30, 0.8f, true));
  runtime.RegisterTemplate(BADGE_GLOW, [glow = Particles({1, 1, 0.8f, 0.9f}, 0, 30, 0.8f, true)](SceneObject& root) {
    glow(root);
    auto* effect = root.GetComponent<ParticleEffect>();
    effect->looping = false;
    effect->duration = kBadgeGlowSeconds;
  });
  runtime.RegisterTemplate(PINNED_GLOW, Particles(gold, 0, 30, 0.8f, true));
  runtime.RegisterTemplate(SELECTED_GLOW, Particles({0.5f, 1, 1, 0.9f}, 0, 30, 0.8f, true));
  runtime.RegisterTemplate(GLOW_BURST, Particles({1, 1, 0.8f, 1}, 20, 120, 0.4f, false));
  runtime.RegisterTemplate(PINNED_GLOW_BURST, Particles(gold, 30, 160, 0.5f, false));
  runtime.RegisterTemplate(VP_BURST, Particles({0.6f, 0.8f, 1, 1}, 16, 90, 0.4f, false));
  runtime.RegisterTemplate(GOLD_BURST, Particles(gold, 16, 90, 0.4f, false));
}

}  // namespace korvath
