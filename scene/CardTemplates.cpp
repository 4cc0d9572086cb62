#include "scene/CardTemplates.h"

#include <string>

#include "cards/Card.h"
#include "cards/Counter.h"
#include "cards/Stat.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "presentation/CardEffects.h"
#include "presentation/FloatingText.h"
#include "presentation/IconInText.h"
#include "scene/SceneBuild.h"

namespace korvath {
namespace {

constexpr Vec2 kCardSize{CardTemplates::CARD_WIDTH, CardTemplates::CARD_HEIGHT};
constexpr Color kCardFace{0.93f, 0.89f, 0.80f, 1};
constexpr Color kCardText{0.15f, 0.12f, 0.10f, 1};
constexpr Color kRivalFrame{1, 248 / 255.0f, 193 / 255.0f, 1};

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

  card->cardImage = SceneBuild::AddImage(root, "TypeBackground", {0, 0}, kCardSize, kCardFace);
  card->cardImage->raycastTarget = true;  // takes the card's clicks
  card->bgImage = SceneBuild::AddImage(root, "Frame", {0, 0}, kCardSize, Color::White());

  card->titleText = SceneBuild::AddText(root, "Title", {0, 30}, {90, 20}, 13, Alignment::MiddleCenter);
  card->titleText->color = kCardText;
  card->titleText->bestFit = true;
  card->titleText->minFontSize = 8;
  card->titleText->maxFontSize = 13;
  card->specialText = SceneBuild::AddText(root, "Special", {0, -6}, {92, 56}, 11, Alignment::MiddleCenter);
  card->specialText->color = kCardText;
  card->specialText->bestFit = true;  // the whole text, icons included, stays on the card
  card->specialText->minFontSize = 5;
  card->specialText->maxFontSize = 11;
  card->specialText->gameObject().AddComponent<IconInText>();

  SceneObject* generators = SceneBuild::Child(root, "Generators", {0, 10}, {90, 30});
  generators->AddComponent<HorizontalLayoutGroup>()->childAlignment = Alignment::MiddleCenter;
  card->generatorGrid = generators;
  SceneObject* bonus = SceneBuild::Child(root, "BonusStats", {0, -30}, {90, 30});
  auto* bonusGrid = bonus->AddComponent<GridLayoutGroup>();
  bonusGrid->cellSize = {30, 30};
  bonusGrid->childAlignment = Alignment::MiddleCenter;
  card->bonusStatsGrid = bonus;
  SceneObject* viewCosts = SceneBuild::Child(root, "ViewCosts", {-38, 0}, {30, 100});
  viewCosts->AddComponent<VerticalLayoutGroup>()->childAlignment = Alignment::MiddleCenter;
  card->cardsViewCostsGrid = viewCosts;

  card->costStat = AddPlacedStat(root, "Cost", {-34, 54}, "GOLD", true);
  card->typeStat = AddPlacedStat(root, "Type", {34, 54}, "I", false);
  card->attStat = AddPlacedStat(root, "Attack", {-32, -54}, "ATTACK", true);
  card->culStat = AddPlacedStat(root, "Culture", {0, -54}, "CULTURE", true);
  card->durStat = AddPlacedStat(root, "Armor", {32, -54}, "DURABILITY", true);

  // The shade over a card that cannot be bought, drawn above everything else.
  card->notAllowedImage = SceneBuild::AddImage(root, "Shade", {0, 0}, kCardSize, Color(0, 0, 0, 0));
}

void BuildRivalCard(SceneObject& root) {
  root.SetSize({160, 220});
  root.AddComponent<CardEffects>();
  SceneBuild::AddImage(root, "Frame", {0, 0}, {160, 220}, kRivalFrame);
  SceneBuild::AddImage(root, "Portrait", {0, 20}, {140, 140}, Color(0.35f, 0.3f, 0.28f, 1));
  Text* name = SceneBuild::AddText(root, "Name", {0, -80}, {150, 30}, 18, Alignment::MiddleCenter);
  name->color = kCardText;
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
  stat->bgImage = SceneBuild::Stretched(root, "Frame")->AddComponent<Image>();
  stat->bgImage->raycastTarget = false;
  stat->icon = root.CreateChild("Icon")->AddComponent<Image>();
  Text* text = root.CreateChild("Text")->AddComponent<Text>();
  text->alignment = Alignment::MiddleCenter;
  text->bold = true;
  text->outline.enabled = true;
  text->raycastTarget = false;
  counter->counterText = text;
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
  runtime.RegisterTemplate(PINNED_GLOW, Particles(gold, 0, 30, 0.8f, true));
  runtime.RegisterTemplate(SELECTED_GLOW, Particles({0.5f, 1, 1, 0.9f}, 0, 30, 0.8f, true));
  runtime.RegisterTemplate(GLOW_BURST, Particles({1, 1, 0.8f, 1}, 20, 120, 0.4f, false));
  runtime.RegisterTemplate(PINNED_GLOW_BURST, Particles(gold, 30, 160, 0.5f, false));
  runtime.RegisterTemplate(VP_BURST, Particles({0.6f, 0.8f, 1, 1}, 16, 90, 0.4f, false));
  runtime.RegisterTemplate(GOLD_BURST, Particles(gold, 16, 90, 0.4f, false));
}

}  // namespace korvath
