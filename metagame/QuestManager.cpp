/*
 * Holds the quest table and keeps the player's list of current quests filled, advanced and saved.
 * The held quests live in the profile: the methods edit User in memory first, then hand the whole
 * list to the backend, whose answer reaches the caller's completion. Removing a quest leads
 * through CheckAndRefillQuests to GetNextQuest, which prefers the intro line over the three main
 * groups, and ends in SaveCurrentQuests. A failed save is reported but not undone here, so a
 * caller that needs the old state must copy it beforehand.
 */
#include "metagame/QuestManager.h"

#include <algorithm>

#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "metagame/MetagameManager.h"
#include "metagame/ProfileBackend.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

using Line = Quest::QuestLine;
using Reward = Quest::RewardType;
using Type = Quest::QuestType;
const std::optional<std::vector<int>> kAnyMode = std::vector<int>{1, 2, 3, 4, 5, 6};  // every kind of match but tutorials and pass and play

std::optional<std::vector<int>> Types(std::initializer_list<int> types) { return std::vector<int>(types); }

int Now() { return static_cast<int>(GameEngine::UnixTimestamp(true)); }

}  // namespace

QuestManager::QuestManager() {
  instance = this;
  BuildTable();
}

// Leaves instance alone when a later manager has taken it over.
QuestManager::~QuestManager() {
  if (instance == this) instance = nullptr;
}

// Row order matters: the sizes noted between the rows mark where each group ends, so a new row has
// to go inside the block of its group. The id is only a key and the goal is the count argument:
// win2AsRival asks for 3 wins.
void QuestManager::BuildTable() {
  auto q = [this](auto... args) { allQuests.push_back(Quest::CreateQuest(args...)); };
  const std::optional<std::vector<int>> none;
  // The intro line, in the order it is offered.
  q("iTutorials", "Learn the Game", "Complete all 3 tutorials", Line::Intro, Reward::Coins, 50, none, Type::Tutorials, 3, "", "");
  q("iWin1Normal", "Straw Victory", "Win 1 game against the Normal Computer", Line::Intro, Reward::Coins, 100, Types({5}), Type::WinGame, 1, "", "");
  q("iWin1Hard", "Metal Victory", "Win 1 game against the Hard Computer", Line::Intro, Reward::Coins, 100, Types({1}), Type::WinGame, 1, "", "");
  q("iViewRules", "Learned Scholar", "View the rulebook", Line::Intro, Reward::Coins, 50, none, Type::ViewRules, 1, "", "");
  q("iWin2Ziana", "Orphan Queen", "Win 2 games as Ziana", Line::Intro, Reward::RivalCardsNew, 2, kAnyMode, Type::WinGame, 2, "ziana", "");
  q("iComplete2Anyone_2", "Worthy Opponents", "Complete 2 games against Anyone", Line::Intro, Reward::Coins, 100, Types({2, 3}), Type::CompleteGame, 2, "", "");
  q("iComplete5AnyMode", "The Choice is Yours", "Complete 5 games in any mode", Line::Intro, Reward::Coins, 200, kAnyMode, Type::CompleteGame, 5, "", "");
  size_t group1 = allQuests.size();
  q("win2AsRival", "<rival> Victory", "Win 3 games as <rival>", Line::Main, Reward::Coins, 150, kAnyMode, Type::WinGame, 3, Quest::RANDOM_RIVAL, "");
  q("win2WithCard", "<card> Victory", "Win 2 games buying <card>", Line::Main, Reward::Coins, 150, kAnyMode, Type::WinGame, 2, "", Quest::RANDOM_CARD);
  size_t group2 = allQuests.size();
  q("win4AsRival", "<rival> Mastery", "Win 6 games as <rival>", Line::Main, Reward::RivalCardsSame, 1, kAnyMode, Type::WinGame, 6, Quest::RANDOM_RIVAL, "");
  q("win3WithCard", "<card> Mastery", "Win 4 games buying <card>", Line::Main, Reward::RivalCardsRandom, 1, kAnyMode, Type::WinGame, 4, "", Quest::RANDOM_CARD);
  size_t group3 = allQuests.size();
  q("earn200CultureVP", "Refined and Educated", "Earn 200 culture points", Line::Main, Reward::Coins, 100, kAnyMode, Type::EarnCultureVP, 200, "", "");
  q("earn60ConquestVP", "The Great Conqueror", "Earn 60 conquest points", Line::Main, Reward::Coins, 100, kAnyMode, Type::EarnConquestVP, 60, "", "");
  q("knockout20Enemies", "Knock Them Out", "Knockout 20 enemies", Line::Main, Reward::Coins, 100, kAnyMode, Type::KnockoutEnemies, 20, "", "");
  q("activate60Abilities", "Skilled and Proficient", "Activate 60 abilities", Line::Main, Reward::Coins, 100, kAnyMode, Type::ActivateAbilities, 60, "", "");
  q("win2Hard", "Hard Yet Worthwhile", "Win 2 games against the Hard Computer", Line::Main, Reward::Coins, 150, Types({1}), Type::WinGame, 2, "", "");
  q("complete2Friend", "Friendly Competition", "Complete 2 games against a Friend", Line::Main, Reward::Coins, 150, Types({4, 7}), Type::CompleteGame, 2, "", "");
  q("complete8AnyMode", "The Choice is Yours", "Complete 8 games in any mode", Line::Main, Reward::Coins, 200, kAnyMode, Type::CompleteGame, 8, "", "");
  size_t retired = allQuests.size();
  // Retired: never offered, kept so that saved copies still show, count and can be claimed.
  q("iComplete1Friend", "Friendly Game", "Complete 1 game against a Friend", Line::Intro, Reward::Coins, 150, Types({4, 7}), Type::CompleteGame, 1, "", "");
  // Line::Intro still counts for these rows: removing a saved copy records its id in
  // completedIntroQuests.
  q("iComplete2Anyone", "First Blood", "Complete 2 games against Anyone", Line::Intro, Reward::Coins, 100, Types({2, 3}), Type::CompleteGame, 2, "", "");
  q("iWin2Hard", "Computer Victory", "Win 2 games against the Hard Computer", Line::Intro, Reward::Coins, 150, Types({1}), Type::WinGame, 2, "", "");
  q("iWin2Stone", "Stone Soup", "Win 2 games buying Stone", Line::Intro, Reward::RivalCardsNew, 2, kAnyMode, Type::WinGame, 2, "", "stone");
  // Pointers are taken only after the last row is in, because growth of allQuests could move its
  // elements. The boundaries are 7, 9, 11 and 18, so index 8 goes to mainQuestGroup1, 9 to
  // mainQuestGroup2, 17 to mainQuestGroup3, and 18 to 21 to no group.
  for (size_t i = 0; i < retired; ++i) {
    const Quest* quest = &allQuests[i];
    (i < group1 ? introQuestLine : i < group2 ? mainQuestGroup1 : i < group3 ? mainQuestGroup2 : mainQuestGroup3)
        .push_back(quest);
  }
}

User& QuestManager::user() const {
  if (!MainMenuManager::instance) LogError::Log("the quests need the menu controller's profile", true);
  return MainMenuManager::instance->user;
}

const Quest* QuestManager::GetQuestByID(const std::string& questID) const {
  auto it = std::find_if(allQuests.begin(), allQuests.end(), [&](const Quest& q) { return q.id() == questID; });
  return it == allQuests.end() ? nullptr : &*it;
}

// Two copies of one entry clash only when rival and card agree as well, so win2AsRival may be held
// twice with different rivals.
bool QuestManager::AreQuestsTooSimilar(const User::QuestData& one, const User::QuestData& two) {
  if (one.questID != two.questID) return false;
  if ((!one.rivalID.empty() || !two.rivalID.empty()) && one.rivalID != two.rivalID) return false;
  if (one.cardID.empty() && two.cardID.empty()) return true;
  return one.cardID == two.cardID;
}

const std::vector<const Quest*>& QuestManager::GetRandomMainQuestGroup() const {
  // One draw decides: with chances of, say, 0.5 and 0.3, a draw of 0.6 leaves 0.1 after the first
  // test and picks the second group, while 0.9 falls to the third.
  float r = Random::value();
  if (r < group1Chance) return mainQuestGroup1;
  if (r - group1Chance < group2Chance) return mainQuestGroup2;
  return mainQuestGroup3;
}

std::optional<User::QuestData> QuestManager::GetNextQuest() {
  User& u = user();
  std::vector<User::QuestData> held = u.currentQuests;
  if (questThatWasJustDismissed) held.push_back(*questThatWasJustDismissed);
  auto fresh = [&](const User::QuestData& copy) {
    return std::none_of(held.begin(), held.end(), [&](const User::QuestData& h) { return AreQuestsTooSimilar(copy, h); });
  };
  const std::vector<std::string>& done = u.completedIntroQuests;
  // Intro quests are tried in table order; one that is done, already held or cannot be resolved is
  // passed over.
  for (const Quest* quest : introQuestLine) {
    if (std::find(done.begin(), done.end(), quest->id()) != done.end()) continue;
    if (auto copy = quest->CreateQuestData(u); copy && fresh(*copy)) return copy;
  }
  // Copied so that the shuffle does not reorder the member. Only this one group is searched, with
  // a single random copy per entry, so the result can be none even while another group has a
  // fitting quest.
  std::vector<const Quest*> group = GetRandomMainQuestGroup();
  GameEngine::Shuffle(group, false);
  for (const Quest* quest : group)
    if (auto copy = quest->CreateQuestData(u); copy && fresh(*copy)) return copy;
  return std::nullopt;
}

// Adds quests until maxQuests is reached, nothing fits or the timer stops a main quest; intro
// quests do not wait. Saves when something was added or forceSave is set, otherwise completes with
// true at once. completedIntroQuestID is only passed on to that save.
void QuestManager::CheckAndRefillQuests(std::optional<std::string> completedIntroQuestID,
                                        std::optional<int> lastQuestDismissTime, Completion onComplete, bool forceSave) {
  User& u = user();
  bool skipTimer = lastQuestDismissTime.has_value();
  // Widened before subtracting so the difference cannot overflow int.
  int64_t elapsed = int64_t{Now()} - u.lastQuestTime;
  std::optional<int> newQuestTime;
  while (static_cast<int>(u.currentQuests.size()) < MetagameManager::maxQuests) {
    std::optional<User::QuestData> next = GetNextQuest();
    if (!next) break;
    const Quest* quest = GetQuestByID(next->questID);
    if (quest->questLine() == Quest::QuestLine::Main && !skipTimer && elapsed < MetagameManager::questRefillInterval) break;
    u.currentQuests.push_back(*next);
    // The timer restarts from now, so leftover elapsed time is not carried into a later call.
    u.lastQuestTime = Now();
    newQuestTime = u.lastQuestTime;
    forceSave = true;
    skipTimer = false;  // a dismissal lets one main quest past the timer
    // Each added quest uses up one interval: with an interval of 100 and 250 elapsed, main quests
    // enter at 250 and 150, and the third is stopped at 50.
    elapsed -= MetagameManager::questRefillInterval;
  }
  if (forceSave) return SaveCurrentQuests(completedIntroQuestID, newQuestTime, lastQuestDismissTime, onComplete);
  if (onComplete) onComplete(true);
}

// Returns false, without calling onComplete, when the quest is not held. Otherwise the profile is
// already changed on return, and onComplete reports how the save went.
bool QuestManager::RemoveQuest(const User::QuestData& questDataToRemove, std::optional<int> lastQuestDismissTime,
                               Completion onComplete) {
  User& u = user();
  auto held = std::find_if(u.currentQuests.begin(), u.currentQuests.end(),
                           [&](const User::QuestData& q) { return !q.IsDifferentThan(questDataToRemove); });
  if (held == u.currentQuests.end()) return false;
  // Copied first because erase invalidates held.
  std::string questID = held->questID;
  u.currentQuests.erase(held);
  std::optional<std::string> completedIntroQuestID;
  const Quest* quest = GetQuestByID(questID);
  std::vector<std::string>& done = u.completedIntroQuests;
  if (quest && quest->questLine() == Quest::QuestLine::Intro && std::find(done.begin(), done.end(), questID) == done.end()) {
    // Recorded before the refill so that GetNextQuest does not offer the quest again; this applies
    // to a dismissed intro quest as well as a claimed one.
    done.push_back(questID);
    completedIntroQuestID = questID;
  }
  if (lastQuestDismissTime) u.lastQuestDismissTime = *lastQuestDismissTime;
  // Forced, since the removal itself must be saved even if no new quest comes in.
  CheckAndRefillQuests(completedIntroQuestID, lastQuestDismissTime, std::move(onComplete), true);
  return true;
}

// One event advances every held quest it matches. Complete ones are skipped, but the last step may
// overshoot: 190 of 200 plus 25 gives 215, which IsComplete accepts.
bool QuestManager::UpdateQuestProgress(Quest::QuestType questType, std::optional<int> gameType, const std::string& rivalID,
                                       const std::optional<std::vector<std::string>>& cardIDs, int amount,
                                       bool doNotSave, Completion onComplete) {
  if (amount <= 0) {
    if (onComplete) onComplete(true);
    return false;
  }
  User& u = user();
  bool advanced = false;
  for (User::QuestData& data : u.currentQuests) {
    const Quest* quest = GetQuestByID(data.questID);
    if (!quest || quest->IsComplete(u, data) || !quest->Matches(data, questType, gameType, rivalID, cardIDs)) continue;
    data.progress += amount;
    data.SetRecentProgress(true);
    advanced = true;
  }
  // With doNotSave the steps stay in memory, and the true result tells the caller that something
  // changed.
  if (advanced && !doNotSave) {
    SaveCurrentQuests(std::nullopt, std::nullopt, std::nullopt, std::move(onComplete));
    return true;
  }
  if (onComplete) onComplete(true);
  return advanced;
}

void QuestManager::SaveCurrentQuests(std::optional<std::string> completedIntroQuestID, std::optional<int> lastQuestTime,
                                     std::optional<int> lastQuestDismissTime, Completion onComplete) {
  auto saved = [onComplete](bool success) {
    Log::Debug("Saved new quest data");
    if (onComplete) onComplete(success);
  };
  // Without a backend the save counts as failed, which makes a caller such as QuestCard restore
  // its snapshot.
  if (!ProfileBackend::instance) return saved(false);
  ProfileBackend::instance->SetCurrentQuests(user().currentQuests, completedIntroQuestID, lastQuestTime,
                                             lastQuestDismissTime, saved);
}

// Gives text such as "iWin1Hard,0,win2Hard,1," that changes with the ids, order or progress of the
// quests. Rival and card are not part of it, and copies whose entry is not in the table are left
// out.
std::string QuestManager::GetCurrentStateKey() const {
  const User& u = user();
  std::string key;
  for (const User::QuestData& data : u.currentQuests)
    if (const Quest* quest = GetQuestByID(data.questID))
      key += data.questID + "," + std::to_string(quest->GetProgress(u, data)) + ",";
  return key;
}

}  // namespace korvath
