#pragma once

#include <string>

#include "platform/runtime/Geometry.h"

namespace korvath {

class Runtime;
class SceneObject;

// The metagame's pieces, built in code: the gold-coin chest and its coin shower, the
// pick-a-chest selector with its twenty chests, and the quest card, view and dialog.
class MetagameTemplates {
 public:
  static constexpr const char* GOLD_COIN_CHEST = "GoldCoinChest";
  static constexpr const char* COIN_SHOWER = "CoinShower";
  static constexpr const char* REWARD_SELECTOR = "GameRewardSelector";
  static constexpr const char* QUEST_CARD = "QuestCard";
  static constexpr const char* QUESTS_VIEW = "QuestsView";

  static void Register(Runtime& runtime);
  // A claimable reward's widget (ClaimableRewardUI), shrunk by `scale` where it stands.
  static SceneObject* AddRewardWidget(SceneObject& parent, Vec2 position, Vec2 size, float scale);
};

}  // namespace korvath
