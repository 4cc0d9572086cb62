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
#include "scene/MatchPalette.h"
#include "scene/MenuScene.h"
#include "scene/SceneBuild.h"
#include "shell/EmpireView.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

constexpr Vec2 kColumn{560, 476};
constexpr float kColumnY = 30;
constexpr float kAllianceScale = 0.82f;  // the alliance panel is made for a dialog's room

Text* Line(SceneObject& parent, const char* name, Vec2 position, Vec2 size, int fontSize, Color color,
           const std::string& text) {
  Text* line = SceneBuild::AddText(parent, name, position, size, fontSize, Alignment::MiddleCenter);
  line->text = text;
  line->color = color;
  return line;
}

void BuildStatsOffline(SceneObject& root) {
  root.SetSize(kColumn);
  root.AddComponent<Image>()->color = MatchPalette::PANEL;
  SceneBuild::AddOutline(root, "Frame", {0, 0}, kColumn, MatchPalette::PANEL_LINE, 3);
  SceneBuild::AddImage(root, "Icon", {0, 110}, {96, 96}, Color::White(), "empireLadder");
  Line(root, "Title", {0, 20}, {500, 50}, 34, MatchPalette::ACCENT, "Monthly Ladder")->bold = true;
  Line(root, "Text", {0, -60}, {500, 80}, 22, MatchPalette::LIGHT_TEXT,
       "Your month's standing lives on the server.\nGo online to see it.");
}

}  // namespace

SceneObject* EmpireScene::Build(Runtime& runtime, SpriteRegistry& sprites, SceneObject& canvas, MainMenuManager& menu) {
  sprites.Declare("empireLadder", SpriteRegistry::Look{.shape = SpriteShape::Star, .color = MatchPalette::GOLD});
  runtime.RegisterTemplate(STATS_OFFLINE, BuildStatsOffline);
  AllianceTemplates::Register(runtime);

  SceneObject* view = SceneBuild::Stretched(canvas, VIEW);
  auto* empire = view->AddComponent<EmpireView>();
  empire->statsViewOfflineTemplate = STATS_OFFLINE;
  empire->statsViewParent = SceneBuild::Child(*view, "Stats", {-330, kColumnY}, kColumn);

  SceneObject* alliance = SceneBuild::Child(*view, "Alliance", {310, kColumnY}, {760, 580});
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
  view->SetActive(false);
  return view;
}

}  // namespace korvath
