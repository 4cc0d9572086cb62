/*
 * Shows the state of an online search over the board and lets the player call it off. Build makes
 * the hidden panel once; after that each LateUpdate copies the controller's matchmakingStatus onto
 * it, so code that searches only has to write or clear that string. Cancel clears the same string,
 * and the next LateUpdate hides the panel.
 */
#include "scene/MatchmakingPanel.h"

#include "opponents/RoomMatchmaker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/GameButton.h"
#include "scene/MatchPalette.h"
#include "scene/SceneBuild.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

constexpr Vec2 kPanelSize{520, 260};
constexpr Vec2 kButtonSize{200, 52};

}  // namespace

MatchmakingPanel* MatchmakingPanel::Build(SceneObject& dialogLayer, MainMenuManager& menu) {
  SceneObject* root = SceneBuild::Stretched(dialogLayer, "Matchmaking");
  root->AddComponent<Image>()->color = MatchPalette::SHADE;  // the board below takes no clicks
  SceneObject* panel = SceneBuild::Child(*root, "Panel", {0, 0}, kPanelSize);
  panel->AddComponent<Image>()->color = MatchPalette::PANEL;
  Text* title = SceneBuild::AddText(*panel, "Title", {0, 90}, {kPanelSize.x, 44}, 30, Alignment::MiddleCenter);
  title->text = "Online Match";
  title->bold = true;
  title->color = MatchPalette::LIGHT_TEXT;
  Text* status = SceneBuild::AddText(*panel, "Status", {0, 10}, {kPanelSize.x - 40, 100}, 20, Alignment::MiddleCenter);
  status->color = MatchPalette::LIGHT_TEXT;

  // The component sits on the dialog layer, not on the panel's root: the root is switched off
  // while there is no status, and the component must keep running to switch it on again.
  auto* self = dialogLayer.AddComponent<MatchmakingPanel>();
  self->menu = Ref<MainMenuManager>(&menu);
  self->shade = Ref<SceneObject>(root);
  self->status = Ref<Text>(status);
  Ref<MatchmakingPanel> target(self);
  Image* cancel = SceneBuild::AddImage(*panel, "Cancel", {0, -85}, kButtonSize, MatchPalette::BUTTON);
  cancel->raycastTarget = true;
  cancel->gameObject().AddComponent<GameButton>();
  cancel->gameObject().AddComponent<Button>()->onClick.AddListener([target] {
    if (target) target->Cancel();
  });
  Text* label = SceneBuild::AddText(cancel->gameObject(), "Label", {0, 0}, kButtonSize, 24, Alignment::MiddleCenter);
  label->text = "Cancel";
  label->bold = true;
  label->color = MatchPalette::INK;
  root->SetActive(false);
  return self;
}

void MatchmakingPanel::LateUpdate() {
  if (!menu || !shade || !status) return;
  const std::string& line = menu->matchmakingStatus;
  // Both writes happen only on a change. When the line is empty the text keeps its last words,
  // unseen because the shade is off.
  if (shade->activeSelf() != !line.empty()) shade->SetActive(!line.empty());
  if (!line.empty() && status->text != line) status->text = line;
}

void MatchmakingPanel::Cancel() {
  if (!menu) return;
  if (RoomMatchmaker* rooms = menu->roomMatchmaker.Get()) rooms->LeaveGame();
  menu->attemptingToPlay = false;
  menu->matchmakingStatus.clear();
  menu->HandleGameOver();
}

}  // namespace korvath
