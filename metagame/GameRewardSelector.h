#pragma once

#include <string>
#include <vector>

#include "engine/GameResult.h"
#include "engine/GameRewardType.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "presentation/IDialogContent.h"

namespace korvath {

class Dialog;
class GameRewardChest;

// The pick-a-chest panel of the "Choose Reward!" dialog: twenty chests dealt the tier's values,
// one pick booked by the server, then every chest shows what it held.
class GameRewardSelector : public Component, public IDialogContent {
 public:
  static constexpr int kChests = 20;  // the deal's counts add up to this

  GameResult result = GameResult::WON;
  GameRewardType rewardType = GameRewardType::LOW;
  std::vector<Ref<GameRewardChest>> chests;  // set on the template, in their on-screen order
  std::string coinShowerTemplate = "CoinShower";

  void Load(GameResult result, GameRewardType rewardType);
  // Called by the dialog that shows the selector: deals the values at the end of the frame and
  // hides its "Okay" until a chest is picked.
  void RefreshUI(Dialog& dialog) override;
  void HandleSelectChest(GameRewardChest& selectedChest);
  static std::string ChestSpriteKey(GameRewardType rewardType);
  // The result word of the coin metric.
  static std::string ResultWord(GameResult result, bool opponentLeft);
  bool picked() const { return picked_; }

 private:
  void Deal();
  void Reveal(GameRewardChest& picked, int coinsGranted);
  void ShowOkay(bool show);

  Ref<Dialog> dialog_;
  bool picked_ = false;  // a pick was made: no chest takes taps while it is booked or after
};

}  // namespace korvath
