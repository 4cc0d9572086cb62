/*
 * Builds the menu screen as one tree of objects and wires it to the menu controller. Build first
 * registers the templates, then makes sure the metagame's managers exist and declares the sprites,
 * and only then lays out the canvas from back to front, since a later sibling is drawn over an
 * earlier one. The helpers store the pieces that change at run time in fields of the controller,
 * which reaches them there afterwards. Input goes the other way: the buttons made here call the
 * controller or the settings through closures that check a Ref first.
 */
#include "scene/MenuScene.h"

#include <functional>
#include <string>
#include <vector>

#include "metagame/AllianceManager.h"
#include "metagame/MetagameManager.h"
#include "metagame/QuestManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/sprites/SpriteRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "presentation/DialogManager.h"
#include "presentation/DialogTemplates.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/FocusManager.h"
#include "presentation/GlowBadge.h"
#include "presentation/TooltipManager.h"
#include "presentation/RandomScale.h"
#include "scene/CampaignsScene.h"
#include "scene/CardTemplates.h"
#include "scene/CollectionViews.h"
#include "scene/EmpireScene.h"
#include "scene/HighlightTemplates.h"
#include "scene/MarketingTemplates.h"
#include "scene/MatchPalette.h"
#include "scene/MatchSprites.h"
#include "scene/MetagameTemplates.h"
#include "scene/ReferenceSheetTemplate.h"
#include "scene/RivalsScene.h"
#include "scene/SceneBuild.h"
#include "scene/ShopScene.h"
#include "scene/TutorialTemplates.h"
#include "services/UserStatsManager.h"
#include "shell/MainMenuManager.h"
#include "shell/SettingsUI.h"

namespace korvath {
namespace {

constexpr Color kNight{0.07f, 0.09f, 0.12f, 1};
constexpr Color kDusk{0.11f, 0.14f, 0.18f, 1};
constexpr Color kBand{0.15f, 0.18f, 0.2f, 1};
constexpr Color kBarColor{0.05f, 0.06f, 0.08f, 1};
constexpr Color kSecondaryButton{0.3f, 0.33f, 0.4f, 1};
constexpr Color kCardBack{0.2f, 0.17f, 0.15f, 1};
constexpr Vec2 kMainButton{340, 66};
constexpr Vec2 kViewButton{196, 58};
constexpr float kViewRowY = -292;
// Heights are measured from the screen's centre. The 720 reference height puts the top edge at
// 360, so a bar 60 high centred on 330 ends exactly there.
constexpr float kTopBarY = 330;

// The rivals whose portraits stand on the menu's cards.
const std::vector<std::string> kMenuRivals = {"ziana", "nairi", "kubra", "lorenzo"};

// A call on the menu controller, made when the button is pressed if the controller still exists.
std::function<void()> On(MainMenuManager& menu, void (MainMenuManager::*call)()) {
  // Captures a Ref instead of the raw reference, because the button keeps this closure and may
  // outlive the controller.
  Ref<MainMenuManager> target(&menu);
  return [target, call] {
    if (target) (target.Get()->*call)();
  };
}

// A card of the menu's art: a dark back with a gold frame and, on its face, a rival's portrait.
void AddCard(SceneObject& parent, const std::string& name, Vec2 position, const std::string& portrait) {
  // The parts are added from back to front. The face is 126 by 150 and the portrait on it 116 by
  // 140, which leaves a parchment rim of 5 on each side; the frame and the gem come last so that
  // the picture can't cover them.
  const Vec2 size{150, 210};
  SceneObject* card = SceneBuild::Child(parent, name, position, size);
  SceneBuild::AddImage(*card, "Shadow", {6, -6}, size, Color(0, 0, 0, 1));
  SceneBuild::AddImage(*card, "Back", {0, 0}, size, kCardBack);
  SceneBuild::AddImage(*card, "Face", {0, 14}, {size.x - 24, size.y - 60}, MatchPalette::PARCHMENT);
  SceneBuild::AddImage(*card, "Portrait", {0, 14}, {size.x - 34, size.y - 70}, Color::White(), portrait);
  SceneBuild::AddOutline(*card, "Frame", {0, 0}, size, MatchPalette::ACCENT, 3);
  SceneBuild::AddImage(*card, "Gem", {0, -84}, {22, 22}, Color::White(), "menuGem");
}

void BuildBackdrop(SceneObject& canvas) {
  SceneBuild::Stretched(canvas, "Background")->AddComponent<Image>()->color = kNight;
  // Horizontal bands lighten towards the middle, like lamplight over a table.
  const float bands[] = {520, 400, 290, 190};
  // Each band is lower than the one before and drawn over it, so only the edges of the earlier one
  // stay visible. i / 3.0f runs from 0 (kDusk) to 1 (kBand); another number of bands needs a new
  // divisor and loop limit.
  for (int i = 0; i < 4; ++i)
    SceneBuild::AddImage(canvas, "Glow" + std::to_string(i), {0, 20}, {Canvas::kReferenceWidth, bands[i]},
                         Color::Lerp(kDusk, kBand, i / 3.0f));
  SceneBuild::AddImage(canvas, "TopBar", {0, kTopBarY}, {Canvas::kReferenceWidth, 60}, kBarColor);
  SceneBuild::AddImage(canvas, "TopLine", {0, kTopBarY - 31}, {Canvas::kReferenceWidth, 2}, MatchPalette::PANEL_LINE);
  SceneBuild::AddImage(canvas, "BottomBar", {0, kViewRowY}, {Canvas::kReferenceWidth, 100}, kBarColor);
  SceneBuild::AddImage(canvas, "BottomLine", {0, kViewRowY + 51}, {Canvas::kReferenceWidth, 2}, MatchPalette::PANEL_LINE);
}

void BuildMainView(SceneObject& view, MainMenuManager& menu) {
  // Two hands of rival cards on either side of the title.
  AddCard(view, "CardLeftBack", {-470, 40}, kMenuRivals[0]);
  // Each front card is added after its back card so that it overlaps it: centred on -380 and -470,
  // two cards 150 wide share 60 units. The indexes used here need kMenuRivals to keep at least
  // four names.
  AddCard(view, "CardLeftFront", {-380, 0}, kMenuRivals[1]);
  AddCard(view, "CardRightBack", {470, 40}, kMenuRivals[2]);
  AddCard(view, "CardRightFront", {380, 0}, kMenuRivals[3]);

  SceneBuild::AddImage(view, "Crest", {0, 250}, {56, 56}, Color::White(), "menuCrest");
  Text* title = SceneBuild::AddText(view, "Title", {0, 160}, {900, 150}, 96, Alignment::MiddleCenter);
  title->text = "KORVATH";
  title->bold = true;
  title->color = MatchPalette::ACCENT;
  title->outline.enabled = true;
  title->outline.color = Color(0, 0, 0, 0.7f);
  title->outline.distance = {3, -3};
  Text* motto = SceneBuild::AddText(view, "Motto", {0, 96}, {800, 30}, 22, Alignment::MiddleCenter);
  motto->text = "Raise a city. Outbid your rival. Hold the districts.";
  motto->color = MatchPalette::DIM_TEXT;

  // The centre buttons stack from Play down; a hidden Rematch leaves no gap.
  SceneObject* centre = SceneBuild::Child(view, "CentreButtons", {0, -52}, {kMainButton.x, 210});
  // The buttons (66 + 52 + 52) and two gaps of 20 make up the parent's height of 210, so a full
  // stack fills it exactly. With Rematch hidden, UpperCenter keeps Play at the top and Learn moves
  // up.
  auto* stack = centre->AddComponent<VerticalLayoutGroup>();
  stack->spacing = 20;
  stack->childAlignment = Alignment::UpperCenter;
  // The zero positions don't matter: the layout group places the buttons, in the order they are
  // added.
  SceneBuild::AddButton(*centre, MenuScene::PLAY, {0, 0}, kMainButton, MatchPalette::BUTTON, MenuScene::PLAY, 32,
                        MatchPalette::INK, On(menu, &MainMenuManager::ShowPlayDialog));
  Button* rematch =
      SceneBuild::AddButton(*centre, MenuScene::REMATCH, {0, 0}, {kMainButton.x, 52}, kSecondaryButton,
                            MenuScene::REMATCH, 24, MatchPalette::LIGHT_TEXT, On(menu, &MainMenuManager::Rematch));
  menu.rematchButton = &rematch->gameObject();
  Button* learn =
      SceneBuild::AddButton(*centre, MenuScene::LEARN, {0, 0}, {kMainButton.x, 52}, kSecondaryButton, MenuScene::LEARN,
                            24, MatchPalette::LIGHT_TEXT, On(menu, &MainMenuManager::ShowLearnDialog));
  menu.learnButton = &learn->gameObject();

  Text* notice = SceneBuild::AddText(view, "Notice", {0, -200}, {900, 28}, 18, Alignment::MiddleCenter);
  notice->color = MatchPalette::DIM_TEXT;
  menu.noticeText = notice;

  // One table gives each view button its object name, its label and its command, so the shown text
  // and the name used by the lookup below change together.
  const std::pair<const char*, void (MainMenuManager::*)()> row[] = {
      {"Cards", &MainMenuManager::CardsView},   {"Rivals", &MainMenuManager::RivalsView},
      {"Campaigns", &MainMenuManager::CampaignsView}, {"Shop", &MainMenuManager::OpenShopView},
      {"Empire", &MainMenuManager::EmpireView},
  };
  // i - 2 centres the five buttons on 0: x runs -448, -224, 0, 224, 448, and at 196 wide they
  // stand 28 apart. The loop limit must follow the table's length.
  for (int i = 0; i < 5; ++i)
    SceneBuild::AddButton(view, row[i].first, {(i - 2) * 224.0f, kViewRowY}, kViewButton, MatchPalette::PANEL,
                          row[i].first, 24, MatchPalette::LIGHT_TEXT, On(menu, row[i].second));
  // Found by its name in the table, and the result is used directly, so renaming the Empire entry
  // means changing this lookup too.
  auto* empireGlow = view.FindChild("Empire")->AddComponent<GlowBadge>();
  empireGlow->glowTemplate = CardTemplates::GLOW;
  menu.empireButtonBadge = empireGlow;
}

void BuildTopBar(SceneObject& canvas, MainMenuManager& menu) {
  SceneBuild::AddImage(canvas, "NameIcon", {-610, kTopBarY}, {36, 36}, Color::White(), "menuCrest");
  Text* name = SceneBuild::AddText(canvas, "UserName", {-470, kTopBarY}, {240, 40}, 24, Alignment::MiddleLeft);
  name->color = MatchPalette::LIGHT_TEXT;
  name->bold = true;
  menu.userNameText = name;
  SceneBuild::AddImage(canvas, "CoinsIcon", {-300, kTopBarY}, {34, 34}, Color::White(), "COINS");
  Text* coins = SceneBuild::AddText(canvas, "Coins", {-220, kTopBarY}, {120, 40}, 24, Alignment::MiddleLeft);
  coins->color = MatchPalette::GOLD;
  coins->bold = true;
  menu.coinsText = coins;
  Text* reconnect = SceneBuild::AddText(canvas, "Reconnect", {0, kTopBarY}, {300, 40}, 20, Alignment::MiddleCenter);
  reconnect->color = MatchPalette::TAX;
  menu.reconnectText = reconnect;
  Button* offline =
      SceneBuild::AddButton(canvas, "PlayOffline", {215, kTopBarY}, {190, 40}, kSecondaryButton, "Play Offline", 20,
                            MatchPalette::LIGHT_TEXT, On(menu, &MainMenuManager::GoOffline));
  // Build later raises this button above the splash through this field, so BuildTopBar has to run
  // before that step.
  menu.offlineButton = &offline->gameObject();
  Button* account =
      SceneBuild::AddButton(canvas, "Account", {395, kTopBarY}, {130, 40}, kSecondaryButton, "Account", 20,
                            MatchPalette::LIGHT_TEXT, On(menu, &MainMenuManager::HandleAccountButton));
  menu.changeUserButton = &account->gameObject();
  SceneBuild::AddButton(canvas, MenuScene::SETTINGS, {550, kTopBarY}, {150, 40}, kSecondaryButton, "\u2699 Settings",
                        20, MatchPalette::LIGHT_TEXT, On(menu, &MainMenuManager::ToggleSettingsDialog));
}

// A view whose screen is not built yet: its title, a line and the way back.
SceneObject* BuildPlaceholderView(SceneObject& canvas, const std::string& title, MainMenuManager& menu) {
  // The title serves as the heading and as the start of the object's name ("Cards" gives
  // "CardsView"), so it must not be null.
  SceneObject* view = SceneBuild::Stretched(canvas, title + "View");
  SceneObject* panel = SceneBuild::Child(*view, "Panel", {0, 10}, {760, 420});
  panel->AddComponent<Image>()->color = MatchPalette::PANEL;
  SceneBuild::AddOutline(*panel, "Frame", {0, 0}, {760, 420}, MatchPalette::PANEL_LINE, 3);
  Text* heading = SceneBuild::AddText(*panel, "Title", {0, 140}, {700, 80}, 56, Alignment::MiddleCenter);
  heading->text = title;
  heading->bold = true;
  heading->color = MatchPalette::ACCENT;
  Text* body = SceneBuild::AddText(*panel, "Text", {0, 20}, {640, 80}, 24, Alignment::MiddleCenter);
  body->text = "This screen opens in a coming update.";
  body->color = MatchPalette::LIGHT_TEXT;
  SceneBuild::AddButton(*panel, MenuScene::BACK, {0, -140}, {220, 56}, MatchPalette::BUTTON, MenuScene::BACK, 26,
                        MatchPalette::INK, On(menu, &MainMenuManager::MainMenu));
  view->SetActive(false);
  return view;
}

void BuildSettings(SceneObject& layer, MainMenuManager& menu) {
  SceneObject* dialog = SceneBuild::Stretched(layer, "SettingsDialog");
  dialog->AddComponent<Image>()->color = MatchPalette::SHADE;  // keeps the menus below from clicks
  const Vec2 size{420, 500};
  SceneObject* panel = SceneBuild::Child(*dialog, "Panel", {0, 0}, size);
  panel->AddComponent<Image>()->color = MatchPalette::PANEL;
  SceneBuild::AddOutline(*panel, "Frame", {0, 0}, size, MatchPalette::PANEL_LINE, 3);
  Text* title = SceneBuild::AddText(*panel, "Title", {0, 205}, {size.x, 50}, 34, Alignment::MiddleCenter);
  title->text = MenuScene::SETTINGS;
  title->bold = true;
  title->color = MatchPalette::LIGHT_TEXT;
  auto* ui = panel->AddComponent<SettingsUI>();
  Ref<SettingsUI> target(ui);
  // The counterpart of On for the settings component: turns a SettingsUI method into a button
  // action that does nothing once the component is gone.
  auto on = [target](void (SettingsUI::*call)()) {
    return [target, call] {
      if (target) (target.Get()->*call)();
    };
  };
  const Vec2 button{300, 52};
  // The five buttons step down by 66, from 130 to -134; at 52 high that leaves gaps of 14.
  // SettingsUI is given the buttons themselves, so it can reach them later.
  ui->musicButton = SceneBuild::AddButton(*panel, "Music", {0, 130}, button, MatchPalette::BUTTON, "Music: On", 24,
                                          MatchPalette::INK, on(&SettingsUI::ToggleMusic));
  ui->soundEffectsButton = SceneBuild::AddButton(*panel, "Sound", {0, 64}, button, MatchPalette::BUTTON, "Sound: On",
                                                 24, MatchPalette::INK, on(&SettingsUI::ToggleSoundEffects));
  ui->saveBatteryButton =
      SceneBuild::AddButton(*panel, "BatterySaver", {0, -2}, button, MatchPalette::BUTTON, "Battery Saver: Off", 24,
                            MatchPalette::INK, on(&SettingsUI::ToggleBatterySaver));
  ui->accountButton = SceneBuild::AddButton(*panel, "AccountButton", {0, -68}, button, kSecondaryButton, "Account", 24,
                                            MatchPalette::LIGHT_TEXT, On(menu, &MainMenuManager::HandleAccountButton));
  ui->quitGameButton = SceneBuild::AddButton(*panel, "Quit", {0, -134}, button, kSecondaryButton, "Quit Game", 24,
                                             MatchPalette::LIGHT_TEXT, on(&SettingsUI::QuitGame));
  Text* status = SceneBuild::AddText(*panel, "Status", {0, -200}, {size.x - 40, 30}, 18, Alignment::MiddleCenter);
  status->color = MatchPalette::DIM_TEXT;
  ui->statusText = status;
  // Half the panel less 26 puts the centre at (184, 224), so the button, 36 wide, stays 8 inside
  // the top right corner. It closes the dialog with the same toggle that the top bar's Settings
  // button calls.
  SceneBuild::AddButton(*panel, "Close", {size.x / 2 - 26, size.y / 2 - 26}, {36, 36}, kSecondaryButton, "\u2715", 20,
                        MatchPalette::LIGHT_TEXT, On(menu, &MainMenuManager::ToggleSettingsDialog));
  dialog->SetActive(false);
  menu.settingsDialog = dialog;
  menu.settingsUI = ui;
}

void BuildSplash(SceneObject& canvas, MainMenuManager& menu) {
  SceneObject* splash = SceneBuild::Stretched(canvas, "Splash");
  splash->AddComponent<Image>()->color = kNight;
  // Covers the whole canvas and takes clicks, so the menu under it can't be pressed while it
  // shows.
  splash->GetComponent<Image>()->raycastTarget = true;
  // Low on the screen, so that the login dialogs above leave it in view.
  SceneBuild::AddImage(*splash, "Crest", {0, -150}, {80, 80}, Color::White(), "menuCrest");
  Text* text = SceneBuild::AddText(*splash, "Text", {0, -240}, {600, 50}, 32, Alignment::MiddleCenter);
  text->text = "Connecting";
  text->color = MatchPalette::LIGHT_TEXT;
  splash->SetActive(false);
  menu.splashScreen = splash;
}

}  // namespace

void MenuScene::Build(Runtime& runtime, SpriteRegistry& sprites, MainMenuManager& menu) {
  // Layouts and managers refer to these pieces by name, so the names are registered before the
  // canvas is built.
  DialogTemplates::Register(runtime);
  // The tutorial menu and the rules sheet open from the menus too: their coin marks and sample cards.
  CardTemplates::Register(runtime);
  HighlightTemplates::Register(runtime);
  MetagameTemplates::Register(runtime);
  ReferenceSheetTemplate::Register(runtime);
  TutorialTemplates::Register(runtime);
  MarketingTemplates::Register(runtime, sprites, menu);
  // The metagame's managers the views use, beside the menu controller (the shell's scene has them already).
  SceneObject& managers = menu.gameObject();
  // Each manager is added only when no instance exists, so a scene that already has one keeps it.
  // The next line uses the instance without a test: adding the component has to set it at once.
  if (!MetagameManager::instance) managers.AddComponent<MetagameManager>();
  MetagameManager::instance->rivalCardTemplate = CardTemplates::RIVAL_CARD;
  if (!QuestManager::instance) managers.AddComponent<QuestManager>();
  if (!UserStatsManager::instance) managers.AddComponent<UserStatsManager>();
  sprites.Declare("menuCrest", SpriteRegistry::Look{.shape = SpriteShape::Shield, .letter = U'\u265B',
                                                    .color = MatchPalette::ACCENT});
  sprites.Declare("menuGem", SpriteRegistry::Look{.shape = SpriteShape::Hexagon, .color = MatchPalette::ACCENT});
  // The main view uses the same names as sprite keys for its card portraits, so they are declared
  // here before the cards are built.
  MatchSprites::Declare(sprites, kMenuRivals);

  SceneObject* canvasObject = runtime.CreateObject("PhoneCanvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->cameraDepth = 1;  // above the match layer
  menu.phoneCanvas = canvas;
  canvasObject->AddComponent<RandomScale>();
  canvasObject->AddComponent<AndroidBackButtonManager>();
  BuildBackdrop(*canvasObject);
  CollectionViews::Prepare(runtime, sprites, menu);

  // A null title marks an index that one of the branches before the last has to take:
  // BuildPlaceholderView receives the title as a std::string, which can't be made from null.
  const char* titles[] = {"Cards", "Rivals", nullptr, "Card Packs", nullptr, "Campaigns", nullptr};
  for (int i = 0; i < 7; ++i) {
    // The views with a constant are tested first, then the two that fill an object made here, then
    // whatever CollectionViews can build; a null from it leads to the placeholder. Whichever
    // branch runs, views[i] gets the result, so the controller's view constants index the array
    // directly.
    if (i == MainMenuManager::EMPIRE_VIEW) {
      menu.views[i] = EmpireScene::Build(runtime, sprites, *canvasObject, menu);
    } else if (i == MainMenuManager::SHOP_VIEW) {
      menu.views[i] = ShopScene::Build(runtime, sprites, *canvasObject, menu);
    } else if (i == MainMenuManager::MAIN_MENU_VIEW) {
      SceneObject* main = SceneBuild::Stretched(*canvasObject, "MainMenuView");
      // This view is left active, while the Rivals, Campaigns and placeholder views are switched
      // off once built.
      BuildMainView(*main, menu);
      CollectionViews::BuildPackBadge(*main, menu);
      menu.views[i] = main;
    } else if (i == 1 || i == 5) {
      SceneObject* view = SceneBuild::Stretched(*canvasObject, std::string(titles[i]) + "View");
      if (i == 1) RivalsScene::Build(runtime, sprites, *view, menu);
      else CampaignsScene::Build(runtime, *view, menu);
      view->SetActive(false);
      menu.views[i] = view;
    } else if (SceneObject* built = CollectionViews::BuildView(i, *canvasObject, menu)) {
      menu.views[i] = built;
    } else {
      menu.views[i] = BuildPlaceholderView(*canvasObject, titles[i], menu);
    }
  }
  // Added after the views so that the bar is drawn over them, and the splash after the bar so that
  // it covers both.
  BuildTopBar(*canvasObject, menu);
  BuildSplash(*canvasObject, menu);
  // The way out of a splash that waits for a server that never answers.
  menu.offlineButton->SetAsLastSibling();
  // Made after the offline button is raised: a layer created now lands above that button, so the
  // settings and the dialogs aren't covered by it.
  BuildSettings(*SceneBuild::Stretched(*canvasObject, "SettingsLayer"), menu);

  // These layers stack in the order they are made, so a topmost dialog covers an ordinary one.
  SceneObject* dialogs = SceneBuild::Stretched(*canvasObject, "Dialogs");
  SceneObject* topmost = SceneBuild::Stretched(*canvasObject, "TopmostDialogs");
  // Focus rings and arrows, flying icons and tooltips of the menus, above their dialogs.
  SceneObject* focus = SceneBuild::Stretched(*canvasObject, "MenuFocus");
  SceneObject* icons = SceneBuild::Stretched(*canvasObject, "MenuIcons");
  SceneObject* tooltips = HighlightTemplates::BuildTooltipList(*SceneBuild::Stretched(*canvasObject, "MenuTooltipLayer"), "MenuTooltips");
  // Each of these managers is optional: without it, its layer stays in place unused and the menu
  // is still built.
  if (FocusManager* focusing = FocusManager::instance) {
    focusing->focusRingTemplate = HighlightTemplates::FOCUS_RING;
    focusing->focusArrowTemplate = HighlightTemplates::FOCUS_ARROW;
    focusing->menuFocusRingParent = focus;
  }
  if (FlyingIconManager::instance) FlyingIconManager::instance->menuIconParent = icons;
  if (TooltipManager* tips = TooltipManager::instance) {
    tips->tooltipTemplate = HighlightTemplates::TOOLTIP;
    tips->mainMenuTooltipList = tooltips;
  }
  if (DialogManager* manager = DialogManager::instance) {
    manager->dialogTemplate = DialogTemplates::TWO_BUTTON;
    manager->dialog3Template = DialogTemplates::THREE_BUTTON;
    manager->referenceSheetTemplate = ReferenceSheetTemplate::NAME;
    manager->dialogsParent = dialogs;
    manager->topmostDialogsParent = topmost;
    // The GDPR dialog shares the topmost layer, so an ordinary menu dialog can't cover it.
    manager->GDPRDialogParent = topmost;
  }
  if (AllianceManager* alliances = AllianceManager::instance) alliances->dialogParent = dialogs;
}

}  // namespace korvath
