/*
 * Builds the shop view under the canvas and registers the builders for its tabs and tiles.
 * ShopView gets the template names and the parents to fill, while each template's builder hands
 * its own texts and images to the FilterButton or ShopCard on the same root. Clicks run from a
 * Button to that component's handler, or to the main menu for the back button. The view is
 * returned inactive, so the caller's side has to show it.
 */
#include "scene/ShopScene.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/sprites/SpriteRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/FilterButton.h"
#include "presentation/GameButton.h"
#include "scene/MatchPalette.h"
#include "scene/MenuScene.h"
#include "scene/SceneBuild.h"
#include "shell/MainMenuManager.h"
#include "shell/ShopCard.h"
#include "shell/ShopView.h"

namespace korvath {
namespace {

constexpr Vec2 kTab{200, 48};
constexpr Vec2 kTile{230, 230};
constexpr Color kTileColor{0.24f, 0.21f, 0.18f, 1};
constexpr Color kBadge{0.78f, 0.22f, 0.2f, 1};

Text* Line(SceneObject& parent, const char* name, Vec2 position, Vec2 size, int fontSize, Color color) {
  Text* line = SceneBuild::AddText(parent, name, position, size, fontSize, Alignment::MiddleCenter);
  line->color = color;
  return line;
}

// Makes the root itself the clickable face. The FilterButton is given the image and the text it
// works with, and the Button passes presses on to it.
void BuildTab(SceneObject& root) {
  root.SetSize(kTab);
  Image* face = root.AddComponent<Image>();
  face->raycastTarget = true;
  auto* tab = root.AddComponent<FilterButton>();
  tab->buttonImage = face;
  tab->text = Line(root, "Label", {0, 0}, kTab, 22, MatchPalette::INK);
  tab->text->bold = true;
  root.AddComponent<GameButton>();
  // The listener holds a Ref and tests it before the call, instead of keeping a bare pointer to
  // the component.
  Ref<FilterButton> self(tab);
  root.AddComponent<Button>()->onClick.AddListener([self] {
    if (self) self->HandleClick();
  });
}

// Lays out one item tile around its centre, with the edges at 115 either way, and wires the parts
// into the ShopCard. The texts get their look here but no words.
void BuildTile(SceneObject& root) {
  root.SetSize(kTile);
  Image* back = root.AddComponent<Image>();
  back->color = kTileColor;
  back->raycastTarget = true;
  SceneBuild::AddOutline(root, "Frame", {0, 0}, kTile, MatchPalette::PANEL_LINE, 3);
  auto* card = root.AddComponent<ShopCard>();
  card->image = SceneBuild::AddImage(root, "Picture", {0, 33.3f}, {100, 100}, Color::White());
  // Centred on nearly the same point as the picture, so the count is read over it; the dark
  // outline keeps light digits legible on a light picture.
  Text* count = Line(root, "Count", {0, 34}, {180, 60}, 36, MatchPalette::LIGHT_TEXT);
  count->bold = true;
  count->outline.enabled = true;
  count->outline.color = Color(0, 0, 0, 0.8f);
  count->outline.distance = {2, -2};
  card->cardPackCountText = count;
  Text* label = Line(root, "Title", {0, -33}, {216, 28}, 21, MatchPalette::LIGHT_TEXT);
  label->bold = true;
  card->label = label;
  // An empty holder of 70 by 70, handed to the card as the parent for its cost.
  card->costStatParent = SceneBuild::Child(root, "Price", {0, -78}, {70, 70});
  // The badge spans x -5 to 125 and y 81 to 115: flush with the tile's top edge and 10 past its
  // right edge.
  SceneObject* badge = &SceneBuild::AddImage(root, "Badge", {60, 98}, {130, 34}, kBadge)->gameObject();
  card->discountBadge = badge;
  card->discountText = Line(*badge, "Text", {0, 0}, {116, 32}, 26, Color::White());
  // A long discount text shrinks from 26 down to 12 to stay within 116, which leaves 7 free on
  // each side of the badge.
  card->discountText->bestFit = true;
  card->discountText->minFontSize = 12;
  card->discountText->maxFontSize = 26;
  // A new tile shows no discount until the badge is switched on through discountBadge.
  badge->SetActive(false);
  root.AddComponent<GameButton>();
  Ref<ShopCard> self(card);
  root.AddComponent<Button>()->onClick.AddListener([self] {
    if (self) self->HandleButton();
  });
}

}  // namespace

SceneObject* ShopScene::Build(Runtime& runtime, SpriteRegistry& sprites, SceneObject& canvas, MainMenuManager& menu) {
  sprites.Declare("cardPack", SpriteRegistry::Look{.shape = SpriteShape::Tile, .letter = U'\u2660', .color = MatchPalette::POINTS,
                                                    .watermark = true});
  sprites.Declare("trophy", SpriteRegistry::Look{.shape = SpriteShape::Shield, .letter = U'\u2655', .color = MatchPalette::GOLD});
  sprites.Declare("customEmote", SpriteRegistry::Look{.shape = SpriteShape::Tile, .letter = U'\u270E', .color = MatchPalette::CULTURE});
  // The view refers to both templates by name, so the names registered here must be the ones set
  // on ShopView below.
  runtime.RegisterTemplate(TAB, BuildTab);
  runtime.RegisterTemplate(TILE, BuildTile);

  SceneObject* view = SceneBuild::Stretched(canvas, VIEW);
  auto* shop = view->AddComponent<ShopView>();
  shop->tabTemplate = TAB;
  shop->tileTemplate = TILE;
  // Room for three tabs and two gaps of 20: 3 * 200 + 40 = 640.
  SceneObject* tabs = SceneBuild::Child(*view, "Tabs", {0, 262}, {3 * kTab.x + 40, kTab.y});
  auto* row = tabs->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 20;
  row->childAlignment = Alignment::MiddleCenter;
  shop->filterButtonsParent = tabs;
  // Three columns and two rows with their gaps: 730 by 468. Around y -4 the grid reaches from -238
  // up to 230, which leaves 8 below the tabs, whose lower edge is at 238. Changing kTile or the
  // spacing means changing these sums too.
  SceneObject* grid = SceneBuild::Child(*view, "Tiles", {0, -4}, {3 * kTile.x + 40, 2 * kTile.y + 8});
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->cellSize = kTile;
  layout->spacing = {20, 8};
  layout->childAlignment = Alignment::UpperCenter;
  shop->allCardsGrid = grid;
  // The menu's coin text is read here, so the menu must have it before Build runs.
  shop->coinStat = menu.coinsText;

  Image* back = SceneBuild::AddImage(*view, MenuScene::BACK, {0, -292}, {220, 56}, MatchPalette::BUTTON);
  // AddImage turns this off; without it the panel would not take the press.
  back->raycastTarget = true;
  back->gameObject().AddComponent<GameButton>();
  Ref<MainMenuManager> target(&menu);
  back->gameObject().AddComponent<Button>()->onClick.AddListener([target] {
    if (target) target->MainMenu();
  });
  Text* backLabel = Line(back->gameObject(), "Label", {0, 0}, {220, 56}, 26, MatchPalette::INK);
  backLabel->text = MenuScene::BACK;
  backLabel->bold = true;
  view->SetActive(false);
  return view;
}

}  // namespace korvath
