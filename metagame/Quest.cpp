/*
 * Turns a quest table entry into the concrete copy a player holds, then judges and describes that
 * copy. CreateQuestData replaces the random markers with a rival or card, and from there on
 * Matches, GetProgress and Fill combine the copy's own rivalID, cardID and progress with the
 * entry's fixed rules. The entry holds no player state, so it can serve several copies. Creating a
 * copy needs GameData::instance to be set, whereas filling texts copes without it.
 */
#include "metagame/Quest.h"

#include <algorithm>

#include "cards/GameData.h"
#include "cards/Rival.h"
#include "engine/GameEngine.h"
#include "metagame/MetagameManager.h"
#include "platform/runtime/Random.h"

namespace korvath {
namespace {

// Whether the player owns the rival (one card slot unlocked), without adding a record for it.
bool Owns(const User& user, const std::string& rivalID) {
  const User::RivalData* data = user.FindRivalData(rivalID);
  return data && data->xp >= MetagameManager::xpPerRivalLevel.front();
}

std::vector<std::string> ShuffledRareRivals() {
  std::vector<std::string> rivals = GameData::instance->GetRivalsOfRarity(RarityEnum::RARITY_RARE_RIVAL);
  GameEngine::Shuffle(rivals, false);
  return rivals;
}

void Replace(std::string& text, const std::string& marker, const std::string& value) {
  // The search resumes behind the inserted value, so a value that contains the marker cannot make
  // the loop endless.
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
    text.replace(at, marker.size(), value);
}

}  // namespace

Quest Quest::CreateQuest(std::string id, std::string title, std::string description, QuestLine questLine,
                         RewardType rewardType, int rewardValue, std::optional<std::vector<int>> gameTypes,
                         QuestType questType, int count, std::string rivalID, std::string cardID) {
  Quest quest;
  quest._id = std::move(id);
  quest._title = std::move(title);
  quest._description = std::move(description);
  quest._questLine = questLine;
  quest._rewardType = rewardType;
  quest._rewardValue = rewardValue;
  quest._gameTypes = std::move(gameTypes);
  quest._questType = questType;
  quest._count = count;
  quest._rivalID = std::move(rivalID);
  quest._cardID = std::move(cardID);
  return quest;
}

std::optional<User::QuestData> Quest::CreateQuestData(const User& user) const {
  User::QuestData data;
  data.questID = _id;
  data.rivalID = _rivalID;
  data.cardID = _cardID;
  const GameData& tables = *GameData::instance;
  if (_rivalID == RANDOM_RIVAL) {
    std::vector<std::string> rivals = ShuffledRareRivals();
    // The first owned rival in a shuffled list is a random pick among the owned ones.
    auto owned = std::find_if(rivals.begin(), rivals.end(), [&](const std::string& id) { return Owns(user, id); });
    if (owned == rivals.end()) return std::nullopt;
    data.rivalID = *owned;
  }
  if (_cardID == RANDOM_CARD) {
    // Starter cards join the unlocked ones, so a player who has unlocked nothing still gets a card
    // whenever starter cards exist.
    std::vector<std::string> pool = tables.GetStarterCards();
    pool.insert(pool.end(), user.unlockedCards().begin(), user.unlockedCards().end());
    if (pool.empty()) return std::nullopt;
    data.cardID = pool[Random::Range(0, static_cast<int>(pool.size()))];
  }
  switch (_rewardType) {
    case RewardType::RivalCardsNew: {
      std::vector<std::string> rivals = ShuffledRareRivals();
      // When every rare rival is owned, the reward falls back to the first of the shuffled list;
      // with no rare rivals at all, rewardRivalID stays as it was created.
      auto unowned = std::find_if(rivals.begin(), rivals.end(), [&](const std::string& id) { return !Owns(user, id); });
      if (unowned != rivals.end()) data.rewardRivalID = *unowned;
      else if (!rivals.empty()) data.rewardRivalID = rivals.front();
      break;
    }
    case RewardType::RivalCardsRandom: {
      std::vector<std::string> rivals = tables.GetRivalsOfRarity(RarityEnum::RARITY_RARE_RIVAL);
      if (!rivals.empty()) data.rewardRivalID = rivals[Random::Range(0, static_cast<int>(rivals.size()))];
      break;
    }
    // Depends on the random rival having been resolved above, so the cards go to the rival the
    // quest is played with.
    case RewardType::RivalCardsSame: data.rewardRivalID = data.rivalID; break;
    case RewardType::Coins: break;
  }
  return data;
}

// An empty rivalID or cardID in the copy means no restriction, as does an entry without game
// types. Where game types are set, an event without a gameType is refused, and a required card
// fails when cardIDs is none.
bool Quest::Matches(const User::QuestData& questData, QuestType questType, std::optional<int> gameType,
                    const std::string& rivalID, const std::optional<std::vector<std::string>>& cardIDs) const {
  if (questType != _questType) return false;
  if (_gameTypes && (!gameType || std::find(_gameTypes->begin(), _gameTypes->end(), *gameType) == _gameTypes->end()))
    return false;
  if (!questData.rivalID.empty() && rivalID != questData.rivalID) return false;
  if (!questData.cardID.empty() &&
      (!cardIDs || std::find(cardIDs->begin(), cardIDs->end(), questData.cardID) == cardIDs->end()))
    return false;
  return true;
}

// Tutorial quests ignore the copy's progress and count the profile's completed tutorials, so two
// finished tutorials show as 2 of 3 even on a fresh copy.
int Quest::GetProgress(const User& user, const User::QuestData& questData) const {
  return _questType == QuestType::Tutorials ? static_cast<int>(user.tutorialsCompleted.size()) : questData.progress;
}

bool Quest::IsComplete(const User& user, const User::QuestData& questData) const {
  return GetProgress(user, questData) >= _count;
}

// Without game data, or when GetRivalByID finds nothing, the marker stays in the text.
std::string Quest::Fill(std::string text, const User::QuestData& questData) const {
  if (!questData.rivalID.empty()) {
    const Rival* rival = GameData::instance ? GameData::instance->GetRivalByID(questData.rivalID) : nullptr;
    if (rival) Replace(text, "<rival>", rival->rivalName);
  }
  if (!questData.cardID.empty() && GameData::instance)
    Replace(text, "<card>", GameData::instance->GetCardName(questData.cardID));
  return text;
}

std::string Quest::GetTitle(const User::QuestData& questData) const { return Fill(_title, questData); }
std::string Quest::GetDescription(const User::QuestData& questData) const { return Fill(_description, questData); }

std::string Quest::GetGameType() const {
  if (!_gameTypes) return "";
  const std::vector<int>& types = *_gameTypes;
  auto has = [&](int type) { return std::find(types.begin(), types.end(), type) != types.end(); };
  if (types.size() == 2 && has(1) && has(5)) return "vs Computer";
  if (types.size() == 2 && has(2) && has(3)) return "vs Anyone";
  if (types.size() == 3 && has(2) && has(3) && has(1)) return "vs Hard Comp or Anyone";
  // Catches lists of five or more before the loop, which would otherwise string their labels
  // together.
  if (types.size() >= 5) return std::string("Any mode except ") + "Pass & Play";
  std::string label;
  // The pair 4 and 7 matches no combined label above, so 4 supplies the text and 7 adds nothing.
  for (int type : types) {
    switch (type) {
      case 0: label += "Tutorial "; break;
      case 1: label += "vs Hard Computer "; break;
      case 2:
      case 3: label += "vs Anyone "; break;
      case 4: label += std::string("vs Friend or ") + "Pass & Play"; break;
      case 5: label += "vs Normal Computer "; break;
      case 6: label += "Campaign "; break;
      default: break;
    }
  }
  return label;
}

}  // namespace korvath
