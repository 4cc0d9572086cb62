#include "metagame/GameRewardSelector.h"

#include <algorithm>

#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "metagame/GameRewardChest.h"
#include "metagame/MetagameManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "services/BackendClient.h"

namespace korvath {

void GameRewardSelector::Load(GameResult gameResult, GameRewardType tier) {
  result = gameResult;
  rewardType = tier;
}

void GameRewardSelector::RefreshUI(Dialog& dialog) {
  dialog_ = &dialog;
  ShowOkay(false);
  EndOfFrame([this] { Deal(); });
}

std::string GameRewardSelector::ChestSpriteKey(GameRewardType tier) {
  switch (tier) {
    case GameRewardType::MEDIUM: return "silverChest";
    case GameRewardType::HIGH: return "goldChest";
    default: return "freeChest";
  }
}

void GameRewardSelector::Deal() {
  // The first 14 chests of the shuffled order get the first value, the next 4 the second, the last 2 the third.
  GameEngine::Shuffle(chests, true);
  const std::array<int, 3>& values = MetagameManager::GameRewards(rewardType);
  std::array<int, 3> counts = MetagameManager::gameRewardChances;
  size_t index = 0;
  for (const Ref<GameRewardChest>& chest : chests) {
    if (!chest || index >= counts.size()) continue;  // twenty is the bound: later chests get nothing
    --counts[index];
    chest->Setup(values[index], ChestSpriteKey(rewardType));
    if (counts[index] <= 0) ++index;
  }
}

std::string GameRewardSelector::ResultWord(GameResult gameResult, bool opponentLeft) {
  switch (gameResult) {
    case GameResult::WON: return opponentLeft ? "WonByForfeit" : "Won";
    case GameResult::LOST: return "Lost";
    case GameResult::TIED: return "Tied";
    case GameResult::FORFEIT: return "Forfeit";
    case GameResult::OPPONENT_FORFEIT_EARLY: return "ForfeitEarly";
  }
  return "";
}

void GameRewardSelector::HandleSelectChest(GameRewardChest& selectedChest) {
  if (picked_ || !selectedChest.active) return;
  picked_ = true;
  ShowOkay(false);  // while the pick is booked
  Player* remote = GameEngine::instance ? GameEngine::instance->GetRemotePlayer() : nullptr;
  std::string word = ResultWord(result, remote && remote->leftGame);
  Ref<Dialog> saving = DialogManager::instance ? DialogManager::instance->ShowSavingDialog(false, false) : nullptr;
  Ref<GameRewardSelector> self(this);
  Ref<GameRewardChest> pick(&selectedChest);
  auto booked = [self, pick, saving](bool success, int coinsGranted) {
    if (Dialog* dialog = saving.Get()) dialog->Close();
    if (!self) return;
    if (!success || coinsGranted <= 0 || !pick) {
      // Not booked: the reward stays to be picked, and a booking the server keeps refusing
      // does not hold the player in the dialog.
      self->picked_ = false;
      self->ShowOkay(true);
      return;
    }
    self->Reveal(*pick, coinsGranted);
  };
  if (!BackendClient::instance) return booked(false, 0);
  const std::string ticket = MetagameManager::instance ? MetagameManager::instance->matchTicket : "";
  BackendClient::instance->ClaimGameReward(ticket, word, selectedChest.coins, booked);
}

// Shows what the server booked on the picked chest: it takes the value from a chest that was
// dealt it, so the deal keeps its shares.
void GameRewardSelector::Reveal(GameRewardChest& pick, int coinsGranted) {
  auto holder = std::find_if(chests.begin(), chests.end(),
                             [&](const Ref<GameRewardChest>& chest) { return chest && chest->coins == coinsGranted; });
  if (holder != chests.end()) (*holder)->coins = pick.coins;
  pick.coins = coinsGranted;
  for (const Ref<GameRewardChest>& chest : chests)
    if (chest) chest->OnAChestSelected();
  SceneObject* shower = runtime().Instantiate(coinShowerTemplate, &pick.gameObject());
  shower->localScale = {1, 1};
  if (auto* effect = shower->GetComponent<ParticleEffect>()) effect->emissionRate = static_cast<float>(coinsGranted);
  ShowOkay(true);
  if (Dialog* dialog = dialog_.Get(); dialog && dialog->contentText) {
    dialog->contentText->text = "You got " + std::to_string(coinsGranted) + " coins!";
    dialog->contentText->gameObject().SetActive(true);
  }
}

void GameRewardSelector::ShowOkay(bool show) {
  if (Dialog* dialog = dialog_.Get(); dialog && dialog->button1) dialog->button1->gameObject().SetActive(show);
}

}  // namespace korvath
