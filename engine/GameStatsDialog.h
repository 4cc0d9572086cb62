#pragma once

#include <string>

#include "engine/GameResult.h"
#include "engine/GameRewardType.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class SceneObject;
class Text;

// The end-of-match table of both players' statistics, shown before the reward.
class GameStatsDialog : public Component {
 public:
  Ref<SceneObject> rowParent;
  std::string rowTemplate = "GameStatRow";  // carries a GameStatRow
  Ref<Text> titleText;
  Ref<Text> contentText;
  Ref<Text> player0Text;
  Ref<Text> player1Text;
  Ref<Text> buttonText;

  // Handed on to the reward display when the dialog closes.
  int coinsReceived = 0;
  bool showRewardSelector = false;
  GameResult result = GameResult::WON;
  GameRewardType rewardType = GameRewardType::LOW;
  std::string rewardMessage;

  void Init(const std::string& title, const std::string& rewardMessage, const std::string& buttonLabel, int coinsWon,
            bool showRewardSelector, GameResult result, GameRewardType rewardType);
  void HandleBackButton();
};

}  // namespace korvath
