/*
 * Refills the player's quests, then shows them on a fixed set of cards, made once and reused by
 * later loads. Nothing happens unless both the quest manager and the main menu exist.
 */
#include "metagame/QuestsView.h"

#include "engine/LogError.h"
#include "metagame/MetagameManager.h"
#include "metagame/QuestCard.h"
#include "metagame/QuestManager.h"
#include "platform/runtime/Runtime.h"
#include "shell/MainMenuManager.h"

namespace korvath {

void QuestsView::Load() {
  if (!QuestManager::instance || !MainMenuManager::instance) return;
  QuestManager& quests = *QuestManager::instance;
  quests.CheckAndRefillQuests();
  // Read after the refill, so the key describes the quests about to be shown.
  lastSeenQuestsStateKey = quests.GetCurrentStateKey();
  if (questCards.empty()) {
    for (int i = 0; i < MetagameManager::maxQuests; ++i) {
      QuestCard* card = runtime().Instantiate(cardTemplate, questsGrid.Get())->GetComponent<QuestCard>();
      if (!card) LogError::Log("the quest card template has no QuestCard", true);
      questCards.emplace_back(card);
    }
  }
  const std::vector<User::QuestData>& current = MainMenuManager::instance->user.currentQuests;
  for (size_t i = 0; i < questCards.size(); ++i) {
    QuestCard* card = questCards[i].Get();
    if (!card) continue;
    // Cards beyond the held quests are cleared: with two quests, the card at index 2 gets nullopt.
    card->questData = i < current.size() ? std::optional<User::QuestData>(current[i]) : std::nullopt;
    card->RefreshUI();
  }
}

}  // namespace korvath
