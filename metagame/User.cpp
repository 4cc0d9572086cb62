/*
 * Keeps the player's state in memory and derives values from it: the rank from the leaderboard
 * position, the open slots from a rival's XP, and the cards pinned in those slots. Rival records
 * are made on first request, so several reads here can add one. Setters for coins, unlocked cards,
 * flags and the selected rival save locally at once unless named otherwise. Pinning or removing a
 * single card saves nothing by itself, while the random fill hands the record to the profile
 * backend.
 */
#include "metagame/User.h"

#include <algorithm>
#include <cstdio>

#include "cards/GameData.h"
#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "metagame/LocalStorageManager.h"
#include "metagame/MetagameManager.h"
#include "metagame/ProfileBackend.h"
#include "metagame/QuestManager.h"
#include "platform/runtime/Log.h"
#include "scripted/TutorialManager.h"

namespace korvath {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Does nothing when there is no local storage manager, so the setters still change memory.
void SaveLocally(User& user) {
  if (LocalStorageManager::instance) LocalStorageManager::instance->SaveUser(user);
}

// "99", "66.66667": up to seven significant digits, as the rank's debug line shows them.
std::string FloatText(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

}  // namespace

/* NESTED RECORDS */

User::RivalData User::RivalData::GetCopy() const {
  // Fields are copied one by one: a field added to RivalData must be added here too, or copies
  // will lack it.
  RivalData copy(rivalID);
  copy.xp = xp;
  copy.excessXP = excessXP;
  copy.pinnedCards = pinnedCards;
  return copy;
}

std::string User::QuestData::ToString() const {
  return questID + ", " + std::to_string(progress) + ", " + rivalID + ", " + cardID + ", " + rewardRivalID;
}

// Progress counts as well, so the same quest at progress 1 and at 2 is different. Two empty ids
// match, but an empty id against a set one does not.
bool User::QuestData::IsDifferentThan(const QuestData& other) const {
  Log::Debug("comparing " + ToString() + " " + other.ToString());
  auto differs = [](const std::string& a, const std::string& b) { return (IsNotEmpty(a) || IsNotEmpty(b)) && a != b; };
  return questID != other.questID || progress != other.progress || differs(rivalID, other.rivalID) ||
         differs(cardID, other.cardID) || differs(rewardRivalID, other.rewardRivalID);
}

// The pack works on its own copy, taken at the first request and returned by later ones, so
// changes to it leave the user's record alone. Asking for a rival the user lacks also adds a blank
// record to the user.
User::RivalData& User::CardPackData::GetOrAddRivalDataCopy(User& user, const std::string& rivalID) {
  for (RivalData& r : rivalDatas)
    if (r.rivalID == rivalID) return r;
  rivalDatas.push_back(user.GetRivalData(rivalID).GetCopy());
  return rivalDatas.back();
}

void User::UserRank::CalculateUserRank(const UserStatsData& stats) {
  // Position 0 means unranked here, and the check on the count also keeps the division below from
  // dividing by zero.
  if (stats.position == 0 || stats.leaderboardEntryCount <= 0) {
    rankLevel = UserRankLevel::NONE;
    rankName = "–";
    rankPercentage = 0;
    rankDetails = "Play at least 1 multiplayer game to Rank";
    return;
  }
  // The share of entries ranked below this one: position 3 of 9 gives about 66.67, which lands in
  // Province. Last place gives 0 and still gets the lowest band.
  float percentage = 100.0f - static_cast<float>(stats.position) / static_cast<float>(stats.leaderboardEntryCount) * 100.0f;
  Log::Debug("CalculateUserRank: position: " + std::to_string(stats.position) + " Entry count: " +
             std::to_string(stats.leaderboardEntryCount) + " rankPercentage: " + FloatText(percentage));
  struct Band {
    float from;
    UserRankLevel level;
    const char* name;
    const char* details;
  };
  // Must stay in descending order, since the first band whose lower bound is reached wins. Null
  // details mean the exact place is shown instead, such as "1st Place" for position 1 of 100.
  static const Band bands[] = {
      {95, UserRankLevel::EMPIRE, "I. Empire", nullptr},
      {90, UserRankLevel::KINGDOM, "II. Kingdom", "Better than 90% of players."},
      {80, UserRankLevel::REALM, "III. Realm", "Better than 80% of players."},
      {65, UserRankLevel::PROVINCE, "IV. Province", "Better than 65% of players."},
      {50, UserRankLevel::COUNTY, "V. County", "Better than 50% of players."},
      {35, UserRankLevel::CITY, "VI. City", "Better than 35% of players."},
      {20, UserRankLevel::TOWN, "VII. Town", "Better than 20% of players."},
      {0, UserRankLevel::SETTLEMENT, "VIII. Settlement", ""},
  };
  if (percentage >= 0 && percentage <= 100) {
    for (const Band& band : bands) {
      if (percentage < band.from) continue;
      rankLevel = band.level;
      rankName = band.name;
      rankPercentage = percentage;
      rankDetails = band.details ? band.details : AddOrdinal(stats.position) + " Place";
      return;
    }
  }
  // Reached when position and count do not fit together: position 12 of 10 gives -20.
  rankLevel = UserRankLevel::NONE;
  rankName = "–";
  rankPercentage = 0;
  rankDetails = "ERROR calculating rank";
}

std::string User::UserRank::AddOrdinal(int n) {
  if (n <= 0) return std::to_string(n);
  const char* suffix = "th";
  int lastTwo = n % 100;
  // 11, 12 and 13 keep "th", also within larger numbers: 111 becomes "111th", while 121 becomes
  // "121st".
  if (lastTwo < 11 || lastTwo > 13) {
    switch (n % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return std::to_string(n) + suffix;
}

int User::UserRank::RankLevelToReward(UserRankLevel level) {
  switch (level) {
    case UserRankLevel::EMPIRE: return 1000;
    case UserRankLevel::KINGDOM: return 900;
    case UserRankLevel::REALM: return 750;
    case UserRankLevel::PROVINCE: return 600;
    case UserRankLevel::COUNTY: return 450;
    case UserRankLevel::CITY: return 300;
    case UserRankLevel::TOWN: return 200;
    case UserRankLevel::SETTLEMENT: return 100;
    case UserRankLevel::NONE: return 0;
  }
  return 0;
}

// Members are initialised in declaration order, not in the order listed, so the numbers userRank
// reads from this object must be declared before it.
User::UserStatsData::UserStatsData(int score, int position, int wins, int losses, int abandons, int ties,
                                   int leaderboardEntryCount)
    : score(score), position(position), wins(wins), losses(losses), abandons(abandons), ties(ties),
      leaderboardEntryCount(leaderboardEntryCount), userRank(*this) {}

void User::UserStatsData::UpdateUserStatsData(int newScore, int newPosition, int newWins, int newLosses, int newAbandons,
                                              int newTies, int newLeaderboardEntryCount) {
  score = newScore;
  position = newPosition;
  wins = newWins;
  losses = newLosses;
  abandons = newAbandons;
  ties = newTies;
  leaderboardEntryCount = newLeaderboardEntryCount;
  // Comes last because the rank is computed from the position and entry count just stored.
  userRank.CalculateUserRank(*this);
}

/* CURRENCIES AND COLLECTION */

void User::SetCoins(int value) {
  Log::Debug("setting coins to " + std::to_string(value));
  coins_ = value;
  SaveLocally(*this);
}

// Changes memory only; the new amount reaches local storage with the next save of the user.
void User::SetCoinsWithoutSavingLocally(int value) {
  Log::Debug("setting coins without saving locally to " + std::to_string(value));
  coins_ = value;
}

void User::SetUnlockedCards(std::vector<std::string> cards) {
  unlockedCards_ = std::move(cards);
  SaveLocally(*this);
}

void User::SetUnlockedCardsWithoutSavingLocally(std::vector<std::string> cards) {
  Log::Debug("setting unlocked cards without saving locally");
  unlockedCards_ = std::move(cards);
}

/* FLAGS, TUTORIALS, QUESTS, CAMPAIGNS */

bool User::HasFlag(const std::string& flag) const { return Contains(flags, flag); }

bool User::CompletedTutorial(const std::string& tutorialID) const { return Contains(tutorialsCompleted, tutorialID); }

// Returns the first uncompleted tutorial in the manager's order, or null when all are done. The
// manager keeps ownership of it.
Tutorial* User::GetNextTutorialToComplete() const {
  if (!TutorialManager::instance) return nullptr;
  for (const auto& tutorial : TutorialManager::instance->orderedTutorials)
    if (!CompletedTutorial(tutorial->id)) return tutorial.get();
  return nullptr;
}

bool User::HasACompleteQuest() const {
  if (!QuestManager::instance) return false;
  return std::any_of(currentQuests.begin(), currentQuests.end(), [this](const QuestData& data) {
    // A held quest whose id is not in the quest table is never counted as complete.
    const Quest* quest = QuestManager::instance->GetQuestByID(data.questID);
    return quest && quest->IsComplete(*this, data);
  });
}

bool User::CanDismissQuest(const QuestData&) const {
  // One timer covers all quests, so the argument is ignored. More than 86400 seconds, one day,
  // must have passed; at exactly 86400 the answer is still no.
  return GameEngine::UnixTimestamp(true) - lastQuestDismissTime > 86400;
}

void User::SetFlag(const std::string& flag, bool on) {
  // Erasing first keeps a flag from being listed twice when it is set again.
  std::erase(flags, flag);
  if (on) flags.push_back(flag);
  SaveLocally(*this);
}

// Returns null for an unknown campaign unless autoCreate is set, which appends a fresh record
// without saving it.
User::OwnedCampaignData* User::GetOwnedCampaignDataByID(const std::string& campaignID, bool autoCreate) {
  for (OwnedCampaignData& c : ownedCampaigns)
    if (c.campaignID == campaignID) return &c;
  if (!autoCreate) return nullptr;
  ownedCampaigns.push_back({campaignID, 0, -1, -1});
  return &ownedCampaigns.back();
}

/* RIVALS */

void User::SetRivalID(std::string id) {
  rivalID_ = std::move(id);
  SaveLocally(*this);
}

// With no selection yet, the first rival in the game data is chosen and remembered, but not saved.
// The result stays empty when there are no rivals to choose from.
const std::string& User::rivalID() {
  if (rivalID_.empty() && GameData::instance && !GameData::instance->rivals.empty())
    rivalID_ = GameData::instance->rivals.front().rivalID;
  return rivalID_;
}

// Reading this can fill empty slots at random, and so change the rival's record.
std::vector<std::string> User::pinnedCardsForSelectedRival() {
  std::string selected = rivalID();
  return GetPinnedCardsForRival(selected, true);
}

// Adds a blank record for an unknown id, so it never fails; use FindRivalData to look without
// adding.
User::RivalData& User::GetRivalData(const std::string& id) {
  for (RivalData& r : unlockedRivals)
    if (r.rivalID == id) return r;
  unlockedRivals.emplace_back(id);
  return unlockedRivals.back();
}

const User::RivalData* User::FindRivalData(const std::string& id) const {
  for (const RivalData& r : unlockedRivals)
    if (r.rivalID == id) return &r;
  return nullptr;
}

int User::GetRivalXP(const std::string& id) { return GetRivalData(id).xp; }

int User::TotalRivalXP() const {
  int total = 0;
  // XP of rivals the game data does not know is left out, and without game data the total is 0.
  for (const RivalData& r : unlockedRivals)
    if (GameData::instance && GameData::instance->GetRivalByID(r.rivalID)) total += r.xp;
  return total;
}

// Pays for slots in order until the XP runs out. With costs 10, 20 and 30, 35 XP opens two slots
// and leaves 5 over; exactly 30 XP also opens two.
int User::GetSlotsUnlockedForRival(const std::string& id) {
  int remaining = GetRivalXP(id);
  int slots = 0;
  for (int cost : MetagameManager::xpPerRivalLevel) {
    if (remaining - cost < 0) break;
    remaining -= cost;
    ++slots;
  }
  return slots;
}

// Total XP from zero through this level, counted from 0: with costs 10, 20 and 30, level 1 needs
// 30. A negative level needs 0, and levels past the table need the full sum.
int User::GetXPNeededForLevel(const std::string&, int level) const {
  const std::vector<int>& costs = MetagameManager::xpPerRivalLevel;
  int total = 0;
  for (int i = 0; i <= level && i < static_cast<int>(costs.size()); ++i) total += costs[static_cast<size_t>(i)];
  return total;
}

// XP still missing: with those costs and 35 XP, slot 2 needs 60 - 35 = 25, and an open slot needs
// 0.
int User::GetXPNeededForSlot(const std::string& id, int slotIndex) {
  return std::max(0, GetXPNeededForLevel(id, slotIndex) - GetRivalXP(id));
}

// XP gained beyond the previous slot's total: 35 XP gives 35 - 30 = 5 for slot 2. It is not capped
// at the slot's own cost, so slot 0 gives 35.
int User::GetXPProgressForSlot(const std::string& id, int slotIndex) {
  int before = slotIndex > 0 ? GetXPNeededForLevel(id, slotIndex - 1) : 0;
  return std::max(0, GetRivalXP(id) - before);
}

// Returns a copy, so editing the result does not change the pins.
std::vector<std::string> User::GetPinnedCardsForRival(const std::string& id, bool autoFill) {
  if (autoFill && static_cast<int>(GetRivalData(id).pinnedCards.size()) < GetSlotsUnlockedForRival(id))
    PinRandomCardsInEmptySlots(id);
  return GetRivalData(id).pinnedCards;
}

void User::PinRivalCard(const std::string& id, const std::string& cardID, int index) {
  // This reference stays valid through the slot count below, because the record now exists and
  // looking it up again adds nothing.
  std::vector<std::string>& pins = GetRivalData(id).pinnedCards;
  if (static_cast<int>(pins.size()) >= GetSlotsUnlockedForRival(id)) {
    LogError::Log("No space to pin another card", false);
    return;
  }
  // An index outside the list, such as -1, appends the card; otherwise it goes in at that index
  // and later pins move up.
  if (index < 0 || index > static_cast<int>(pins.size())) pins.push_back(cardID);
  else pins.insert(pins.begin() + index, cardID);
}

// Returns the index the card had, which PinRivalCard accepts to put it back in the same place, or
// -1 if it was not pinned. Later pins move down.
int User::RemovePinnedCard(const std::string& id, const std::string& cardID) {
  std::vector<std::string>& pins = GetRivalData(id).pinnedCards;
  auto it = std::find(pins.begin(), pins.end(), cardID);
  if (it == pins.end()) return -1;
  int index = static_cast<int>(it - pins.begin());
  pins.erase(it);
  return index;
}

bool User::IsCardAvailable(const std::string& cardID) const {
  return MetagameManager::AllCardsUnlocked() || Contains(unlockedCards_, cardID) ||
         GameData::instance->GetCardRarity(cardID) == RarityEnum::RARITY_STARTER_CARD;
}

// Fills the open slots in order, each with the first shuffled card that is available, eligible for
// that slot and not yet pinned. Existing pins are kept.
void User::PinRandomCardsInEmptySlots(const std::string& id) {
  const Rival* rival = GameData::instance ? GameData::instance->GetRivalByID(id) : nullptr;
  if (!rival) return;
  std::vector<std::string> shuffled = GameData::instance->allDraftableCardIDs;
  GameEngine::Shuffle(shuffled, false);
  for (int slot = 0; slot < GetSlotsUnlockedForRival(id); ++slot) {
    std::vector<std::string>& pins = GetRivalData(id).pinnedCards;
    if (slot < static_cast<int>(pins.size())) continue;
    // Putting the rival's default card in front makes it the first choice for slot 0, though it
    // must still pass the same checks. It may then be in the list twice, but the check against the
    // pins stops a second use.
    if (slot == 0 && !rival->defaultCard.empty() && GameData::instance->IsValidCardID(rival->defaultCard))
      shuffled.insert(shuffled.begin(), rival->defaultCard);
    // XP can open more slots than the rival defines; those have no eligibility rule and are left
    // alone.
    if (slot >= static_cast<int>(rival->slots.size())) break;
    const SlotDefinition& definition = rival->slots[static_cast<size_t>(slot)];
    auto pick = std::find_if(shuffled.begin(), shuffled.end(), [&](const std::string& card) {
      return IsCardAvailable(card) && definition.IsCardEligible(card) && !Contains(pins, card);
    });
    // An empty slot stays empty, and so do the ones after it: the pin list keeps no gaps.
    if (pick == shuffled.end()) break;
    // Filled slots were skipped and each earlier gap was filled, so slot equals the pin count here
    // and the card lands at the end.
    pins.insert(pins.begin() + slot, *pick);
  }
  // Sent even if no card could be pinned.
  if (ProfileBackend::instance)
    ProfileBackend::instance->SetRivalData(id, GetRivalData(id), 0, nullptr, false, true);
}

}  // namespace korvath
