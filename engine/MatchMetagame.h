#pragma once

#include <array>
#include <string>
#include <vector>

#include "cards/RarityEnum.h"
#include "engine/GameResult.h"
#include "engine/GameRewardType.h"
#include "engine/MatchContext.h"

namespace korvath {

// What a match tells the metagame, and the metagame's tables the match reads. The metagame
// manager implements it and installs itself in the match context when the scene makes it;
// without it a match books nothing.
class MatchMetagame {
 public:
  static constexpr InContext<&MatchContext::metagame> instance{};

  /* TABLES */
  static inline const std::vector<int> xpPerRivalLevel = {2, 3, 3};  // the experience each rival level costs
  // Science price of a card (rarities 1 to 3) or of one rival card (4 and 5); starters have none.
  static constexpr std::array<int, 5> scienceCostPerRarity{30, 100, 1500, 100, 750};
  // The experience at which a rival is complete: the sum of xpPerRivalLevel.
  static int maxRivalXP();
  static std::string RarityToString(RarityEnum rarity);  // the rarity's word in the art's keys

  bool allCardsUnlocked = false;  // developer switch: every card counts as unlocked
  // The developer switch, or a match set up with every card unlocked.
  static bool AllCardsUnlocked();

  virtual void HandleGameStart() = 0;
  virtual void HandleGameOver(GameResult result, const std::string& otherPlayerName) = 0;
  // The statistics dialog closed: what it carried is handed on to the reward display.
  virtual void HandleGameOverDialogClose(const std::string& rewardMessage, int coinsWon, bool showRewardSelector,
                                         GameResult result, GameRewardType rewardType) = 0;
  // The rules sheet was opened, which a quest may ask for.
  virtual void HandleRulesViewed() = 0;

 protected:
  ~MatchMetagame() = default;
};

}  // namespace korvath
