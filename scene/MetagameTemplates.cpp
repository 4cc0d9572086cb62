/*
 * Holds the builders of the reward and quest pieces and registers each under a name. A builder
 * receives a root object and adds its layout and its component to it. Larger pieces refer to
 * smaller ones by template name, not by pointer: the quests dialog names the quests view, which
 * names the quest card, while the chest selector and the reward widget name the coin shower. A
 * name used this way has to be registered before the piece that uses it asks for it.
 */
#include "scene/MetagameTemplates.h"

#include "metagame/GameRewardChest.h"
#include "metagame/GameRewardSelector.h"
#include "metagame/QuestCard.h"
#include "metagame/QuestsDialog.h"
#include "metagame/QuestsView.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text.h"
#include "scene/CardTemplates.h"
#include "scene/MatchPalette.h"
#include "scene/SceneBuild.h"
#include "shell/ClaimableRewardUI.h"

namespace korvath {
namespace {

constexpr Vec2 kChestSize{70, 60};
constexpr int kChestColumns = 10;
constexpr Vec2 kQuestCardSize{300, 320};
const Color kGold{1, 0.85f, 0.3f, 1};

void BuildGoldCoinChest(SceneObject& root) {
  root.SetSize({120, 100});
  SceneBuild::AddImage(root, "Chest", {0, 0}, {120, 100}, Color::White(), "goldChest");
}

void BuildCoinShower(SceneObject& root) {
  auto* effect = root.AddComponent<ParticleEffect>();
  effect->color = kGold;
  effect->emissionRate = 10;
  effect->speed = 120;
  effect->lifetime = 1;
  effect->duration = 1;
  effect->looping = true;
  effect->playOnStart = true;
  // Lets clicks pass to whatever lies under the shower.
  effect->raycastTarget = false;
}

// Twenty chests in two rows, in their on-screen order.
void BuildRewardSelector(SceneObject& root) {
  root.SetSize({kChestColumns * (kChestSize.x + 10), 2 * (kChestSize.y + 40)});
  auto* selector = root.AddComponent<GameRewardSelector>();
  selector->coinShowerTemplate = MetagameTemplates::COIN_SHOWER;
  for (int i = 0; i < GameRewardSelector::kChests; ++i) {
    int column = i % kChestColumns, row = i / kChestColumns;
    // Centres the ten columns on 0 in steps of 80: chest 13 is column 3 of row 1, so x = (3 - 4.5)
    // * 80 = -120 and y = -50. Only two rows have a height of their own; a third would land on the
    // second.
    Vec2 at{(column - (kChestColumns - 1) / 2.0f) * (kChestSize.x + 10), row == 0 ? 40.0f : -50.0f};
    SceneObject* chest = SceneBuild::Child(root, "Chest" + std::to_string(i), at, kChestSize);
    chest->AddComponent<Image>()->sprite = "freeChest";
    chest->AddComponent<Button>();
    selector->chests.emplace_back(chest->AddComponent<GameRewardChest>());
  }
}

Button* AddButton(SceneObject& parent, const char* name, Vec2 at, const char* label) {
  return SceneBuild::AddButton(parent, name, at, {120, 40}, MatchPalette::INK, label, 18, Color::White());
}

Text* AddLine(SceneObject& parent, const char* name, float y, float height, int fontSize) {
  Text* text = SceneBuild::AddText(parent, name, {0, y}, {kQuestCardSize.x - 20, height}, fontSize, Alignment::MiddleCenter);
  text->color = MatchPalette::INK;
  return text;
}

void BuildQuestCard(SceneObject& root) {
  root.SetSize(kQuestCardSize);
  root.AddComponent<Image>()->color = Color(0.93f, 0.9f, 0.82f, 1);
  auto* card = root.AddComponent<QuestCard>();
  card->titleText = AddLine(root, "Title", 125, 40, 24);
  card->titleText->bold = true;
  card->descriptionText = AddLine(root, "Description", 72, 64, 20);
  card->progressText = AddLine(root, "Progress", 28, 30, 22);
  card->gameTypeText = AddLine(root, "GameType", -2, 28, 18);
  // Spans y -30 to 30, the space of the progress and game-type lines, so the card is readable only
  // when it shows either this text or those.
  card->noQuestAvailableText = AddLine(root, "NoQuest", 0, 60, 20);
  card->noQuestAvailableText->text = "New quest coming soon";
  // The reward, small between the texts and the buttons.
  MetagameTemplates::AddRewardWidget(root, {0, -62}, {120, 70}, 0.8f);
  // The reward, 70 high, is drawn at 0.8 and so covers -34 to -90, clear of the buttons, whose top
  // edge is at -110. At 120 wide the two buttons leave a gap of 20 between them.
  card->claimButton = AddButton(root, "Claim", {-70, -130}, "Claim");
  card->dismissButton = AddButton(root, "Dismiss", {70, -130}, "Dismiss");
}

void BuildQuestsView(SceneObject& root) {
  // Room for three cards side by side: 3 * 300 and two gaps of 20 take 940 of the 960 width.
  root.SetSize({3 * (kQuestCardSize.x + 20), kQuestCardSize.y + 20});
  auto* view = root.AddComponent<QuestsView>();
  view->cardTemplate = MetagameTemplates::QUEST_CARD;
  SceneObject* grid = SceneBuild::Stretched(root, "Grid");
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->cellSize = kQuestCardSize;
  layout->spacing = {20, 20};
  view->questsGrid = grid;
}

void BuildQuestsDialog(SceneObject& root) {
  SceneBuild::Stretch(root);
  root.AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
  auto* dialog = root.AddComponent<QuestsDialog>();
  dialog->questsViewTemplate = MetagameTemplates::QUESTS_VIEW;
  SceneObject* panel = SceneBuild::Child(root, "Panel", {0, 0}, {1020, 480});
  panel->AddComponent<Image>()->color = Color(0.2f, 0.17f, 0.25f, 1);
  Text* title = SceneBuild::AddText(*panel, "Title", {0, 205}, {600, 50}, 30, Alignment::MiddleCenter);
  title->text = "Quests";
  dialog->questsViewParent = SceneBuild::Child(*panel, "Quests", {0, -10}, {1000, 340});
  // The button's closure holds a Ref, so a press after the dialog is gone does nothing.
  Ref<QuestsDialog> self(dialog);
  AddButton(*panel, "Close", {0, -205}, "Okay")->onClick.AddListener([self] {
    if (self) self->Close();
  });
}

}  // namespace

SceneObject* MetagameTemplates::AddRewardWidget(SceneObject& parent, Vec2 position, Vec2 size, float scale) {
  SceneObject* reward = SceneBuild::Child(parent, "Reward", position, size);
  reward->localScale = {scale, scale};
  auto* claimable = reward->AddComponent<ClaimableRewardUI>();
  // The widget is its own reward parent, so anything placed under it is shrunk by the same scale.
  claimable->rewardParent = reward;
  claimable->rivalCardTemplate = CardTemplates::RIVAL_CARD;
  claimable->celebrationTemplate = COIN_SHOWER;
  return reward;
}

void MetagameTemplates::Register(Runtime& runtime) {
  runtime.RegisterTemplate(GOLD_COIN_CHEST, BuildGoldCoinChest);
  runtime.RegisterTemplate(COIN_SHOWER, BuildCoinShower);
  runtime.RegisterTemplate(REWARD_SELECTOR, BuildRewardSelector);
  runtime.RegisterTemplate(QUEST_CARD, BuildQuestCard);
  runtime.RegisterTemplate(QUESTS_VIEW, BuildQuestsView);
  // This name is defined by the dialog's own class, unlike the others, which are constants of
  // MetagameTemplates.
  runtime.RegisterTemplate(QuestsDialog::TEMPLATE, BuildQuestsDialog);
}

}  // namespace korvath
