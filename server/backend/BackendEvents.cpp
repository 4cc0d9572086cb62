#include "server/backend/BackendEvents.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <set>

#include "engine/ReplayLog.h"
#include "metagame/GameRewardSelector.h"
#include "server/backend/AllianceEvents.h"
#include "server/backend/AnalyticsStore.h"
#include "server/backend/BackendError.h"
#include "server/backend/Credentials.h"
#include "services/UserStatsManager.h"

namespace korvath::server {

using nlohmann::json;

// ---- typed attributes --------------------------------------------------------------------------

int Int(const json& attributes, const char* key) {
  auto it = attributes.find(key);
  // Above the signed 64-bit range a number is unsigned; read as signed it would wrap.
  bool inRange = it != attributes.end() && it->is_number_integer() &&
                 (it->is_number_unsigned() ? it->get<uint64_t>() <= uint64_t{std::numeric_limits<int>::max()}
                                           : it->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                                 it->get<int64_t>() <= std::numeric_limits<int>::max());
  if (!inRange) throw BackendError(BackendError::BAD_VALUE, std::string("Bad attribute ") + key);
  return it->get<int>();
}

bool IsPlainText(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    auto byte = [&](size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0; };
    unsigned char c = byte(i);
    if (c < 32 || c == 127) return false;                        // control characters, NUL
    if (c == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F) return false;  // U+0080..U+009F
    if (c == 0xD8 && byte(i + 1) == 0x9C) return false;         // U+061C, the Arabic letter mark
    if (c == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0x8E || byte(i + 2) == 0x8F ||
                                             (byte(i + 2) >= 0xAA && byte(i + 2) <= 0xAE)))
      return false;  // U+200E, U+200F and the embeddings and overrides U+202A..U+202E
    if (c == 0xE2 && byte(i + 1) == 0x81 && byte(i + 2) >= 0xA6 && byte(i + 2) <= 0xA9) return false;  // isolates
  }
  return true;
}

std::optional<int> OptionalInt(const json& attributes, const char* key) {
  if (!attributes.contains(key)) return std::nullopt;
  return Int(attributes, key);
}

// Ids, names and flags: printable text of bounded length.
std::string Text(const json& value, const char* key, size_t maxLength) {
  if (!value.is_string()) throw BackendError(BackendError::BAD_VALUE, std::string("Bad attribute ") + key);
  std::string text = value.get<std::string>();
  if (text.empty() || text.size() > maxLength || !IsPlainText(text))
    throw BackendError(BackendError::BAD_VALUE, std::string("Bad attribute ") + key);
  return text;
}

std::string Str(const json& attributes, const char* key, size_t maxLength) {
  auto it = attributes.find(key);
  if (it == attributes.end()) throw BackendError(BackendError::BAD_VALUE, std::string("Missing attribute ") + key);
  return Text(*it, key, maxLength);
}

namespace {

const json& Obj(const json& attributes, const char* key) {
  auto it = attributes.find(key);
  if (it == attributes.end() || !it->is_object())
    throw BackendError(BackendError::BAD_VALUE, std::string("Bad attribute ") + key);
  return *it;
}

std::vector<std::string> TextList(const json& object, const char* key, size_t maxItems) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_array() || it->size() > maxItems)
    throw BackendError(BackendError::BAD_VALUE, std::string("Bad attribute ") + key);
  std::vector<std::string> items;
  for (const auto& item : *it) items.push_back(Text(item, key));
  return items;
}

void RequireAdmin(const EventContext& context) {
  if (!context.account.admin()) throw BackendError(BackendError::NOT_ALLOWED, "Not allowed");
}

}  // namespace

// ---- the profile -------------------------------------------------------------------------------

int Get(const EventContext& context, const char* key) { return context.account.profile.at(key).get<int>(); }

void Set(EventContext& context, const char* key, int64_t value) {
  context.account.profile[key] = static_cast<int>(std::clamp<int64_t>(value, 0, Economy::kMaxCoins));
  context.changed = true;
}

namespace {

bool Contains(const json& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

json* Rival(EventContext& context, const std::string& rivalID) {
  for (auto& rival : context.account.profile["unlockedRivals"])
    if (rival["rivalID"] == rivalID) return &rival;
  return nullptr;
}

json* Campaign(EventContext& context, const std::string& campaignID) {
  for (auto& campaign : context.account.profile["ownedCampaigns"])
    if (campaign["campaignID"] == campaignID) return &campaign;
  return nullptr;
}

void SpendCoins(EventContext& context, int price) {
  if (Get(context, "coins") < price) throw BackendError(BackendError::NOT_ENOUGH, "Not enough coins");
  Set(context, "coins", Get(context, "coins") - int64_t{price});
}

void SpendScience(EventContext& context, int price) {
  if (Get(context, "science") < price) throw BackendError(BackendError::NOT_ENOUGH, "Not enough science");
  Set(context, "science", Get(context, "science") - int64_t{price});
}

bool Owns(const EventContext& context, const std::string& cardID) {
  auto rarity = context.economy.cardRarity.find(cardID);
  return rarity != context.economy.cardRarity.end() &&
         (rarity->second == 0 || Contains(context.account.profile["unlockedCards"], cardID));
}

}  // namespace

json Keys(const EventContext& context, std::initializer_list<const char*> keys) {
  json data = json::object();
  for (const char* key : keys) data[key] = context.account.profile.at(key);
  return data;
}

namespace {

// ---- currencies and packs -----------------------------------------------------------------------

// The developer console's coins: admins only. Players earn coins through the claims below, whose
// amounts are the server's.
json AddCoins(EventContext& context) {
  Set(context, "coins", int64_t{Get(context, "coins")} + Int(context.attributes, "coins"));
  return Keys(context, {"coins"});
}

// Books coins the server decided; the answer has the keys and the coins granted.
json Granted(EventContext& context, int coins, std::initializer_list<const char*> keys) {
  Set(context, "coins", int64_t{Get(context, "coins")} + coins);
  json data = Keys(context, keys);
  data["coinsGranted"] = coins;
  return data;
}

// A reward item: a card (its science when it is owned already), or copies of a rival card up to
// the rival's maximum experience, the copies beyond it turned into science as a pack turns them.
// Says what it booked.
json GrantItem(EventContext& context, const std::string& rewardID, int rivalCopies) {
  json& profile = context.account.profile;
  int science = 0;
  json granted;
  if (rivalCopies == 0) {
    if (Owns(context, rewardID)) science = Economy::ScienceGainPerRarity(context.economy.cardRarity.at(rewardID));
    else profile["unlockedCards"].push_back(rewardID);
    granted = {{"cardID", rewardID}};
  } else {
    json* rival = Rival(context, rewardID);
    if (!rival) {
      profile["unlockedRivals"].push_back({{"rivalID", rewardID}, {"xp", 0}, {"pinnedCards", json::array()}});
      rival = &profile["unlockedRivals"].back();
    }
    int xp = (*rival)["xp"].get<int>();
    int added = std::clamp(Economy::MaxRivalXP() - xp, 0, rivalCopies);
    (*rival)["xp"] = xp + added;
    science = (rivalCopies - added) * Economy::ScienceGainPerRarity(context.economy.RivalRarity(rewardID));
    granted = {{"rivalID", rewardID}, {"addedXP", added}, {"excessXP", rivalCopies - added}};
  }
  Set(context, "science", int64_t{Get(context, "science")} + science);
  granted["science"] = science;
  return granted;
}

// The claimable departure of a quest (SetCurrentQuests), if there is one.
json::iterator FindClaimable(json& claimable, const std::string& questID) {
  return std::find_if(claimable.begin(), claimable.end(),
                      [&](const json& entry) { return entry.is_object() && entry.value("questID", "") == questID; });
}

// A tutorial's first-completion reward: once per tutorial of the game the account has completed.
json ClaimTutorialReward(EventContext& context) {
  std::string tutorialID = Str(context.attributes, "tutorialID");
  const auto& known = Economy::kRewardedTutorials;
  if (std::find(known.begin(), known.end(), tutorialID) == known.end())
    throw BackendError(BackendError::BAD_VALUE, "Unknown tutorial");
  json& profile = context.account.profile;
  if (!Contains(profile["tutorialsCompleted"], tutorialID))
    throw BackendError(BackendError::NOT_ALLOWED, "Tutorial not completed");
  if (!profile.contains("rewardedTutorials")) profile["rewardedTutorials"] = json::array();
  if (Contains(profile["rewardedTutorials"], tutorialID)) throw BackendError(BackendError::ALREADY_DONE, "Already claimed");
  profile["rewardedTutorials"].push_back(tutorialID);
  return Granted(context, Economy::kCoinsPerTutorial, {"coins"});
}

// A quest's reward: the quest must have left the quest list complete by the stored record (see
// SetCurrentQuests); each such departure pays once, an intro quest once per account. The answer
// says what was granted: the quest's coins, or its rival copies as a campaign level grants them.
json ClaimQuestReward(EventContext& context) {
  std::string questID = Str(context.attributes, "questID");
  const Economy::QuestReward* quest = Economy::FindQuestReward(questID);
  if (!quest) throw BackendError(BackendError::BAD_VALUE, "Unknown quest");
  json& profile = context.account.profile;
  if (!profile.contains("claimableQuests")) throw BackendError(BackendError::NOT_ALLOWED, "No completed quest to claim");
  json& claimable = profile["claimableQuests"];
  auto it = FindClaimable(claimable, questID);
  if (it == claimable.end()) throw BackendError(BackendError::NOT_ALLOWED, "No completed quest to claim");
  const std::string rewardRivalID = it->value("rewardRivalID", "");
  claimable.erase(it);
  if (quest->intro) profile["rewardedIntroQuests"].push_back(questID);
  json granted = quest->rivalCopies > 0 ? GrantItem(context, rewardRivalID, quest->rivalCopies) : json{{"coins", quest->coins}};
  json data = Granted(context, quest->coins, {"coins", "science", "unlockedCards", "unlockedRivals"});
  data["granted"] = granted;
  return data;
}

json AddScience(EventContext& context) {
  RequireAdmin(context);
  Set(context, "science", int64_t{Get(context, "science")} + Int(context.attributes, "science"));
  return Keys(context, {"science"});
}

json BuyCardPack(EventContext& context) {
  int packs = Int(context.attributes, "cardPacks");
  if (packs < 1 || packs > Economy::kMaxPacksPerPurchase || Get(context, "cardPacks") + packs > Economy::kMaxCardPacks)
    throw BackendError(BackendError::BAD_VALUE, "Bad number of card packs");
  int price = packs * Economy::kCardPackPrice;
  // The client names the price it showed; a different one is refused rather than charged.
  if (Int(context.attributes, "coins") != price) throw BackendError(BackendError::BAD_VALUE, "Wrong price");
  SpendCoins(context, price);
  Set(context, "cardPacks", Get(context, "cardPacks") + packs);
  return Keys(context, {"coins", "cardPacks"});
}

// The server draws the pack; what the client sends of its contents is not used. The answer's
// "pack" tells what was drawn, with the science each recycled card and excess rival copy gave.
json OpenCardPack(EventContext& context) {
  if (Get(context, "cardPacks") < 1) throw BackendError(BackendError::NOT_ENOUGH, "No card pack to open");
  DrawnPack pack = DrawCardPack(context.account.profile, context.economy, context.rng);
  json& profile = context.account.profile;
  Set(context, "cardPacks", Get(context, "cardPacks") - 1);
  Set(context, "packsSinceEpic", pack.hasEpic ? 0 : Get(context, "packsSinceEpic") + 1);
  Set(context, "science", int64_t{Get(context, "science")} + pack.science);
  for (const auto& id : pack.cardIDs) profile["unlockedCards"].push_back(id);
  json rivalDatas = json::array();
  for (const auto& [rivalID, copies] : pack.rivalCopies) {
    json* rival = Rival(context, rivalID);
    if (!rival) {
      profile["unlockedRivals"].push_back({{"rivalID", rivalID}, {"xp", 0}, {"pinnedCards", json::array()}});
      rival = &profile["unlockedRivals"].back();
    }
    (*rival)["xp"] = (*rival)["xp"].get<int>() + copies;
    rivalDatas.push_back({{"rivalID", rivalID}, {"addedXP", copies}, {"excessXP", 0}, {"scienceGain", 0}});
  }
  for (const auto& [rivalID, excess] : pack.rivalExcess)
    rivalDatas.push_back({{"rivalID", rivalID}, {"addedXP", 0}, {"excessXP", excess},
                          {"scienceGain", Economy::ScienceGainPerRarity(context.economy.RivalRarity(rivalID))}});
  json recycledScience = json::array();
  for (const auto& cardID : pack.recycledCardIDs)
    recycledScience.push_back(Economy::ScienceGainPerRarity(context.economy.cardRarity.at(cardID)));
  json data = Keys(context, {"cardPacks", "packsSinceEpic", "science", "unlockedCards", "unlockedRivals"});
  data["pack"] = {{"cardIDs", pack.cardIDs},
                  {"recycledCardIDs", pack.recycledCardIDs},
                  {"recycledScience", recycledScience},
                  {"rivalDatas", rivalDatas},
                  {"hasEpic", pack.hasEpic}};
  return data;
}

json CraftCard(EventContext& context) {
  std::string cardID = Str(context.attributes, "cardID");
  if (!context.economy.IsCard(cardID) || context.economy.cardRarity.at(cardID) < 1)
    throw BackendError(BackendError::BAD_VALUE, "Unknown card");
  if (Owns(context, cardID)) throw BackendError(BackendError::ALREADY_DONE, "Card already unlocked");
  int price = Economy::ScienceCostPerRarity(context.economy.cardRarity.at(cardID));
  if (Int(context.attributes, "science") != price) throw BackendError(BackendError::BAD_VALUE, "Wrong price");
  SpendScience(context, price);
  context.account.profile["unlockedCards"].push_back(cardID);
  return Keys(context, {"science", "unlockedCards"});
}

// ---- flags and tutorials ------------------------------------------------------------------------

json AddFlag(EventContext& context) {
  std::string flag = Str(context.attributes, "flag");
  json& flags = context.account.profile["flags"];
  if (!Contains(flags, flag)) {
    if (flags.size() >= 256) throw BackendError(BackendError::BAD_VALUE, "Too many flags");
    flags.push_back(flag);
    context.changed = true;
  }
  return Keys(context, {"flags"});
}

json RemoveFlag(EventContext& context) {
  std::string flag = Str(context.attributes, "flag");
  json& flags = context.account.profile["flags"];
  auto it = std::find(flags.begin(), flags.end(), flag);
  if (it != flags.end()) {
    flags.erase(it);
    context.changed = true;
  }
  return Keys(context, {"flags"});
}


// ---- campaigns ---------------------------------------------------------------------------------

constexpr int kLevelsPerCampaign = Economy::kPartsPerCampaign * Economy::kLevelsPerCampaignPart;

json BuyCampaign(EventContext& context) {
  std::string campaignID = Str(context.attributes, "campaignID");
  if (!Economy::CampaignLevelReward(campaignID, 0)) throw BackendError(BackendError::BAD_VALUE, "Unknown campaign");
  int parts = Int(context.attributes, "numParts");
  json* campaign = Campaign(context, campaignID);
  int owned = campaign ? (*campaign)["numParts"].get<int>() : 0;
  if (parts <= owned || parts > Economy::kPartsPerCampaign)
    throw BackendError(BackendError::ALREADY_DONE, "Campaign part already owned");
  int price = (parts - owned) * Economy::kCampaignPartPrice;
  if (Int(context.attributes, "coins") != price) throw BackendError(BackendError::BAD_VALUE, "Wrong price");
  SpendCoins(context, price);
  if (!campaign) {
    context.account.profile["ownedCampaigns"].push_back(
        {{"campaignID", campaignID}, {"numParts", parts}, {"levelCompleted", -1}, {"levelClaimed", -1}});
  } else {
    (*campaign)["numParts"] = parts;
  }
  return Keys(context, {"coins", "ownedCampaigns"});
}

json& OwnedCampaign(EventContext& context) {
  json* campaign = Campaign(context, Str(context.attributes, "campaignID"));
  if (!campaign) throw BackendError(BackendError::NOT_ALLOWED, "Campaign not owned");
  return *campaign;
}

// A won level is booked from its checked match (BookMatch, OfflineMergeMatch); this only confirms
// a level the server has booked.
json SetCompletedCampaignLevel(EventContext& context) {
  json& campaign = OwnedCampaign(context);
  int level = Int(context.attributes, "levelCompleted");
  if (level < 0 || level > campaign["levelCompleted"].get<int>())
    throw BackendError(BackendError::NOT_ALLOWED, "Level not won");
  return Keys(context, {"ownedCampaigns"});
}

// The claim and its reward in one step (GrantItem); the answer says what was granted.
json ClaimCampaignReward(EventContext& context) {
  json& campaign = OwnedCampaign(context);
  int level = Int(context.attributes, "levelClaimed");
  auto reward = Economy::CampaignLevelReward(Str(context.attributes, "campaignID"), level);
  if (!reward) throw BackendError(BackendError::BAD_VALUE, "Unknown campaign level");
  if (level <= campaign["levelClaimed"].get<int>()) throw BackendError(BackendError::ALREADY_DONE, "Already claimed");
  if (level > campaign["levelCompleted"].get<int>()) throw BackendError(BackendError::NOT_ALLOWED, "Level not completed");
  campaign["levelClaimed"] = level;
  json granted = GrantItem(context, reward->rewardID, reward->rivalCopies);
  json data = Keys(context, {"ownedCampaigns", "science", "unlockedCards", "unlockedRivals"});
  data["granted"] = granted;
  return data;
}

// ---- rivals and quests --------------------------------------------------------------------------

// A rival's record: experience may only rise by buying slots with science at the table's price;
// pinned cards must be owned and fit the unlocked slots.
json SetRivalData(EventContext& context) {
  std::string rivalID = Str(context.attributes, "rivalID");
  int rarity = context.economy.RivalRarity(rivalID);
  if (!rarity) throw BackendError(BackendError::BAD_VALUE, "Unknown rival");
  const json& data = Obj(context.attributes, "data");
  int xp = Int(data, "xp");
  std::vector<std::string> pinned = TextList(data, "pinnedCards", 3);
  json* rival = Rival(context, rivalID);
  int oldXP = rival ? (*rival)["xp"].get<int>() : 0;
  if (xp < oldXP || xp > Economy::MaxRivalXP()) throw BackendError(BackendError::BAD_VALUE, "Bad experience");
  int price = (xp - oldXP) * Economy::ScienceCostPerRarity(rarity);
  if (Int(context.attributes, "scienceCost") != price) throw BackendError(BackendError::BAD_VALUE, "Wrong price");
  if (static_cast<int>(pinned.size()) > Economy::UnlockedSlots(xp))
    throw BackendError(BackendError::BAD_VALUE, "More pinned cards than slots");
  for (const auto& cardID : pinned)
    if (!Owns(context, cardID)) throw BackendError(BackendError::NOT_ALLOWED, "Card not owned");
  SpendScience(context, price);
  if (!rival) {
    context.account.profile["unlockedRivals"].push_back({{"rivalID", rivalID}});
    rival = &context.account.profile["unlockedRivals"].back();
  }
  (*rival)["xp"] = xp;
  (*rival)["pinnedCards"] = pinned;
  context.changed = true;
  return Keys(context, {"science", "unlockedRivals"});
}

json SetCurrentQuests(EventContext& context) {
  const json& list = Obj(context.attributes, "currentQuests");
  auto quests = list.find("quests");
  if (quests == list.end() || !quests->is_array() || quests->size() > 3)
    throw BackendError(BackendError::BAD_VALUE, "Bad attribute currentQuests");
  json& profile = context.account.profile;
  auto same = [](const json& a, const json& b) {
    return a.value("questID", "") == b.value("questID", "") && a.value("rivalID", "") == b.value("rivalID", "") &&
           a.value("cardID", "") == b.value("cardID", "");
  };
  // The list is the client's; a quest's progress is the server's, booked from checked matches
  // (a new quest starts at 0).
  json stored = json::array();
  for (const auto& quest : *quests) {
    if (!quest.is_object()) throw BackendError(BackendError::BAD_VALUE, "Bad quest");
    json record = {{"questID", Text(quest.value("questID", json()), "questID")}, {"progress", 0}};
    for (const char* key : {"rivalID", "cardID", "rewardRivalID"})
      record[key] = quest.contains(key) && !quest[key].is_null() && quest[key] != "" ? Text(quest[key], key) : "";
    for (const auto& held : profile["currentQuests"])
      if (same(held, record)) record["progress"] = held.value("progress", 0);
    const Economy::QuestReward* table = Economy::FindQuestReward(record["questID"]);
    if (table && table->kind == Economy::QuestKind::VIEW_RULES && quest.contains("progress"))
      record["progress"] = std::max(record["progress"].get<int>(), std::min(Int(quest, "progress"), table->goal));
    stored.push_back(record);
  }
  // A quest that leaves the list complete by the stored record was claimed: its reward becomes
  // claimable once (ClaimQuestReward), rival copies for the rare rival the record names.
  for (const char* key : {"claimableQuests", "rewardedIntroQuests"})
    if (!profile.contains(key)) profile[key] = json::array();
  json& claimable = profile["claimableQuests"];
  for (const auto& old : profile["currentQuests"]) {
    const Economy::QuestReward* quest = Economy::FindQuestReward(old.value("questID", ""));
    if (!quest || std::any_of(stored.begin(), stored.end(), [&](const json& q) { return same(old, q); })) continue;
    if (quest->intro && (Contains(profile["rewardedIntroQuests"], quest->questID) ||
                         FindClaimable(claimable, quest->questID) != claimable.end()))
      continue;
    int progress = quest->countsTutorials ? static_cast<int>(profile["tutorialsCompleted"].size()) : old.value("progress", 0);
    std::string rewardRivalID = quest->ownRival ? old.value("rivalID", "") : old.value("rewardRivalID", "");
    if (quest->rivalCopies == 0) rewardRivalID.clear();
    else if (context.economy.RivalRarity(rewardRivalID) != Economy::kRareRivalRarity) continue;
    if (progress >= quest->goal && claimable.size() < 16)
      claimable.push_back({{"questID", quest->questID}, {"rewardRivalID", rewardRivalID}});
  }
  profile["currentQuests"] = stored;
  if (context.attributes.contains("completedIntroQuestID")) {
    std::string intro = Str(context.attributes, "completedIntroQuestID");
    if (!Contains(profile["completedIntroQuests"], intro) && profile["completedIntroQuests"].size() < 64)
      profile["completedIntroQuests"].push_back(intro);
  }
  for (const char* key : {"lastQuestTime", "lastQuestDismissTime"})
    if (auto time = OptionalInt(context.attributes, key)) {
      if (*time < 0 || *time > context.now + 300) throw BackendError(BackendError::BAD_VALUE, "Bad time");
      profile[key] = *time;
    }
  context.changed = true;
  return Keys(context, {"completedIntroQuests"});
}

// The packs opened offline and not yet merged with their cards.
constexpr const char* kOfflinePacksOpened = "offlinePacksOpened";

// ---- matches: dealt, checked, booked ----------------------------------------------------------

constexpr int kGameTypeTutorial = 0, kGameTypeMatch = 2, kGameTypeFakeMatch = 3, kGameTypeCampaign = 6,
              kGameTypePassAndPlay = 7;

// A campaign level id, "<campaign>_<index>": the campaign and the level's index; none for a level
// no campaign has.
std::optional<std::pair<std::string, int>> CampaignLevelOf(const std::string& levelID) {
  size_t cut = levelID.rfind('_');
  if (cut == std::string::npos || cut + 1 == levelID.size() || levelID.size() - cut > 3) return std::nullopt;
  int index = 0;
  for (char c : levelID.substr(cut + 1)) {
    if (c < '0' || c > '9') return std::nullopt;
    index = index * 10 + (c - '0');
  }
  std::string campaignID = levelID.substr(0, cut);
  if (!Economy::CampaignLevelReward(campaignID, index)) return std::nullopt;
  return std::make_pair(campaignID, index);
}

// A level the account may play now: its part is owned and the levels before it are won.
void RequirePlayable(EventContext& context, const std::string& levelID) {
  auto level = CampaignLevelOf(levelID);
  if (!level) throw BackendError(BackendError::BAD_VALUE, "Unknown campaign level");
  json* campaign = Campaign(context, level->first);
  if (!campaign || level->second >= (*campaign)["numParts"].get<int>() * Economy::kLevelsPerCampaignPart ||
      level->second > (*campaign)["levelCompleted"].get<int>() + 1)
    throw BackendError(BackendError::NOT_ALLOWED, "Level not playable");
}

// A rewarded match starts here: the server deals its seed, and only a record of a whole match
// played from that seed pays (BookMatch; a tutorial's, SetTutorialCompleted). The disguised
// computer game is played on the ticket of the online search it came from.
json StartMatch(EventContext& context) {
  int gameType = Int(context.attributes, "gameType");
  if (gameType < kGameTypeTutorial || gameType > kGameTypePassAndPlay || gameType == kGameTypeFakeMatch)
    throw BackendError(BackendError::BAD_VALUE, "No ticket for this kind of match");
  MatchTicket ticket;
  if (gameType == kGameTypeTutorial) {
    ticket.levelID = Str(context.attributes, "levelID");
    const auto& known = Economy::kRewardedTutorials;
    if (std::find(known.begin(), known.end(), ticket.levelID) == known.end())
      throw BackendError(BackendError::BAD_VALUE, "Unknown tutorial");
  } else if (gameType == kGameTypeCampaign) {
    ticket.levelID = Str(context.attributes, "levelID");
    RequirePlayable(context, ticket.levelID);
  }
  char id[33];
  std::snprintf(id, sizeof id, "%016llx%016llx", static_cast<unsigned long long>(context.rng()),
                static_cast<unsigned long long>(context.rng()));
  ticket.id = id;
  ticket.accountID = context.account.id;
  ticket.gameType = gameType;
  ticket.seed = std::uniform_int_distribution<int32_t>(1, std::numeric_limits<int32_t>::max() - 1)(context.rng);
  context.matches.AddTicket(ticket, context.now);
  return {{"ticketId", ticket.id}, {"seed", ticket.seed}};
}

// What a checked match earned by the server's tables, booked on the profile: quest progress (the
// statistics of the player's seat), a won campaign level and the ladder's outcome. Returns the
// tier of its chest, -1 for none.
int BookCheckedMatch(EventContext& context, int gameType, const CheckedMatch& match, int seat,
                     const std::string& resultWord) {
  const CheckedMatch::Seat& player = match.seats[static_cast<size_t>(seat)];
  const GameResult result = match.ResultOf(seat);
  const bool played = result == GameResult::WON || result == GameResult::LOST || result == GameResult::TIED;
  json& profile = context.account.profile;
  for (json& quest : profile["currentQuests"]) {
    const Economy::QuestReward* table = Economy::FindQuestReward(quest.value("questID", ""));
    if (!played || !table || table->kind == Economy::QuestKind::NONE) continue;
    const auto& types = table->gameTypes;
    const std::string rivalID = quest.value("rivalID", ""), cardID = quest.value("cardID", "");
    if (std::find(types.begin(), types.end(), gameType) == types.end() || (!rivalID.empty() && rivalID != player.rivalID) ||
        (!cardID.empty() && std::find(player.boughtCards.begin(), player.boughtCards.end(), cardID) == player.boughtCards.end()))
      continue;
    int progress = quest.value("progress", 0);
    if (progress >= table->goal) continue;
    int amount = 0;
    switch (table->kind) {
      case Economy::QuestKind::WIN: amount = result == GameResult::WON ? 1 : 0; break;
      case Economy::QuestKind::COMPLETE: amount = 1; break;
      case Economy::QuestKind::CULTURE_VP: amount = player.cultureVP; break;
      case Economy::QuestKind::CONQUEST_VP: amount = player.conquestVP; break;
      case Economy::QuestKind::KNOCKOUTS: amount = player.knockouts; break;
      case Economy::QuestKind::ABILITIES: amount = player.abilities; break;
      case Economy::QuestKind::NONE:
      case Economy::QuestKind::VIEW_RULES: break;
    }
    if (amount > 0) quest["progress"] = progress + amount;
  }
  if (gameType == kGameTypeCampaign && result == GameResult::WON) {
    auto level = CampaignLevelOf(match.levelID);
    json* campaign = level ? Campaign(context, level->first) : nullptr;
    if (campaign) (*campaign)["levelCompleted"] = std::max((*campaign)["levelCompleted"].get<int>(), level->second);
  }
  if (Economy::IsLadderGameType(gameType)) {
    // The outcome takes back the abandon booked at the start of the game; a forfeit keeps it.
    int64_t month = AccountStore::MonthNumber(context.now);
    auto stats = context.store.Month(context.account.id, month);
    auto booking = UserStatsManager::EndBooking(result);
    if (stats && stats->abandons > 0 && booking)
      context.store.AddToMonth(context.account.id, month,
                               MonthStats{booking->score, booking->win, booking->loss, booking->abandon, booking->tie});
  }
  context.changed = true;
  return Economy::GameRewardTier(gameType, resultWord);
}

// Plays the record; the match as the server saw it, for the seat of this account. Refused unless
// it is a whole match from the seed dealt (online: the match the room relayed on the ticket, the
// account on the seat whose device presented it), with the claimed result, in which the computer
// never left.
std::pair<CheckedMatch, int> CheckRecord(EventContext& context, int gameType, std::optional<int32_t> seed,
                                         const std::optional<std::string>& levelID, const RelayedMatch* relayed) {
  const std::string record = Str(context.attributes, "record", ReplayLog::LogForSerializing::MAX_RECORD_BYTES);
  const std::string resultWord = Str(context.attributes, "result");
  std::string why;
  std::optional<CheckedMatch> checked = context.checker.Check(record, why);
  auto refuse = [](const std::string& reason) {
    return BackendError(BackendError::NOT_ALLOWED, "Match not accepted: " + reason);
  };
  if (!checked) throw refuse(why);
  if (seed && checked->seed != *seed) throw refuse("not the seed dealt");
  if (levelID && checked->levelID != *levelID) throw refuse("not the level dealt");
  int seat = 0;
  const bool online = MatchTicket::Online(gameType);
  if (online) {
    if (!relayed || !relayed->Began(checked->log)) throw refuse("not the inputs the room relayed");
    seat = relayed->seat;
  }
  const bool computer = !online && gameType != kGameTypePassAndPlay;
  const bool opponentLeft = checked->seats[static_cast<size_t>(1 - seat)].left;
  if (computer && opponentLeft) throw refuse("the computer never leaves");
  if (GameRewardSelector::ResultWord(checked->ResultOf(seat), opponentLeft) != resultWord)
    throw refuse("not the match's result");
  return {std::move(*checked), seat};
}

// The account's seats (both in pass and play) were dealt from its own collection: every card,
// pinned ones too, owned or handed by the campaign level. Offline, the save may hold cards of
// packs opened offline, which the merge books after the matches whose coins bought them: such
// pack cards pass, no more than the packs the account held and could buy by then hold (three a
// pack, one epic each).
void RequireOwnCollection(EventContext& context, int gameType, const CheckedMatch& match, int seat, bool offline) {
  auto refuse = [](const std::string& reason) {
    return BackendError(BackendError::NOT_ALLOWED, "Match not accepted: " + reason);
  };
  const auto& packCards = context.economy.packCards;
  const int64_t packs = offline ? int64_t{Get(context, "cardPacks")} + Get(context, "coins") / Economy::kCardPackPrice : 0;
  for (int s = 0; s < 2; ++s) {
    if (s != seat && gameType != kGameTypePassAndPlay) continue;
    const CheckedMatch::Seat& player = match.seats[static_cast<size_t>(s)];
    std::set<std::string> fromOfflinePacks;
    int64_t epics = 0;
    auto allowed = [&](const std::string& cardID) {
      if (Owns(context, cardID) || std::find(match.levelCards.begin(), match.levelCards.end(), cardID) != match.levelCards.end())
        return true;
      if (!offline || std::find(packCards.begin(), packCards.end(), cardID) == packCards.end()) return false;
      if (fromOfflinePacks.insert(cardID).second && context.economy.cardRarity.at(cardID) == 3) ++epics;
      return true;
    };
    for (const auto* cards : {&player.unlockedCards, &player.pinnedCards})
      for (const std::string& cardID : *cards)
        if (!allowed(cardID)) throw refuse("a card the player does not own");
    if (static_cast<int64_t>(fromOfflinePacks.size()) > packs * Economy::kCardsPerPack || epics > packs)
      throw refuse("more new cards than the packs hold");
  }
}

json MatchKeys(const EventContext& context, const std::string& resultWord, int chestTier) {
  json data = Keys(context, {"currentQuests", "ownedCampaigns"});
  data["result"] = resultWord;
  data["chest"] = chestTier >= 0;
  return data;
}

// The end of a match on a ticket: its record is checked and what it earned booked, once.
json BookMatch(EventContext& context) {
  auto ticket = context.matches.Ticket(context.account.id, Str(context.attributes, "ticketId"), context.now);
  if (!ticket) throw BackendError(BackendError::NOT_ALLOWED, "No such match");
  if (ticket->state != MatchTicket::OPEN) throw BackendError(BackendError::ALREADY_DONE, "Match already booked");
  int gameType = Int(context.attributes, "gameType");
  // A tutorial is booked by its completion.
  if (ticket->gameType == kGameTypeTutorial ||
      (gameType != ticket->gameType && !(ticket->gameType == kGameTypeMatch && gameType == kGameTypeFakeMatch)))
    throw BackendError(BackendError::BAD_VALUE, "Not the kind of match dealt");
  // An online match is the one its room relayed on the ticket (its seed the master's), against
  // another account's ticket: the first one stored, else the one its room is relaying.
  std::optional<RelayedMatch> relayed;
  if (MatchTicket::Online(gameType)) {
    relayed = context.matches.Relayed(ticket->id, context.now);
    if (!relayed) relayed = context.relayed.Find(ticket->id);
    if (!relayed) throw BackendError(BackendError::NOT_ALLOWED, "Match not accepted: not played in a room");
    const int64_t opponent = relayed->accounts[static_cast<size_t>(1 - relayed->seat)];
    if (opponent == 0 || opponent == context.account.id)
      throw BackendError(BackendError::NOT_ALLOWED, "Match not accepted: not played against another player");
  }
  auto [checked, seat] = CheckRecord(context, gameType, relayed ? std::nullopt : std::optional(ticket->seed),
                                     std::optional(ticket->levelID), relayed ? &*relayed : nullptr);
  RequireOwnCollection(context, gameType, checked, seat, false);
  const std::string resultWord = Str(context.attributes, "result");
  int tier = BookCheckedMatch(context, gameType, checked, seat, resultWord);
  context.matches.SetTicketState(ticket->id, MatchTicket::BOOKED, tier);
  return MatchKeys(context, resultWord, tier);
}

// A tutorial's completion, booked from its record: played under the tutorial's script from the
// seed of the ticket dealt for it, to the script's end. Its reward is then claimed once
// (ClaimTutorialReward).
json SetTutorialCompleted(EventContext& context) {
  const std::string tutorialID = Str(context.attributes, "tutorialID");
  json& done = context.account.profile["tutorialsCompleted"];
  // Without a ticket (a tutorial finished offline, sent by the merge) nothing is booked: the
  // answer is the completions as they stand.
  if (Contains(done, tutorialID) || !context.attributes.contains("ticketId")) return Keys(context, {"tutorialsCompleted"});
  auto ticket = context.matches.Ticket(context.account.id, Str(context.attributes, "ticketId"), context.now);
  if (!ticket || ticket->gameType != kGameTypeTutorial || ticket->levelID != tutorialID)
    throw BackendError(BackendError::NOT_ALLOWED, "No such tutorial played");
  if (ticket->state != MatchTicket::OPEN) throw BackendError(BackendError::ALREADY_DONE, "Tutorial already booked");
  const std::string record = Str(context.attributes, "record", ReplayLog::LogForSerializing::MAX_RECORD_BYTES);
  std::string why;
  std::optional<int32_t> seed = context.checker.CheckTutorial(record, tutorialID, why);
  if (!seed) throw BackendError(BackendError::NOT_ALLOWED, "Tutorial not accepted: " + why);
  if (*seed != ticket->seed) throw BackendError(BackendError::NOT_ALLOWED, "Tutorial not accepted: not the seed dealt");
  context.matches.SetTicketState(ticket->id, MatchTicket::BOOKED, -1);
  done.push_back(tutorialID);
  context.changed = true;
  return Keys(context, {"tutorialsCompleted"});
}

// A booked match's chest, once: its coins from the tier's own table.
json ClaimGameReward(EventContext& context) {
  auto ticket = context.matches.Ticket(context.account.id, Str(context.attributes, "ticketId"), context.now);
  if (!ticket || ticket->state == MatchTicket::OPEN) throw BackendError(BackendError::NOT_ALLOWED, "No game to reward");
  if (ticket->state == MatchTicket::PAID) throw BackendError(BackendError::ALREADY_DONE, "Already claimed");
  if (ticket->chestTier < 0) throw BackendError(BackendError::NOT_ALLOWED, "No reward for this game");
  context.matches.SetTicketState(ticket->id, MatchTicket::PAID, ticket->chestTier);
  return Granted(context, Economy::DrawGameReward(ticket->chestTier, context.rng), {"coins"});
}

// A match played offline, from the save's records: checked like a dealt one (the seed is the
// device's), booked once, its chest paid at once. A day books at most kOfflineMatchesPerDay.
json OfflineMergeMatch(EventContext& context) {
  int gameType = Int(context.attributes, "gameType");
  if (gameType != 1 && gameType != 5 && gameType != kGameTypeCampaign && gameType != kGameTypePassAndPlay)
    throw BackendError(BackendError::BAD_VALUE, "Not a kind of match played offline");
  const std::string record = Str(context.attributes, "record", ReplayLog::LogForSerializing::MAX_RECORD_BYTES);
  const std::string hash = credentials::TokenHash(record);
  if (context.matches.RecordBooked(context.account.id, hash))
    throw BackendError(BackendError::ALREADY_DONE, "Match already booked");
  if (context.matches.RecordsSince(context.account.id, context.now - 24 * 3600) >= Economy::kOfflineMatchesPerDay)
    throw BackendError(BackendError::NOT_ALLOWED, "Too many offline matches");
  auto [checked, seat] = CheckRecord(context, gameType, std::nullopt, std::nullopt, nullptr);
  RequireOwnCollection(context, gameType, checked, seat, true);
  if (gameType == kGameTypeCampaign) RequirePlayable(context, checked.levelID);
  else if (!checked.levelID.empty()) throw BackendError(BackendError::NOT_ALLOWED, "Match not accepted: not a campaign match");
  const std::string resultWord = Str(context.attributes, "result");
  int tier = BookCheckedMatch(context, gameType, checked, seat, resultWord);
  context.matches.BookRecord(context.account.id, hash, context.now);
  json data = MatchKeys(context, resultWord, tier);
  int coins = tier >= 0 ? Economy::DrawGameReward(tier, context.rng) : 0;
  data.update(Granted(context, coins, {"coins", "currentQuests", "ownedCampaigns"}));
  return data;
}

// ---- the offline merge: differences, each bounded ------------------------------------------------

json OfflineMergeCompletedGames(EventContext& context) {
  int games = Int(context.attributes, "completedSoloGames");
  if (games < 0 || games > 1000) throw BackendError(BackendError::BAD_VALUE, "Bad game count");
  Set(context, "completedSoloGames", int64_t{Get(context, "completedSoloGames")} + games);
  return Keys(context, {"completedSoloGames"});
}

// Offline coins are earned by the save's match records (OfflineMergeMatch) and never by this
// difference: the merge books only what was spent. Packs bought offline cost their price, and the
// packs opened offline are what the save's new cards are held to (OfflineMergeUnlockedCards).
json OfflineMergeCurrencies(EventContext& context) {
  int packs = Int(context.attributes, "cardPacks");
  int opened = context.attributes.contains("packsOpened") ? Int(context.attributes, "packsOpened") : 0;
  int64_t bought = int64_t{packs} + opened;
  if (opened < 0 || opened > Get(context, "cardPacks") + bought || bought < 0 || bought > Economy::kMaxCardPacks)
    throw BackendError(BackendError::NOT_ALLOWED, "Amount not allowed");
  // The save's coin difference is not read: what offline play earned is paid by its records at
  // the server's draw, and what it spent is the packs it bought.
  int64_t spent = bought * Economy::kCardPackPrice;
  if (spent > Get(context, "coins")) throw BackendError(BackendError::NOT_ALLOWED, "Amount not allowed");
  Set(context, "coins", Get(context, "coins") - spent);
  Set(context, "cardPacks", int64_t{Get(context, "cardPacks")} + packs);
  Set(context, kOfflinePacksOpened, int64_t{context.account.profile.value(kOfflinePacksOpened, 0)} + opened);
  return Keys(context, {"coins", "cardPacks"});
}

// The cards the save unlocked offline, within what the packs opened offline can hold: three
// items a pack, of the cards packs give, at most one epic a pack. What is left of them stays for
// the next merge.
json OfflineMergeUnlockedCards(EventContext& context) {
  std::vector<std::string> cards = TextList(Obj(context.attributes, "data"), "cardIDs", Economy::kCardsPerPack * 10);
  int packs = context.account.profile.value(kOfflinePacksOpened, 0);
  int items = packs * Economy::kCardsPerPack, epics = packs;
  const auto& packCards = context.economy.packCards;
  for (const auto& cardID : cards) {
    if (!context.economy.IsCard(cardID)) throw BackendError(BackendError::BAD_VALUE, "Unknown card");
    if (Owns(context, cardID)) continue;
    bool epic = context.economy.cardRarity.at(cardID) == 3;
    if (std::find(packCards.begin(), packCards.end(), cardID) == packCards.end() || items == 0 || (epic && epics == 0))
      continue;
    context.account.profile["unlockedCards"].push_back(cardID);
    --items;
    if (epic) --epics;
  }
  // The packs are used up by this merge of their cards.
  Set(context, kOfflinePacksOpened, 0);
  return Keys(context, {"unlockedCards"});
}

json OfflineMergeOwnedCampaigns(EventContext& context) {
  json& campaign = OwnedCampaign(context);
  if (Int(context.attributes, "numParts") > campaign["numParts"].get<int>())
    throw BackendError(BackendError::NOT_ALLOWED, "Campaign progress not allowed");
  return Keys(context, {"ownedCampaigns"});
}

json OfflineMergeCompletedIntroQuests(EventContext& context) {
  json& done = context.account.profile["completedIntroQuests"];
  for (const auto& quest : TextList(Obj(context.attributes, "data"), "completedIntroQuests", 64))
    if (!Contains(done, quest) && done.size() < 64) done.push_back(quest);
  context.changed = true;
  return Keys(context, {"completedIntroQuests"});
}

// ---- the monthly ladder ------------------------------------------------------------------------

// The start of a ladder game: its penalty (-1 score while the month's is above 0) and an abandon,
// which the checked match's outcome takes back (BookMatch). An outcome sent here is refused: the
// ladder books only what a match showed.
json UpdateUserStats(EventContext& context) {
  MonthStats delta{Int(context.attributes, "score"), Int(context.attributes, "wins"), Int(context.attributes, "losses"),
                   Int(context.attributes, "abandons"), Int(context.attributes, "ties")};
  if (delta.wins != 0 || delta.losses != 0 || delta.ties != 0 || delta.abandons != 1)
    throw BackendError(BackendError::NOT_ALLOWED, "Outcomes are booked from the match");
  if (delta.score != -1 && delta.score != 0) throw BackendError(BackendError::BAD_VALUE, "Bad statistics");
  context.store.AddToMonth(context.account.id, AccountStore::MonthNumber(context.now), delta);
  // The start of a game counts it as played.
  Set(context, "completedMPGames", int64_t{Get(context, "completedMPGames")} + 1);
  return json::object();
}

json GetUserStats(EventContext& context) {
  std::string monthType = Str(context.attributes, "monthType");
  int64_t month = AccountStore::MonthNumber(context.now);
  if (monthType == "previous") return MonthKeys(context.store, context.account.id, month - 1);
  if (monthType == "current") return MonthKeys(context.store, context.account.id, month);
  if (monthType == "best") {
    auto best = context.store.BestMonth(context.account.id);
    return MonthKeys(context.store, context.account.id, best ? best->first : month);
  }
  return {{"result", "unknown month type"}};
}

// Once per calendar month (year and month): the coins of the previous month's rank on the stored
// leaderboard, granted with the claim. The science of the claim is the panel's 0.
json ClaimMonthlyStatsReward(EventContext& context) {
  if (Int(context.attributes, "science") != 0) throw BackendError(BackendError::NOT_ALLOWED, "Amount not allowed");
  int last = Get(context, "lastMonthlyStatsRewardTime");
  int64_t month = AccountStore::MonthNumber(context.now);
  if (last > 0 && AccountStore::MonthNumber(last) == month)
    throw BackendError(BackendError::ALREADY_DONE, "Already claimed this month");
  auto previous = context.store.Month(context.account.id, month - 1);
  int coins = previous ? Economy::MonthlyRankReward(previous->position, previous->entryCount) : 0;
  context.account.profile["lastMonthlyStatsRewardTime"] = static_cast<int>(context.now);
  context.changed = true;
  return Granted(context, coins, {"lastMonthlyStatsRewardTime", "science", "coins"});
}

// ---- account settings and controls ---------------------------------------------------------------

json VersionCheck(EventContext& context) { return {{"MinimumAPIVersion", context.minimumAPIVersion}}; }

json AddVendor(EventContext& context) {
  std::string vendor = Str(context.attributes, "vendor", 32);
  json& vendors = context.account.profile["vendors"];
  if (!Contains(vendors, vendor) && vendors.size() < 16) {
    vendors.push_back(vendor);
    context.changed = true;
  }
  return {{"vendors", vendors}};
}

json SaveEmail(EventContext& context) {
  std::string email = Str(context.attributes, "email", 254);
  auto at = email.find('@');
  if (at == std::string::npos || at == 0 || at + 1 == email.size() || email.find(' ') != std::string::npos)
    throw BackendError(BackendError::BAD_VALUE, "Bad e-mail address");
  context.store.SetEmail(context.account.id, email);
  return json::object();
}

json ChangeMyPassword(EventContext& context) {
  std::string current = Str(context.attributes, "currentPassword", 256);
  std::string password = Str(context.attributes, "password", 256);
  if (password.size() < 6) throw BackendError(BackendError::BAD_VALUE, "Password too short");
  auto hash = context.store.PasswordHash(context.account.id);
  if (!hash || !credentials::VerifyPassword(*hash, current))
    throw BackendError(BackendError::BAD_CREDENTIALS, "Wrong password");
  context.store.SetPasswordHash(context.account.id, credentials::HashPassword(password));
  // Other devices signed in with the old password must sign in again.
  context.store.DropSessions(context.account.id);
  context.store.AddSession(context.tokenHash, context.account.id, context.now + AccountStore::kSessionSeconds);
  return json::object();
}

json SaveMetrics(EventContext& context) {
  context.store.SaveMetrics(context.account.id, context.now, Obj(context.attributes, "data").dump());
  return json::object();
}

json ResetUser(EventContext& context) {
  RequireAdmin(context);
  int saves = Get(context, "serverSaveCount");
  context.account.profile = AccountStore::NewProfile();
  context.account.profile["serverSaveCount"] = saves;
  context.store.ResetStats(context.account.id);
  context.changed = true;
  return json::object();
}

// Adds to this month's leaderboard 20 stand-in entries (accounts -1 to -20).
json TestPopulateLeaderboard(EventContext& context) {
  RequireAdmin(context);
  int64_t month = AccountStore::MonthNumber(context.now);
  for (int64_t i = 1; i <= 20; ++i) {
    context.store.AddToMonth(-i, month, MonthStats{static_cast<int64_t>(std::uniform_int_distribution<int>(0, 60)(context.rng)),
                                                   static_cast<int64_t>(i), 0, 0, 0});
  }
  return {{"result", "added 20 leaderboard entries"}};
}

// ---- the operators' watch ------------------------------------------------------------------------

// The most recent analytics events, newest first: when, who, what, its sub-category and value.
json GetRecentEvents(EventContext& context) {
  int count = std::clamp(Int(context.attributes, "count"), 1, 100);
  json results = json::array();
  for (const AnalyticsEvent& event : AnalyticsStore(context.store.db()).Recent(count, true)) {
    std::time_t time = static_cast<std::time_t>(event.received);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &utc);
    json properties = json::parse(event.properties, nullptr, false);
    if (!properties.is_object()) properties = json::object();
    json record = {{"timestamp", when}, {"userName", event.userName}, {"category", event.eventType}};
    record["sc"] = properties.contains("sc") && properties["sc"].is_string() ? properties["sc"] : json("");
    if (properties.contains("value") && properties["value"].is_number_integer()) record["value"] = properties["value"];
    results.push_back(std::move(record));
  }
  return {{"results", results}};
}

const std::map<std::string, EventEntry>& Catalogue() {
  static const std::map<std::string, EventEntry> events = {
      {"AddCoins", {AddCoins, true, false, true}},
      {"AddScience", {AddScience, true}},
      {"ClaimTutorialReward", {ClaimTutorialReward, false, false, true}},
      {"ClaimGameReward", {ClaimGameReward, false, false, true}},
      {"ClaimQuestReward", {ClaimQuestReward, false, false, true}},
      {"SetTutorialCompleted", {SetTutorialCompleted, false, false, true}},
      {"AddFlag", {AddFlag}},
      {"RemoveFlag", {RemoveFlag}},
      {"CraftCard", {CraftCard, false, false, true}},
      {"BuyCardPack", {BuyCardPack, false, false, true}},
      {"BuyCampaign", {BuyCampaign, false, false, true}},
      {"SetCompletedCampaignLevel", {SetCompletedCampaignLevel}},
      {"ClaimCampaignReward", {ClaimCampaignReward, false, false, true}},
      {"SetRivalData", {SetRivalData, false, false, true}},
      {"OpenCardPack", {OpenCardPack, false, false, true}},
      {"SetCurrentQuests", {SetCurrentQuests}},
      {"OfflineMergeCompletedGames", {OfflineMergeCompletedGames, false, false, true}},
      {"OfflineMergeCurrencies", {OfflineMergeCurrencies, false, false, true}},
      {"OfflineMergeUnlockedCards", {OfflineMergeUnlockedCards, false, false, true}},
      {"OfflineMergeOwnedCampaigns", {OfflineMergeOwnedCampaigns, false, false, true}},
      {"OfflineMergeCompletedIntroQuests", {OfflineMergeCompletedIntroQuests}},
      {"StartMatch", {StartMatch}},
      {"BookMatch", {BookMatch, false, false, true}},
      {"OfflineMergeMatch", {OfflineMergeMatch, false, false, true}},
      {"GetUserStats", {GetUserStats}},
      {"UpdateUserStats", {UpdateUserStats, false, false, true}},
      {"ClaimMonthlyStatsReward", {ClaimMonthlyStatsReward, false, false, true}},
      {"ResetUser", {ResetUser, true}},
      {"TestPopulateLeaderboard", {TestPopulateLeaderboard, true}},
      {"VersionCheck", {VersionCheck}},
      {"AddVendor", {AddVendor}},
      {"SaveEmail", {SaveEmail}},
      {"ChangeMyPassword", {ChangeMyPassword}},
      {"SaveMetrics", {SaveMetrics}},
      {"GetRecentEvents", {GetRecentEvents, false, true}},
  };
  return events;
}

}  // namespace

const EventEntry* FindEvent(const std::string& eventKey) {
  auto it = Catalogue().find(eventKey);
  return it == Catalogue().end() ? FindAllianceEvent(eventKey) : &it->second;
}

json MonthKeys(AccountStore& store, int64_t accountID, int64_t month) {
  // Without an entry of its own the player has no position, but the leaderboard still has its size.
  MonthStats stats = store.Month(accountID, month).value_or(MonthStats{0, 0, 0, 0, 0, 0, store.Entries(month)});
  return {{"result", "success"},      {"score", stats.score},       {"wins", stats.wins},
          {"losses", stats.losses},   {"abandons", stats.abandons}, {"ties", stats.ties},
          {"position", stats.position}, {"leaderboardEntryCount", stats.entryCount}};
}

}  // namespace korvath::server
