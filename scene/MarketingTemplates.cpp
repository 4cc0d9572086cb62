/*
 * Builds the store pictures for the menu's marketing and the Zimbrel promo, a badge that opens a
 * small dialog of its own. Register declares the badge's sprite, registers the builders and gives
 * the menu the names of the two pictures, so the menu refers to them by template name and not by
 * object. Store buttons get no listener here; they are handed to MarketingDialogImage or
 * ZimbrelPromo through fields. The badge and the close button call the promo themselves, through a
 * Ref tested at the click.
 */
#include "scene/MarketingTemplates.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/sprites/SpriteRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/GameButton.h"
#include "scene/MatchPalette.h"
#include "scene/SceneBuild.h"
#include "shell/MainMenuManager.h"
#include "shell/MarketingDialogImage.h"
#include "shell/ZimbrelPromo.h"

namespace korvath {
namespace {

constexpr Vec2 kPicture{560, 250};
constexpr Color kSky{0.16f, 0.22f, 0.32f, 1};
constexpr Color kZimbrel{0.2f, 0.55f, 0.45f, 1};

Text* Line(SceneObject& parent, const char* name, Vec2 at, Vec2 size, int fontSize, Color color, const std::string& text) {
  Text* line = SceneBuild::AddText(parent, name, at, size, fontSize, Alignment::MiddleCenter);
  line->text = text;
  line->color = color;
  line->bold = true;
  return line;
}

Button* StoreButton(SceneObject& parent, const char* name, Vec2 at, Vec2 size, const std::string& label, Color color) {
  Image* face = SceneBuild::AddImage(parent, name, at, size, color);
  face->raycastTarget = true;
  face->gameObject().AddComponent<GameButton>();
  Line(face->gameObject(), "Label", {0, 0}, size, 20, MatchPalette::INK, label);
  return face->gameObject().AddComponent<Button>();
}

// The game's crest over its two hands of cards, and the store buttons below.
void Picture(SceneObject& root, const std::string& first, const std::string& second) {
  root.SetSize(kPicture);
  root.AddComponent<Image>()->color = kSky;
  SceneBuild::AddOutline(root, "Frame", {0, 0}, kPicture, MatchPalette::PANEL_LINE, 3);
  SceneBuild::AddImage(root, "Crest", {0, 40}, {110, 110}, Color::White(), "menuCrest");
  SceneBuild::AddImage(root, "CardsLeft", {-170, 40}, {90, 126}, Color::White(), "nairi");
  SceneBuild::AddImage(root, "CardsRight", {170, 40}, {90, 126}, Color::White(), "kubra");
  auto* image = root.AddComponent<MarketingDialogImage>();
  // An empty second label asks for a single button in the middle; button2 is then not assigned.
  if (second.empty()) {
    image->button1 = StoreButton(root, "Store1", {0, -82}, {240, 48}, first, MatchPalette::BUTTON);
    return;
  }
  // The two buttons cover x -245 to -15 and 15 to 245, a gap of 30 inside the 560 of the picture.
  image->button1 = StoreButton(root, "Store1", {-130, -82}, {230, 48}, first, MatchPalette::BUTTON);
  image->button2 = StoreButton(root, "Store2", {130, -82}, {230, 48}, second, MatchPalette::PANEL_LIGHT);
}

void BuildZimbrelPromo(SceneObject& root) {
  root.SetSize({360, 300});
  auto* promo = root.AddComponent<ZimbrelPromo>();
  Ref<ZimbrelPromo> self(promo);
  Image* badge = SceneBuild::AddImage(root, "Badge", {0, 0}, {84, 84}, Color::White(), "zimbrelBadge");
  badge->raycastTarget = true;
  badge->gameObject().AddComponent<Button>()->onClick.AddListener([self] {
    if (self) self->ShowDialog();
  });
  // The badge alone is handed over, so what moves it leaves the dialog, its sibling, in place.
  promo->dancingParent = &badge->gameObject();

  SceneObject* dialog = SceneBuild::Child(root, "Dialog", {0, 0}, {360, 300});
  dialog->AddComponent<Image>()->color = MatchPalette::PANEL;
  SceneBuild::AddOutline(*dialog, "Frame", {0, 0}, {360, 300}, kZimbrel, 3);
  SceneBuild::AddImage(*dialog, "Icon", {0, 70}, {96, 96}, Color::White(), "zimbrelBadge");
  Line(*dialog, "Title", {0, 0}, {330, 36}, 26, MatchPalette::LIGHT_TEXT, "Try Zimbrel!");
  Text* text = Line(*dialog, "Text", {0, -38}, {330, 40}, 17, MatchPalette::DIM_TEXT, "Our puzzle game for your phone.");
  // Line makes its text bold, which suits titles and labels; the running text undoes it.
  text->bold = false;
  promo->urlButton = StoreButton(*dialog, "Store", {0, -100}, {220, 48}, "Get it free", MatchPalette::BUTTON);
  // With a half size of 18 the button ends at x 172 and y 142, 8 inside the dialog's corner at 180
  // and 150.
  Image* close = SceneBuild::AddImage(*dialog, "Close", {154, 124}, {36, 36}, MatchPalette::PANEL_LIGHT);
  close->raycastTarget = true;
  Line(close->gameObject(), "Label", {0, 0}, {36, 36}, 20, MatchPalette::INK, "\u2715");
  close->gameObject().AddComponent<Button>()->onClick.AddListener([self] {
    if (self) self->CloseDialog();
  });
  promo->dialogParent = dialog;
  // The dialog starts closed and is reached through dialogParent; until then the badge is what
  // shows.
  dialog->SetActive(false);
}

}  // namespace

void MarketingTemplates::Register(Runtime& runtime, SpriteRegistry& sprites, MainMenuManager& menu) {
  sprites.Declare("zimbrelBadge", SpriteRegistry::Look{.shape = SpriteShape::Hexagon, .letter = U'\u2605', .color = kZimbrel});
  // A template builder is given the root alone, so the lambdas supply the labels that tell the two
  // pictures apart.
  runtime.RegisterTemplate(STEAM_IMAGE, [](SceneObject& root) { Picture(root, "Get it on Steam", ""); });
  runtime.RegisterTemplate(MOBILE_IMAGE, [](SceneObject& root) { Picture(root, "Google Play", "App Store"); });
  runtime.RegisterTemplate(ZIMBREL_PROMO, BuildZimbrelPromo);
  menu.steamMarketingImage = STEAM_IMAGE;
  menu.mobileMarketingImage = MOBILE_IMAGE;
}

}  // namespace korvath
