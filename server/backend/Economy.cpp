/*
 * Holds the game's reward rules: tables in the code for rarities, quests, campaign levels, chests
 * and monthly ranks, and the card and rival lists that Load reads from two CSV files. Rarities 1
 * to 3 belong to pack cards, 4 and 5 to rivals. DrawCardPack combines the loaded lists with a
 * player's profile and returns what was drawn without booking it. Random draws use the caller's
 * generator.
 */
#include "server/backend/Economy.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <sstream>

#include "platform/files/TextAssets.h"

namespace korvath::server {

namespace {

// Splits one line of our tables: cells may be quoted to hold commas; no cell holds a quote.
std::vector<std::string> Cells(const std::string& line) {
  // Starting with one cell means a line always gives one more cell than it has commas outside
  // quotes, so an empty last cell is kept.
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      cells.emplace_back();
    else
      cells.back() += c;
  }
  return cells;
}

// The text is cut at line ends before quotes are looked at, so a quoted cell cannot span lines.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line))
    if (!line.empty()) rows.push_back(Cells(line));
  return rows;
}

// Empty text gives 0 and unreadable text -1. Neither is a rarity from 1 to 5, so such a row never
// enters the lists packs draw from.
int Number(const std::string& text) {
  try {
    return text.empty() ? 0 : std::stoi(text);
  } catch (...) {
    return -1;
  }
}

}  // namespace

const std::vector<int> Economy::kXPPerRivalLevel = {2, 3, 3};

int Economy::MaxRivalXP() { return std::accumulate(kXPPerRivalLevel.begin(), kXPPerRivalLevel.end(), 0); }

// The levels' costs add up to thresholds of 2, 5 and 8 XP: 6 XP passes the first two and gives 2
// slots.
int Economy::UnlockedSlots(int xp) {
  int slots = 0, needed = 0;
  for (int level : kXPPerRivalLevel) {
    needed += level;
    if (xp >= needed) ++slots;
  }
  return slots;
}

// The five chances add up to 1. Index 0 only fills the array so that a rarity can be its own
// index.
float Economy::ChancePerRarity(int rarity) {
  static const float chances[] = {0, 0.75f, 0.10f, 0.01f, 0.12f, 0.02f};
  return rarity >= 1 && rarity <= 5 ? chances[rarity] : 0;
}

int Economy::ScienceCostPerRarity(int rarity) {
  static const int costs[] = {0, 30, 100, 1500, 100, 750};
  return rarity >= 1 && rarity <= 5 ? costs[rarity] : 0;
}

int Economy::ScienceGainPerRarity(int rarity) {
  static const int gains[] = {0, 3, 25, 250, 25, 125};
  return rarity >= 1 && rarity <= 5 ? gains[rarity] : 0;
}

std::optional<Economy::CampaignReward> Economy::CampaignLevelReward(const std::string& campaignID, int level) {
  // Each part's Normal level pays two copies of a rival card, its Hard level the part's card.
  static const std::map<std::string, std::vector<CampaignReward>> rewards = {
      {"newtricks",
       {{"lorenzo", 2}, {"princeinhiding"}, {"xiong", 2}, {"collapsiblebridge"}, {"soraya", 2}, {"dansemacabre"}}},
      {"conflictoffaith",
       {{"ziana", 2}, {"martyr"}, {"theophilos", 2}, {"openborders"}, {"nairi", 2}, {"sacredrelic"}}},
  };
  auto campaign = rewards.find(campaignID);
  // Levels count from 0, Normal and Hard in turn: level 2 of "newtricks" is the second part's
  // Normal level and pays "xiong" twice.
  if (campaign == rewards.end() || level < 0 || level >= static_cast<int>(campaign->second.size())) return std::nullopt;
  return campaign->second[static_cast<size_t>(level)];
}

// A match's chest: of 20 chests, 14 hold the tier's first value, 4 the second and 2 the third.
int Economy::DrawGameReward(int rewardType, std::mt19937_64& rng) {
  static const int values[3][3] = {{10, 15, 25}, {20, 30, 50}, {40, 60, 100}};
  int chest = std::uniform_int_distribution<int>(0, 19)(rng);
  int tier = std::clamp(rewardType, 0, 2);
  // Chests 0 to 13 take the first value, 14 to 17 the second, 18 and 19 the third: tier 1 with
  // chest 15 pays 30.
  return values[tier][chest < 14 ? 0 : chest < 18 ? 1 : 2];
}

const std::vector<std::string> Economy::kStarterRivals = {"ziana", "nairi", "kubra"};

const std::vector<std::string> Economy::kRewardedTutorials = {"basicsMerged", "war", "economy"};

// The result points into a static table, so it stays valid and must not be freed; an unknown ID
// gives null. IDs are plain lookup keys, and a digit in one need not match its row: "win2AsRival"
// holds a 3.
const Economy::QuestReward* Economy::FindQuestReward(const std::string& questID) {
  using K = QuestKind;
  static const std::vector<int> any = {1, 2, 3, 4, 5, 6}, anyone = {2, 3}, friends = {4, 7};
  static const std::vector<QuestReward> quests = {
      {"iTutorials", 50, 3, true, true, 0, false, K::NONE, {}},
      {"iWin1Normal", 100, 1, true, false, 0, false, K::WIN, {5}},
      {"iWin1Hard", 100, 1, true, false, 0, false, K::WIN, {1}},
      {"iViewRules", 50, 1, true, false, 0, false, K::VIEW_RULES, {}},
      {"iComplete2Anyone_2", 100, 2, true, false, 0, false, K::COMPLETE, anyone},
      {"iComplete5AnyMode", 200, 5, true, false, 0, false, K::COMPLETE, any},
      {"iComplete1Friend", 150, 1, true, false, 0, false, K::COMPLETE, friends},
      {"iComplete2Anyone", 100, 2, true, false, 0, false, K::COMPLETE, anyone},
      {"iWin2Hard", 150, 2, true, false, 0, false, K::WIN, {1}},
      {"win2AsRival", 150, 3, false, false, 0, false, K::WIN, any},
      {"win2WithCard", 150, 2, false, false, 0, false, K::WIN, any},
      {"earn200CultureVP", 100, 200, false, false, 0, false, K::CULTURE_VP, any},
      {"earn60ConquestVP", 100, 60, false, false, 0, false, K::CONQUEST_VP, any},
      {"knockout20Enemies", 100, 20, false, false, 0, false, K::KNOCKOUTS, any},
      {"activate60Abilities", 100, 60, false, false, 0, false, K::ABILITIES, any},
      {"win2Hard", 150, 2, false, false, 0, false, K::WIN, {1}},
      {"complete2Friend", 150, 2, false, false, 0, false, K::COMPLETE, friends},
      {"complete8AnyMode", 200, 8, false, false, 0, false, K::COMPLETE, any},
      {"iWin2Ziana", 0, 2, true, false, 2, false, K::WIN, any},
      {"iWin2Stone", 0, 2, true, false, 2, false, K::WIN, any},
      {"win4AsRival", 0, 6, false, false, 1, true, K::WIN, any},
      {"win3WithCard", 0, 4, false, false, 1, false, K::WIN, any},
  };
  auto it = std::find_if(quests.begin(), quests.end(), [&](const QuestReward& q) { return q.questID == questID; });
  return it == quests.end() ? nullptr : &*it;
}

int Economy::MonthlyRankReward(int64_t position, int64_t entryCount) {
  if (position <= 0 || entryCount <= 0) return 0;
  // The share of entries ranked below this one: position 1 of 4 gives 75 and pays 600. A lone
  // entry gets 0 and so the last band, 100. A position beyond entryCount turns negative and pays
  // nothing.
  float percentage = 100.0f - static_cast<float>(position) / static_cast<float>(entryCount) * 100.0f;
  static const std::pair<float, int> bands[] = {{95, 1000}, {90, 900}, {80, 750}, {65, 600},
                                                {50, 450},  {35, 300}, {20, 200}, {0, 100}};
  if (percentage < 0 || percentage > 100) return 0;
  // The first band reached wins, so the bands must stay in falling order.
  for (const auto& [from, coins] : bands)
    if (percentage >= from) return coins;
  return 0;
}

// Gives the tier that DrawGameReward takes, or -1 for no reward. The caller must stop at -1,
// because DrawGameReward would clamp it to tier 0 and pay.
int Economy::GameRewardTier(int gameType, const std::string& result) {
  bool won = result == "Won" || result == "WonByForfeit";
  bool lostOrTied = result == "Lost" || result == "Tied";
  if (!won && !lostOrTied) return -1;  // a forfeit or an early leave pays nothing
  switch (gameType) {
    case 1: case 2: case 3: return won ? 2 : 1;  // the hard computer and the ladder
    case 4: case 5: case 6: return won ? 1 : 0;  // a friend, the normal computer, a campaign level
    default: return -1;                          // tutorials, pass and play
  }
}

std::optional<Economy> Economy::Load(std::string& error) {
  auto cards = TextAssets::Load("cards.csv");
  auto rivals = TextAssets::Load("rivals.csv");
  if (!cards || !rivals) {
    error = "cannot read cards.csv and rivals.csv from " + TextAssets::folder().string();
    return std::nullopt;
  }
  Economy economy;
  for (const auto& row : Rows(*cards)) {
    // The length check makes row[25], the ID column, safe to read.
    if (row.size() < 26 || row[0] == "...") continue;
    int rarity = Number(row[5]);
    // Every card kept gets a rarity here, in a pack or not, so DrawCardPack can look up any pack
    // card with at() without a throw.
    economy.cardRarity[row[25]] = rarity;
    if (row[7] == "1" && rarity >= 1 && rarity <= 3) economy.packCards.push_back(row[25]);
  }
  for (const auto& row : Rows(*rivals)) {
    if (row.size() < 13 || row[0] == "...") continue;
    int rarity = Number(row[2]);
    if (rarity == 4 || rarity == 5) economy.rivals.emplace_back(row[12], rarity);
  }
  // One card and one rival are enough to pass; a single rarity may still be empty, and
  // DrawCardPack copes with that.
  if (economy.packCards.empty() || economy.rivals.empty()) {
    error = "the card and rival tables hold no pack cards or rivals";
    return std::nullopt;
  }
  return economy;
}

int Economy::RivalRarity(const std::string& rivalID) const {
  for (const auto& [id, rarity] : rivals)
    if (id == rivalID) return rarity;
  return 0;
}

// Only reads the profile, and throws when one of its keys is missing. Adding the cards, copies and
// science, and updating packsSinceEpic from hasEpic, is left to the caller.
DrawnPack DrawCardPack(const nlohmann::json& profile, const Economy& economy, std::mt19937_64& rng) {
  std::set<std::string> owned;
  for (const auto& id : profile.at("unlockedCards")) owned.insert(id.get<std::string>());
  std::map<std::string, int> rivalXP;
  for (const auto& rival : profile.at("unlockedRivals")) rivalXP[rival.at("rivalID")] = rival.at("xp").get<int>();

  DrawnPack pack;
  bool forceEpic = profile.at("packsSinceEpic").get<int>() >= Economy::kMaxPacksWithoutEpic;
  // The list must not be empty, or size() - 1 would wrap around; each call below checks first.
  auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
  };
  // One rarity of those given, by their chances; the last when rounding leaves none.
  auto draw = [&](std::initializer_list<int> rarities) {
    // Scaling to the total lets a part of the rarities be drawn: for {3, 5} it is 0.03, so r below
    // 0.01 gives 3 and the rest 5, one to two.
    float total = 0, sum = 0;
    for (int rarity : rarities) total += Economy::ChancePerRarity(rarity);
    float r = std::uniform_real_distribution<float>(0, total)(rng);
    for (int rarity : rarities) {
      sum += Economy::ChancePerRarity(rarity);
      if (r < sum) return rarity;
    }
    return *(rarities.end() - 1);
  };
  for (int item = 0; item < Economy::kCardsPerPack; ++item) {
    // A forced epic is always the first item, since it sets hasEpic at once; the later items use
    // the normal chances.
    int rarity = forceEpic && !pack.hasEpic ? draw({3, 5}) : draw({1, 2, 3, 4, 5});
    if (rarity == 3 || rarity == 5) pack.hasEpic = true;
    if (rarity <= 3) {
      // Prefer what the player lacks and the pack does not hold yet; else recycle a drawn copy.
      std::vector<std::string> lacking, ofRarity;
      for (const auto& id : economy.packCards) {
        if (economy.cardRarity.at(id) != rarity) continue;
        bool inPack = std::count(pack.cardIDs.begin(), pack.cardIDs.end(), id) ||
                      std::count(pack.recycledCardIDs.begin(), pack.recycledCardIDs.end(), id);
        // No card comes twice in a pack. If the pack already holds all cards of this rarity, the
        // item adds nothing.
        if (inPack) continue;
        ofRarity.push_back(id);
        if (!owned.count(id)) lacking.push_back(id);
      }
      if (!lacking.empty()) {
        pack.cardIDs.push_back(pick(lacking));
      } else if (!ofRarity.empty()) {
        pack.recycledCardIDs.push_back(pick(ofRarity));
        pack.science += Economy::ScienceGainPerRarity(rarity);
      }
    } else {
      std::vector<std::string> below, ofRarity;
      for (const auto& [id, r] : economy.rivals) {
        if (r != rarity) continue;
        ofRarity.push_back(id);
        auto copies = pack.rivalCopies.find(id);
        // Copies drawn earlier in this pack count too, so a rival cannot pass the maximum of 8:
        // with 7 XP stored, one copy fills it and the next goes to another rival.
        int xp = (rivalXP.count(id) ? rivalXP.at(id) : 0) + (copies != pack.rivalCopies.end() ? copies->second : 0);
        if (xp < Economy::MaxRivalXP()) below.push_back(id);
      }
      if (!below.empty()) {
        ++pack.rivalCopies[pick(below)];
      } else if (!ofRarity.empty()) {
        // Every rival of this rarity is full, so the copy is counted apart and pays science
        // instead, 125 for rarity 5.
        ++pack.rivalExcess[pick(ofRarity)];
        pack.science += Economy::ScienceGainPerRarity(rarity);
      }
    }
  }
  return pack;
}

}  // namespace korvath::server
