/*
 * Builds the match screen from the table upward and wires it to the engine and the managers. Build
 * registers the templates, makes the engine on an inactive object, fills its references while
 * laying out the canvas, gives layers and template names to the managers, and only then activates
 * the engine. Siblings are drawn in the order they are created, so the order of the calls is also
 * the stacking order, apart from layers that set their own sorting. MatchManagers::Build has to
 * run first for the managers to be found.
 */
#include "scene/MatchScene.h"

#include "cards/DeckManager.h"
#include "engine/GameEngine.h"
#include "opponents/EmoticonManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/ConquestChests.h"
#include "presentation/DialogManager.h"
#include "presentation/DialogTemplates.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/FocusManager.h"
#include "presentation/GameButton.h"
#include "presentation/IconInText.h"
#include "presentation/PhaseDisplay.h"
#include "presentation/RandomScale.h"
#include "presentation/TooltipManager.h"
#include "scene/CardTemplates.h"
#include "scene/ConquestPanel.h"
#include "scene/DealClicks.h"
#include "scene/EmoteTemplates.h"
#include "scene/HighlightTemplates.h"
#include "scene/MetagameTemplates.h"
#include "scene/MatchPalette.h"
#include "scene/PauseMenu.h"
#include "scene/ReferenceSheetTemplate.h"
#include "scene/PhaseBanner.h"
#include "scene/PlayerTemplate.h"
#include "scene/SceneBuild.h"
#include "scene/StatsDialogTemplate.h"
#include "scene/TurnCaption.h"
#include "scene/TutorialTemplates.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

constexpr int kMatchCameraDepth = 1;  // above the menu canvas
// With the origin in the middle, a canvas 720 high reaches 360 up and down, so the centres of its
// halves lie at plus and minus 180.
constexpr float kHalfHeight = Canvas::kReferenceHeight / 4;  // centre of each player's half
constexpr float kHudX = 545;
constexpr Color kDivider{1, 1, 1, 0.12f};
constexpr float kDrawAreaWidth = 370;
constexpr Color kStatusBackground{0, 0, 0, 0.65f};
constexpr Color kTimerFill{0.45f, 0.75f, 0.35f, 1};

SceneObject* PlayerHolder(SceneObject& area, const char* name, float y) {
  return SceneBuild::Child(area, name, {0, y}, PlayerTemplate::SIZE);
}

SceneObject* BuildHud(SceneObject& canvas, GameEngine& engine) {
  SceneObject* hud = SceneBuild::Stretched(canvas, "Hud");

  Text* caption = SceneBuild::AddText(*hud, "RoundCaption", {kHudX, 0}, {150, 30}, 22, Alignment::MiddleCenter);
  caption->bold = true;
  caption->color = MatchPalette::ACCENT;
  caption->outline.enabled = true;
  engine.turnsText = caption;
  // The shift of 10 to the left keeps the right edge in line with the round caption: 545 + 75 and
  // 535 + 85 both give 620, so the wider box grows only towards the table.
  Text* whoActs = SceneBuild::AddText(*hud, "TurnCaption", {kHudX - 10, -30}, {170, 40}, 16, Alignment::MiddleCenter);
  whoActs->bold = true;
  whoActs->color = MatchPalette::LIGHT_TEXT;
  // A long caption shrinks from size 16 towards 12 to stay inside its box of 170 by 40.
  whoActs->bestFit = true;
  whoActs->minFontSize = 12;
  whoActs->maxFontSize = 16;
  whoActs->outline.enabled = true;
  hud->AddComponent<DealClicks>()->engine = &engine;
  auto* turnCaption = whoActs->gameObject().AddComponent<TurnCaption>();
  turnCaption->engine = &engine;
  turnCaption->text = whoActs;

  engine.timeText = SceneBuild::AddText(*hud, "Time", {kHudX, -66}, {120, 24}, 16, Alignment::MiddleCenter);
  Image* timeBar = SceneBuild::AddImage(*hud, "TimeSlider", {kHudX, -88}, {100, 10}, Color::White());
  auto* slider = timeBar->gameObject().AddComponent<Slider>();
  // The bar only shows the time, so the player must not be able to drag it.
  slider->SetInteractable(false);
  SceneObject* fill = SceneBuild::Stretched(timeBar->gameObject(), "Fill");
  fill->AddComponent<Image>()->color = kTimerFill;
  // The slider fits this stretched child to its value, while the outer image keeps its full length
  // as the background.
  slider->fillRect = fill;
  engine.timeSlider = slider;
  engine.timeSliderBackground = timeBar;
  timeBar->gameObject().SetActive(false);  // the turn timer shows it in timed matches

  // The engine tints the button by the speed; its picture comes from the sprite set.
  Image* speed = SceneBuild::AddImage(*hud, "SpeedButton", {610, 330}, {40, 40}, Color::White(), "speedButton");
  speed->raycastTarget = true;
  // The listener may be called after the engine is gone, so it holds a Ref, which then tests false
  // and turns the click into nothing. A captured plain reference would dangle.
  Ref<GameEngine> target = &engine;
  speed->gameObject().AddComponent<GameButton>();
  speed->gameObject().AddComponent<Button>()->onClick.AddListener([target] {
    if (!target) return;
    target->HandleTouchByButton();
    target->ToggleSpeed();
  });
  engine.speedButtonImage = speed;

  // The status line fades in and out as a whole; it is hidden until a message comes.
  SceneObject* status = SceneBuild::Child(*hud, "Status", {0, 0}, {700, 44});
  status->AddComponent<AlphaGroup>();
  status->AddComponent<Image>()->color = kStatusBackground;
  Text* line = SceneBuild::AddText(*status, "Text", {0, 0}, {680, 44}, 22, Alignment::MiddleCenter);
  line->outline.enabled = true;
  line->bestFit = true;  // a long message takes two lines rather than running out of the box
  line->minFontSize = 12;
  line->maxFontSize = 22;
  line->gameObject().AddComponent<IconInText>()->yOffset = 12;  // the messages carry icon codes
  engine.statusText = line;
  status->SetActive(false);
  return hud;
}

// A layer drawn above the cards and icons that lift themselves onto their own sorting layers.
SceneObject* SortedLayer(SceneObject& canvas, const char* name, int order) {
  SceneObject* layer = SceneBuild::Stretched(canvas, name);
  // A nested canvas with its own sorting steps out of its parent's drawing order. The order number
  // then ranks the layers that share the sorting layer: dialogs 0, topmost dialogs 1, tooltips 2,
  // so a tip shows above both kinds of dialog.
  auto* sorting = layer->AddComponent<Canvas>();
  sorting->overrideSorting = true;
  sorting->sortingLayerName = "Highest";
  sorting->sortingOrder = order;
  return layer;
}

// Copies the scene's layers and the template names into the managers, so those layers must be
// built before this runs. An absent manager is skipped, which lets a scene be built without it,
// but one created later gets nothing from here.
void WireManagers(MatchScene& scene) {
  if (MainMenuManager::instance) MainMenuManager::instance->gameCanvas = scene.canvas;
  if (FlyingIconManager::instance) FlyingIconManager::instance->gameIconParent = scene.iconLayer;
  if (FocusManager::instance) {
    FocusManager::instance->focusRingTemplate = HighlightTemplates::FOCUS_RING;
    FocusManager::instance->focusArrowTemplate = HighlightTemplates::FOCUS_ARROW;
    FocusManager::instance->gameFocusRingParent = scene.focusLayer;
  }
  if (DialogManager::instance) {
    DialogManager::instance->dialogTemplate = DialogTemplates::TWO_BUTTON;
    DialogManager::instance->dialog3Template = DialogTemplates::THREE_BUTTON;
    DialogManager::instance->gameStatsDialogTemplate = StatsDialogTemplate::NAME;
    DialogManager::instance->referenceSheetTemplate = ReferenceSheetTemplate::NAME;
    DialogManager::instance->gameDialogsParent = scene.dialogLayer;
    DialogManager::instance->topmostGameDialogsParent = scene.topmostDialogLayer;
  }
  if (TooltipManager::instance) {
    TooltipManager::instance->tooltipTemplate = HighlightTemplates::TOOLTIP;
    TooltipManager::instance->gameTooltipList = scene.tooltipList;
  }
}

}  // namespace

MatchScene MatchScene::Build(Runtime& runtime) {
  // The engine and the managers are given templates by name further down, such as
  // PlayerTemplate::NAME and DialogTemplates::TWO_BUTTON, so the registrations come before those
  // names are handed out.
  CardTemplates::Register(runtime);
  PlayerTemplate::Register(runtime);
  DialogTemplates::Register(runtime);
  HighlightTemplates::Register(runtime);
  StatsDialogTemplate::Register(runtime);
  MetagameTemplates::Register(runtime);
  ReferenceSheetTemplate::Register(runtime);
  TutorialTemplates::Register(runtime);
  EmoteTemplates::Register(runtime);
  MatchScene scene;

  SceneObject* canvasObject = runtime.CreateObject("GameCanvas");
  scene.canvas = canvasObject->AddComponent<Canvas>();
  scene.canvas->cameraDepth = kMatchCameraDepth;
  canvasObject->AddComponent<RandomScale>();

  // The engine's references are set before it starts, so its start finds them.
  SceneObject* engineObject = runtime.CreateObject("MatchEngine");
  engineObject->SetActive(false);
  GameEngine& engine = *engineObject->AddComponent<GameEngine>();
  scene.engine = &engine;
  scene.deck = engineObject->AddComponent<DeckManager>();
  engine.playerTemplate = PlayerTemplate::NAME;
  engine.goldPerWaste = GOLD_PER_WASTE;
  engine.vpBurstParticle = CardTemplates::VP_BURST;
  engine.goldBurstParticle = CardTemplates::GOLD_BURST;

  // The engine tints the background; the felt over it gives the table its colour.
  Image* background = SceneBuild::Stretched(*canvasObject, "Background")->AddComponent<Image>();
  // A picture that covers the screen must not catch the pointer, or a press on the bare table
  // would count as a hit on it; the felt is set the same way.
  background->raycastTarget = false;
  engine.gameBG = background;
  Image* felt = SceneBuild::Stretched(*canvasObject, "Felt")->AddComponent<Image>();
  felt->color = MatchPalette::TABLE;
  felt->raycastTarget = false;
  // The players' columns on a darker strip along the left edge.
  SceneBuild::AddImage(*canvasObject, "Columns", {PlayerTemplate::COLUMN_X, 0},
                       {PlayerTemplate::COLUMN_WIDTH + 40, Canvas::kReferenceHeight}, MatchPalette::TABLE_EDGE);
  // Marks height 0, where the two players' halves meet.
  SceneBuild::AddImage(*canvasObject, "Divider", {0, 0}, {Canvas::kReferenceWidth, 2}, kDivider);
  // Behind both players' pools, a darker stretch of table; hidden between a round's discard and
  // the next fill. The engine fades it in and out.
  engine.drawAreaBG = SceneBuild::AddImage(*canvasObject, "DrawArea", {PlayerTemplate::DRAW_POOL_POS.x, 0},
                                           {kDrawAreaWidth, Canvas::kReferenceHeight}, MatchPalette::DRAW_AREA);

  SceneObject* players = SceneBuild::Stretched(*canvasObject, "Players");
  // Positive y is up, so the top holder sits at 180 and the bottom one at -180. The engine and the
  // returned scene share the same two objects.
  scene.topPlayerParent = PlayerHolder(*players, "Top", kHalfHeight);
  scene.bottomPlayerParent = PlayerHolder(*players, "Bottom", -kHalfHeight);
  engine.topPlayerParent = scene.topPlayerParent;
  engine.bottomPlayerParent = scene.bottomPlayerParent;

  SceneObject* hud = BuildHud(*canvasObject, engine);
  engine.phaseDisplay = PhaseBanner::Build(*canvasObject);
  engine.conquestChests = &ConquestPanel::Build(*canvasObject)->gameObject();

  scene.iconLayer = SceneBuild::Stretched(*canvasObject, "GameIcons");
  TutorialTemplates::BuildAnchors(*canvasObject);
  scene.focusLayer = SceneBuild::Stretched(*canvasObject, "GameFocus");
  // The panel is built around the emoticon manager, so a scene without that manager goes without
  // the panel.
  if (EmoticonManager::instance) EmoteTemplates::BuildPanel(*canvasObject, *EmoticonManager::instance);
  scene.dialogLayer = SortedLayer(*canvasObject, "GameDialogs", 0);
  // The pause menu takes both the HUD and the dialog layer, so this call cannot move above the
  // line that creates that layer.
  PauseMenu::Build(*hud, *scene.dialogLayer, engine);
  scene.topmostDialogLayer = SortedLayer(*canvasObject, "TopmostGameDialogs", 1);
  SceneObject* tooltips = SortedLayer(*canvasObject, "GameTooltipLayer", 2);
  scene.tooltipList = HighlightTemplates::BuildTooltipList(*tooltips, "GameTooltips");

  WireManagers(scene);
  // Activation comes last, after the engine's references and the managers' layers are set; moved
  // higher, the engine could wake with some of them still null.
  engineObject->SetActive(true);
  return scene;
}

}  // namespace korvath
