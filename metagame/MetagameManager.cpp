#include "metagame/MetagameManager.h"

#include <numeric>

#include <cstddef>

#include "platform/runtime/Random.h"

namespace korvath {

MetagameManager::MetagameManager() { instance = this; }

MetagameManager::~MetagameManager() {
  if (instance == this) instance = nullptr;
}

RarityEnum MetagameManager::GetRandomCardDrop() {
  float r = Random::value();
  for (std::size_t i = 0; i < chancePerRarity.size(); ++i) {
    if (r <= chancePerRarity[i]) return static_cast<RarityEnum>(i + 1);
    r -= chancePerRarity[i];
  }
  return RarityEnum::RARITY_COMMON_CARD;
}

RarityEnum MetagameManager::GetRandomCardDropExcludingRivalCards() {
  RarityEnum rarity = GetRandomCardDrop();
  while (rarity == RarityEnum::RARITY_RARE_RIVAL || rarity == RarityEnum::RARITY_EPIC_RIVAL)
    rarity = GetRandomCardDrop();
  return rarity;
}

int MetagameManager::maxRivalXP() { return std::accumulate(xpPerRivalLevel.begin(), xpPerRivalLevel.end(), 0); }

}  // namespace korvath
