/*
 * Builds the Empire view of the main menu and the contents of its monthly statistics panel. Build
 * registers builder functions under names and hands those names to EmpireView, together with empty
 * parent objects that mark the places. A statistics builder fills the bare root it is given, and
 * the live one stores pointers to its texts and buttons in StatsView, through which values can
 * reach them. Clicks lead to the menu or the view through Ref handles that are tested before use.
 * The menu must already hold its coin text when Build runs, because the pointer is copied there.
 */
#include "scene/EmpireScene.h"

#include "metagame/AllianceManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/sprites/SpriteRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/GameButton.h"
#include "scene/AllianceTemplates.h"
#include "presentation/IconInText.h"
#include "scene/MatchPalette.h"
#include "scene/MetagameTemplates.h"
#include "scene/MenuScene.h"
#include "scene/SceneBuild.h"
#include "shell/EmpireView.h"
#include "shell/MainMenuManager.h"
#include "shell/StatsView.h"

namespace korvath {
namespace {

// Positions are centres: the column covers y 24 to 276 (150 plus or minus 126), the quests -230 to
// -10 and the Back button -320 to -264, so a change to one height has to respect its neighbours.
constexpr Vec2 kColumn{560, 252};
constexpr float kColumnY = 150;
constexpr Vec2 kQuests{560, 220};
constexpr float kQuestsY = -120;
constexpr float kQuestScale = 0.58f;  // three quest cards side by side under the ladder
constexpr float kAllianceScale = 0.82f;  // the alliance panel is made for a dialog's room
constexpr Vec2 kStatsButton{160, 38};
constexpr float kHeaderY = 96;  // the ladder's title and Leaders button

Text* Line(SceneObject& parent, const char* name, Vec2 position, Vec2 size, int fontSize, Color color,
           const std::string& text) {
  Text* line = SceneBuild::AddText(parent, name, position, size, fontSize, Alignment::MiddleCenter);
  line->text = text;
  line->color = color;
  return line;
}

void Panel(SceneObject& root) {
  root.SetSize(kColumn);
  root.AddComponent<Image>()->color = MatchPalette::PANEL;
  SceneBuild::AddOutline(root, "Frame", {0, 0}, kColumn, MatchPalette::PANEL_LINE, 3);
}

void BuildStatsOffline(SceneObject& root) {
  Panel(root);
  SceneBuild::AddImage(root, "Icon", {0, 50}, {72, 72}, Color::White(), "empireLadder");
  Line(root, "Title", {0, -20}, {500, 44}, 30, MatchPalette::ACCENT, "Monthly Ladder")->bold = true;
  Line(root, "Text", {0, -74}, {500, 60}, 20, MatchPalette::LIGHT_TEXT,
       "Your month's standing lives on the server.\nGo online to see it.");
}

// Switches on raycastTarget so that the face can take the pointer, and returns the Button without
// a listener; the caller stores it or attaches one.
Button* StatsButton(SceneObject& parent, const char* name, Vec2 at, const char* label, Color color, Color ink) {
  Image* face = SceneBuild::AddImage(parent, name, at, kStatsButton, color);
  face->raycastTarget = true;
  face->gameObject().AddComponent<GameButton>();
  Line(face->gameObject(), "Label", {0, 0}, kStatsButton, 19, ink, label)->bold = true;
  return face->gameObject().AddComponent<Button>();
}

// One month's column: its heading, the rank's name and details and the four counts.
void MonthColumn(SceneObject& root, StatsView& view, float x, const char* heading, bool best) {
  SceneObject* column = SceneBuild::Child(root, best ? "BestMonth" : "ThisMonth", {x, -32}, {250, 150});
  Line(*column, "Heading", {0, 62}, {250, 22}, 16, MatchPalette::DIM_TEXT, heading);
  Text* rank = Line(*column, "Rank", {0, 40}, {250, 26}, 22, MatchPalette::ACCENT, "\u2013");
  rank->bold = true;
  Text* details = Line(*column, "Details", {0, 18}, {250, 20}, 14, MatchPalette::LIGHT_TEXT, "");
  details->bestFit = true;
  details->maxFontSize = 14;
  const char* names[] = {"Wins", "Losses", "Abandons", "Ties"};
  Text* counts[4];
  for (int i = 0; i < 4; ++i) {
    // Centres four cells of 62 on the column's middle: i from 0 to 3 gives -93, -31, 31 and 93,
    // together 248 in a column 250 wide.
    float cx = (i - 1.5f) * 62;
    counts[i] = Line(*column, names[i], {cx, -8}, {60, 28}, 22, MatchPalette::LIGHT_TEXT, "0");
    counts[i]->bold = true;
    Line(*column, (std::string(names[i]) + "Label").c_str(), {cx, -30}, {62, 18}, 13, MatchPalette::DIM_TEXT, names[i]);
  }
  // The indices follow the order of names above; reordering that array alone would show the wins
  // under another caption.
  if (best) {
    view.bestMonthRank = rank;
    view.bestMonthRankDetails = details;
    view.bestMonthWins = counts[0];
    view.bestMonthLosses = counts[1];
    view.bestMonthAbandons = counts[2];
    view.bestMonthTies = counts[3];
  } else {
    view.thisMonthRank = rank;
    view.thisMonthRankDetails = details;
    view.thisMonthWins = counts[0];
    view.thisMonthLosses = counts[1];
    view.thisMonthAbandons = counts[2];
    view.thisMonthTies = counts[3];
  }
}

void BuildStatsView(SceneObject& root) {
  Panel(root);
  auto* view = root.AddComponent<StatsView>();
  // The header: the title on the left, the Leaders button on the right, the line under both.
  Text* title = Line(root, "Title", {-80, kHeaderY}, {360, kStatsButton.y}, 26, MatchPalette::ACCENT, "Monthly Ladder");
  title->bold = true;
  // Left-aligned in a box that runs from x -260 to 100, just where the Leaders button begins (180
  // - 80).
  title->alignment = Alignment::MiddleLeft;
  Text* info = SceneBuild::AddText(root, "Info", {0, 58}, {520, 22}, 14, Alignment::MiddleCenter);
  info->color = MatchPalette::LIGHT_TEXT;
  info->gameObject().AddComponent<IconInText>()->yOffset = 10;  // the coin onto the middle of the line
  view->infoText = info;
  // Both months and the divider hang under one object, so they can be hidden together while the
  // header, the info line and the buttons stay.
  SceneObject* grid = SceneBuild::Child(root, "UserStats", {0, 0}, kColumn);
  view->userStatsGrid = grid;
  // At 250 wide the two columns cover x -260 to -10 and 10 to 260, which leaves a gap of 20 for
  // the divider.
  MonthColumn(*grid, *view, -135, "This Month", false);
  MonthColumn(*grid, *view, 135, "Best Month", true);
  SceneBuild::AddImage(*grid, "Divider", {0, -16}, {2, 108}, MatchPalette::PANEL_LINE);
  view->viewLeadersButton = StatsButton(root, "Leaders", {180, kHeaderY}, "Leaders", MatchPalette::PANEL_LIGHT, MatchPalette::INK);
  Button* claim = StatsButton(root, "ClaimReward", {0, -100}, "Claim Reward", MatchPalette::BUTTON, MatchPalette::INK);
  Ref<StatsView> self(view);
  claim->onClick.AddListener([self] {
    if (self) self->HandleClaimReward();
  });
  view->claimRewardButton = claim;
  // Starts hidden; the pointer in the view is the way to bring it up. It has a strip of its own:
  // the captions of the counts end at y -71 (-32 - 30 - 9) and its top edge is at -81.
  claim->gameObject().SetActive(false);
}

}  // namespace

SceneObject* EmpireScene::Build(Runtime& runtime, SpriteRegistry& sprites, SceneObject& canvas, MainMenuManager& menu) {
  sprites.Declare("empireLadder", SpriteRegistry::Look{.shape = SpriteShape::Star, .color = MatchPalette::GOLD});
  runtime.RegisterTemplate(STATS_OFFLINE, BuildStatsOffline);
  runtime.RegisterTemplate(STATS, BuildStatsView);
  AllianceTemplates::Register(runtime);

  SceneObject* view = SceneBuild::Stretched(canvas, VIEW);
  auto* empire = view->AddComponent<EmpireView>();
  empire->statsViewOfflineTemplate = STATS_OFFLINE;
  empire->statsViewTemplate = STATS;
  empire->statsViewParent = SceneBuild::Child(*view, "Stats", {-330, kColumnY}, kColumn);
  empire->questsViewTemplate = MetagameTemplates::QUESTS_VIEW;
  SceneObject* quests = SceneBuild::Child(*view, "Quests", {-330, kQuestsY}, kQuests);
  // The size is divided by the scale that is applied next, so the cards lay out in about 966 by
  // 379 and still fill the 560 by 220 of their parent on screen.
  SceneObject* questsInner = SceneBuild::Child(*quests, "Cards", {0, 0}, kQuests / kQuestScale);
  questsInner->localScale = {kQuestScale, kQuestScale};
  empire->questsViewParent = questsInner;
  empire->coinStat = menu.coinsText;

  SceneObject* alliance = SceneBuild::Child(*view, "Alliance", {310, 30}, {760, 580});
  // Scaled, the 760 by 580 panel takes about 623 by 476 and starts near x -2, clear of the left
  // column, which ends at -50.
  alliance->localScale = {kAllianceScale, kAllianceScale};
  // The manager lives beside the views, where it wakes at once whatever view shows.
  auto* alliances = canvas.CreateChild("Alliances")->AddComponent<AllianceManager>();
  AllianceTemplates::Assign(*alliances);
  alliances->allianceViewParent = alliance;
  Ref<MainMenuManager> target(&menu);
  alliances->goOnline = [target] {
    if (!target) return;
    target->MainMenu();
    target->GoOnline();
  };

  Image* back = SceneBuild::AddImage(*view, MenuScene::BACK, {0, -292}, {220, 56}, MatchPalette::BUTTON);
  back->raycastTarget = true;
  back->gameObject().AddComponent<GameButton>();
  back->gameObject().AddComponent<Button>()->onClick.AddListener([target] {
    if (target) target->MainMenu();
  });
  Line(back->gameObject(), "Label", {0, 0}, {220, 56}, 26, MatchPalette::INK, MenuScene::BACK)->bold = true;
  // Hides the finished view with its children; the alliance manager hangs on the canvas instead,
  // so this does not switch it off.
  view->SetActive(false);
  return view;
}

}  // namespace korvath
