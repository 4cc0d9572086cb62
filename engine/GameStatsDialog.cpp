/*
 * Fills the end-of-match dialog and hands the reward on when it closes. Init must run before
 * HandleBackButton, because it stores the result, coins and message that the close handler passes
 * to MatchMetagame. The rows are read from the running engine's statistics, so the engine must
 * still exist at Init.
 */
#include "engine/GameStatsDialog.h"

#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/GameStatRow.h"
#include "engine/IInputPlayer.h"
#include "engine/LogError.h"
#include "engine/MatchMetagame.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Text.h"

namespace korvath {
namespace {

std::string NameOf(Player* player) {
  // The cast gives null for a null player, and the name is then empty.
  auto* side = dynamic_cast<IInputPlayer*>(player);
  return side ? side->GetPlayerName() : "";
}

void SetText(const Ref<Text>& text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

void GameStatsDialog::Init(const std::string& title, const std::string& rewardMessage, const std::string& buttonLabel,
                           int coinsWon, bool showRewardSelector, GameResult result, GameRewardType rewardType) {
  if (!GameEngine::instance) LogError::Log("the statistics dialog needs the match engine", true);
  GameEngine& engine = *GameEngine::instance;
  SetText(player0Text, NameOf(engine.GetLocalPlayer()));
  SetText(player1Text, NameOf(engine.GetRemotePlayer()));
  SetText(titleText, title);
  SetText(contentText, "");
  SetText(buttonText, buttonLabel);
  // The parameter hides the field of the same name, so this-> is needed to reach the field.
  this->showRewardSelector = showRewardSelector;
  coinsReceived = coinsWon;
  this->result = result;
  this->rewardType = rewardType;
  this->rewardMessage = rewardMessage;

  // Bonus points are shown only where attack or knock-outs score.
  bool bonusPossible = engine.vpPerKnockout >= 1 || engine.vpPerMil != 0;
  // Rows are added without removing earlier ones, so Init is meant to run once per dialog.
  for (const std::string& label : engine.stats.orderedLabels) {
    if (label == GameStats::STAT_OTHER_VP && !bonusPossible) continue;
    GameStatRow* row = runtime().Instantiate(rowTemplate, rowParent.Get())->GetComponent<GameStatRow>();
    if (!row) LogError::Log("the row template " + rowTemplate + " has no GameStatRow", true);
    row->Init(engine.stats.GetGameStat(label));
  }

  if (contentText) {
    // With a reward selector the message stays hidden here and is only passed on at closing.
    contentText->gameObject().SetActive(!showRewardSelector);
    if (!showRewardSelector) contentText->text = rewardMessage;
  }
}

void GameStatsDialog::HandleBackButton() {
  runtime().Destroy(&gameObject());
  if (MatchMetagame::instance)
    MatchMetagame::instance->HandleGameOverDialogClose(rewardMessage, coinsReceived, showRewardSelector, result,
                                                       rewardType);
}

}  // namespace korvath
