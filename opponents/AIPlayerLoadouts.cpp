// The collection and the pinned cards of a computer rival on this device.
#include <algorithm>

#include "cards/GameData.h"
#include "cards/Rival.h"
#include "engine/GameEngine.h"
#include "metagame/MetagameManager.h"
#include "opponents/AIPlayer.h"
#include "platform/runtime/Random.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// The draftable ids in an order of this device's own.
std::vector<std::string> ShuffledDraftableIDs() {
  // This is a copy, so shuffling leaves the shared list in GameData untouched. Without GameData
  // the pool is empty, and the searches below never reach their use of GameData::instance.
  std::vector<std::string> pool = GameData::instance ? GameData::instance->allDraftableCardIDs : std::vector<std::string>{};
  GameEngine::Shuffle(pool, false);
  return pool;
}

}  // namespace

// Builds a collection as large as the user's own: each round rolls a rarity and takes the first
// card of that rarity from the shuffled pool, which amounts to a random one.
std::vector<std::string> AIPlayer::GetRandomUnlockedCards() {
  std::vector<std::string> result;
  int n = MainMenuManager::instance ? static_cast<int>(MainMenuManager::instance->user.unlockedCards().size()) : 0;
  if (n <= 0) return result;  // before the shuffle: nothing asked, nothing drawn
  std::vector<std::string> pool = ShuffledDraftableIDs();
  for (int i = 0; i < n; ++i) {
    RarityEnum rarity = MetagameManager::GetRandomCardDropExcludingRivalCards();
    auto it = std::find_if(pool.begin(), pool.end(), [&](const std::string& id) {
      return GameData::instance->GetCardRarity(id) == rarity && !Contains(result, id);
    });
    // When a rarity has run out, the roll is lost rather than repeated, so the result can be
    // shorter than n.
    if (it == pool.end()) continue;
    result.push_back(*it);
    pool.erase(it);
  }
  return result;
}

std::vector<std::string> AIPlayer::GetRandomPinnedCards(const Rival& rival, int numCards) {
  std::vector<std::string> result;
  int slots = std::min(numCards, static_cast<int>(rival.slots.size()));  // never past the rival's slots
  if (slots <= 0) return result;
  std::vector<std::string> pool = ShuffledDraftableIDs();
  for (int i = 0; i < slots; ++i) {
    // Drawn anew for each slot: about one in four looks for rarity 2 or 3, the others for 0 or 1.
    bool rare = Random::value() < 0.25f;
    const SlotDefinition& slot = rival.slots[static_cast<size_t>(i)];
    // Picked cards stay in this pool, so the Contains test is what prevents a card from being
    // pinned twice.
    auto it = std::find_if(pool.begin(), pool.end(), [&](const std::string& id) {
      int rarity = static_cast<int>(GameData::instance->GetCardRarity(id));
      bool wanted = rare ? rarity == 2 || rarity == 3 : rarity == 0 || rarity == 1;
      return wanted && slot.IsCardEligible(id) && !Contains(result, id);
    });
    if (it != pool.end()) result.push_back(*it);
  }
  return result;
}

}  // namespace korvath
