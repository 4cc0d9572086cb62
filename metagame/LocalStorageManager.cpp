/*
 * Keeps the player's profile in a save file, books offline play straight into that profile, and
 * merges the save into an account once one is loaded. The offline methods fetch the menu's
 * profile, change it and end in SaveUser, which holds back the save file while a merge runs. A
 * merge starts in MergeOfflineDataIntoUser and then circles through TryMergeOfflineDataIntoUser:
 * FindMergeStep picks one difference, the backend is sent it, and its completion looks for the
 * next. FinishMerge ends the circle and writes the save. mergeRun_ numbers the merges, so late
 * callbacks of an older one do nothing.
 */
#include "metagame/LocalStorageManager.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "cards/GameData.h"
#include "metagame/MetagameManager.h"
#include "metagame/ProfileBackend.h"
#include "metagame/QuestManager.h"
#include "platform/console/DevConsole.h"
#include "platform/files/FileStore.h"
#include "platform/runtime/Log.h"
#include "presentation/AudioManager.h"
#include "presentation/DialogManager.h"
#include "scripted/CampaignManager.h"
#include "services/AnalyticsClient.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The counterpart of LoadIntoUser: a field added here must be restored there too, or it is lost at
// the next start. Science and the stored rival are not part of this record; WriteChoices keeps
// them in a file of their own.
LocalUserData FromProfile(const User& user) {
  LocalUserData d;
  d.userID = user.userID;
  d.displayName = user.displayName;
  d.coins = user.coins();
  d.cardPacks = user.cardPacks;
  d.unlockedCards = user.unlockedCards();
  d.tutorialsCompleted = user.tutorialsCompleted;
  d.flags = user.flags;
  d.ownedCampaigns = user.ownedCampaigns;
  d.currentQuests = user.currentQuests;
  d.completedIntroQuests = user.completedIntroQuests;
  d.lastQuestTime = user.lastQuestTime;
  d.lastQuestDismissTime = user.lastQuestDismissTime;
  d.unlockedRivals = user.unlockedRivals;
  d.completedSoloGames = user.completedSoloGames;
  d.serverSaveCount = user.serverSaveCount;
  d.hasLocalSave = user.hasLocalSave;
  return d;
}

void ApplyAudioAndBattery(const User& user) {
  // The two sound flags say what is switched off, so a profile without any flags plays both music
  // and effects.
  if (AudioManager::instance)
    AudioManager::instance->InitFromUserData(!user.HasFlag(User::USERFLAG_SETTING_NO_MUSIC),
                                             !user.HasFlag(User::USERFLAG_SETTING_NO_SFX));
  if (MainMenuManager::instance) MainMenuManager::instance->UpdateBatterySaverEnabled(user.HasFlag(User::USERFLAG_SETTING_SAVE_BATTERY), false);
}

// An account that just loaded into the shell's profile lets the menus show their pop-ups.
void RunPopUpChain(User& user) {
  // The profiles are compared by address, so loading into a User object other than the menu's own
  // opens no pop-ups, even for the same account.
  MainMenuManager* menu = MainMenuManager::instance;
  if (menu && &menu->user == &user) menu->CheckAndShowAllDialogs(MainMenuManager::ShowDialogAfterAction::JustLoadedAccount);
}

// Takes 64 bits because the difference of two ints can leave the int range: 2147483647 - (-1) is
// 2147483648 and comes out as 2147483647.
int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// One step of the merge: what differs, how it is sent, and what its completion does first.
struct MergeStep {
  std::string key;  // the step and what it sends, to count repeated sends
  std::function<void(ProfileBackend&, ProfileBackend::Completion)> send;
  // Left empty by steps that have nothing to adjust; TryMergeOfflineDataIntoUser tests it before
  // calling.
  std::function<void(User&, LocalUserData&, bool success)> after;
};

bool QuestsDiffer(const User& user, const LocalUserData& save) {
  // Quests are compared slot by slot, so the same quests in another order count as different. An
  // empty list or a zero time in the save counts as nothing recorded: with no quests and both
  // times 0 in the save, the account's three quests are no difference.
  const auto& mine = save.currentQuests;
  const auto& theirs = user.currentQuests;
  if (!mine.empty() && mine.size() != theirs.size()) return true;
  if (mine.size() == theirs.size())
    for (size_t i = 0; i < mine.size(); ++i)
      if (mine[i].IsDifferentThan(theirs[i])) return true;
  return (save.lastQuestTime != 0 && save.lastQuestTime != user.lastQuestTime) ||
         (save.lastQuestDismissTime != 0 && save.lastQuestDismissTime != user.lastQuestDismissTime);
}

// The first difference between the save and the account, in the merge's order: first the
// records of offline matches, whose rewards the server books, then what the save holds, of the
// steps not sent yet in this merge.
std::optional<MergeStep> FindMergeStep(User& user, const LocalUserData& save, const OfflineMatches& offline,
                                       size_t passedBy, const std::set<std::string>& sent) {
  using Completion = ProfileBackend::Completion;
  // Records are found by position, not by a sent key. With records A, B and C, a refused A moves
  // passedBy to 1; a booked B is then erased, which leaves A and C, and position 1 is now C.
  if (passedBy < offline.matches.size()) {
    OfflineMatch match = offline.matches[passedBy];
    return MergeStep{"match " + std::to_string(passedBy),
                     [match](ProfileBackend& b, Completion done) { b.OfflineMergeMatch(match, done); },
                     [passedBy](User&, LocalUserData&, bool success) {
                       if (LocalStorageManager::instance) LocalStorageManager::instance->SettleOfflineMatch(passedBy, success);
                     }};
  }
  // Captures the set by reference, which is enough because it is used only during this search and
  // not inside the returned step.
  auto open = [&sent](const std::string& key) { return sent.count(key) == 0; };
  if (open("currencies") && (save.coins != user.coins() || save.cardPacks != user.cardPacks)) {
    // What is sent is the signed difference, not the new total: 120 coins in the save against 100
    // in the account sends 20, and 80 against 100 sends -20.
    int coins = ClampToInt(int64_t{save.coins} - user.coins());
    int packs = ClampToInt(int64_t{save.cardPacks} - user.cardPacks);
    return MergeStep{"currencies",
                     [=](ProfileBackend& b, Completion done) { b.OfflineMergeCurrencies(coins, packs, done); },
                     [](User& u, LocalUserData& s, bool success) {
                       // Only a booked difference is settled; a failed one is sent again.
                       if (!success) return;
                       // After a booking the save takes over the profile's amounts, so the rest of
                       // the merge compares equal currencies.
                       s.coins = u.coins();
                       s.cardPacks = u.cardPacks;
                     }};
  }
  // Tutorials and flags go one per step, and only from the save to the account: what the account
  // has and the save lacks gives no step.
  for (const std::string& id : save.tutorialsCompleted)
    if (!user.CompletedTutorial(id) && open("tutorial " + id))
      return MergeStep{"tutorial " + id, [=](ProfileBackend& b, Completion done) { b.SetTutorialCompleted(id, done); }, {}};
  for (const std::string& flag : save.flags)
    if (!user.HasFlag(flag) && open("flag " + flag))
      return MergeStep{"flag " + flag, [=](ProfileBackend& b, Completion done) { b.AddFlag(flag, done, true); }, {}};
  // All missing cards travel in one step, unlike tutorials and flags, so a single refusal covers
  // the whole list.
  std::vector<std::string> cards;
  for (const std::string& id : save.unlockedCards)
    if (!Contains(user.unlockedCards(), id)) cards.push_back(id);
  if (!cards.empty() && open("cards"))
    return MergeStep{"cards", [=](ProfileBackend& b, Completion done) { b.OfflineMergeUnlockedCards(cards, done); }, {}};
  // Only a rival with more experience in the save is sent. At equal or lower experience the
  // account's record stands, along with its pinned cards.
  for (const User::RivalData& rival : save.unlockedRivals)
    if (rival.xp > user.GetRivalData(rival.rivalID).xp && open("rival " + rival.rivalID))
      return MergeStep{"rival " + rival.rivalID,
                       [=](ProfileBackend& b, Completion done) { b.SetRivalData(rival.rivalID, rival, 0, done, false, false); },
                       {}};
  std::vector<std::string> intro;
  for (const std::string& id : save.completedIntroQuests)
    if (!Contains(user.completedIntroQuests, id)) intro.push_back(id);
  if (!intro.empty() && open("intro quests"))
    return MergeStep{"intro quests",
                     [=](ProfileBackend& b, Completion done) { b.OfflineMergeCompletedIntroQuests(intro, done); }, {}};
  if (open("quests") && QuestsDiffer(user, save)) {
    // The profile takes the save's quests before they are sent; a failed send gives them back,
    // so the step is tried again.
    std::vector<User::QuestData> before = user.currentQuests;
    int beforeTime = user.lastQuestTime;
    int beforeDismiss = user.lastQuestDismissTime;
    user.currentQuests = save.currentQuests;
    user.lastQuestTime = save.lastQuestTime;
    user.lastQuestDismissTime = save.lastQuestDismissTime;
    std::vector<User::QuestData> quests = save.currentQuests;
    int time = save.lastQuestTime;
    int dismiss = save.lastQuestDismissTime;
    return MergeStep{"quests",
                     [=](ProfileBackend& b, Completion done) { b.SetCurrentQuests(quests, std::nullopt, time, dismiss, done); },
                     [=](User& u, LocalUserData&, bool success) {
                       if (success) return;
                       u.currentQuests = before;
                       u.lastQuestTime = beforeTime;
                       u.lastQuestDismissTime = beforeDismiss;
                     }};
  }
  for (const User::OwnedCampaignData& c : save.ownedCampaigns) {
    // Passing false asks for an existing record only, so the result can be null; a campaign the
    // account lacks then counts as a difference.
    const User::OwnedCampaignData* own = user.GetOwnedCampaignDataByID(c.campaignID, false);
    // One number ahead is enough to send all three of the save's. A save with 2 parts, level 5
    // completed and 3 claimed, against an account with 3, 4 and 4, differs by the completed level
    // and sends 2, 5 and 3.
    if ((!own || own->numParts < c.numParts || own->levelCompleted < c.levelCompleted || own->levelClaimed < c.levelClaimed) &&
        open("campaign " + c.campaignID))
      return MergeStep{"campaign " + c.campaignID,
                       [=](ProfileBackend& b, Completion done) {
                         b.OfflineMergeOwnedCampaigns(c.campaignID, c.numParts, c.levelCompleted, c.levelClaimed, done);
                       },
                       {}};
  }
  if (save.completedSoloGames > user.completedSoloGames && open("solo games")) {
    // Sent as a difference, like the currencies: 12 games in the save against 9 in the account
    // sends 3.
    int games = save.completedSoloGames - user.completedSoloGames;
    return MergeStep{"solo games", [=](ProfileBackend& b, Completion done) { b.OfflineMergeCompletedGames(games, done); }, {}};
  }
  // No step left is the signal on which TryMergeOfflineDataIntoUser finishes the merge.
  return std::nullopt;
}

}  // namespace

LocalStorageManager::LocalStorageManager() {
  instance = this;
  DevConsole* console = DevConsole::Current();
  // The command is registered once, however many managers are created. It therefore looks up
  // instance each time it runs instead of capturing this, and prints nothing while no manager
  // exists.
  if (console && !console->Has("PrintSavedCoins"))
    console->Register({"PrintSavedCoins", "the coins in the save file", {}, false, [console](const ConsoleArgs&) {
                         if (!instance) return;
                         std::string line = "local coins " + std::to_string(instance->LoadUserData().coins);
                         Log::Debug(line);
                         console->Print(line);
                       }});
}

LocalStorageManager::~LocalStorageManager() {
  // A manager created before this one is destroyed has already taken over instance and must keep
  // it.
  if (instance == this) instance = nullptr;
}

/* THE SAVE FILE */

FileStore& LocalStorageManager::Store() const { return FileStore::Persistent(); }

// Null until the main menu exists; the offline methods below then change nothing and return false.
User* LocalStorageManager::Profile() const { return MainMenuManager::instance ? &MainMenuManager::instance->user : nullptr; }

void LocalStorageManager::SaveUser(const User& user) {
  // Offline play is possible in every edition, so the file is always in use.
  if (!user.loaded) return;
  // The choices come before the merge check, so science and the chosen rival are stored even while
  // a merge runs.
  WriteChoices(user);
  // The running merge still compares against the old save, so the file stays as it is until
  // FinishMerge writes the merged profile. Changes made to the profile meanwhile are included in
  // that write.
  if (doingMerge) return;
  WriteUser(user);
}

void LocalStorageManager::WriteChoices(const User& user) {
  nlohmann::ordered_json choices;
  choices["rivalID"] = user.storedRivalID();
  choices["science"] = user.science;
  Store().Write(kChoicesFilename, choices.dump());
}

void LocalStorageManager::LoadChoicesInto(User& user) {
  constexpr size_t kMaxChoicesBytes = 4096;
  std::optional<std::string> text = Store().Read(kChoicesFilename);
  // A missing or oversized file leaves the user's current choices untouched.
  if (!text || text->size() > kMaxChoicesBytes) return;
  // With exceptions switched off, broken text gives a discarded value instead of throwing, and the
  // object check below turns it away.
  nlohmann::json choices = nlohmann::json::parse(*text, nullptr, false);
  if (!choices.is_object()) return;
  // An id the rival table lacks is replaced by the table's first where a rival is needed.
  constexpr size_t kMaxRivalIDBytes = 64;
  if (auto rival = choices.find("rivalID"); rival != choices.end() && rival->is_string()) {
    const std::string id = rival->get<std::string>();
    if (id.size() <= kMaxRivalIDBytes) user.SetRivalIDWithoutSavingLocally(id);
  }
  // Each choice is checked by itself, so a bad rival id does not cost the player the science. A
  // value out of range is pulled in rather than dropped: -5 becomes 0.
  if (auto science = choices.find("science"); science != choices.end() && science->is_number_integer())
    user.science = std::clamp<int64_t>(science->get<int64_t>(), 0, LocalUserData::kMaxCoins);
}

void LocalStorageManager::WriteUser(const User& user) { OverwriteLocalSaveFile(FromProfile(user)); }

void LocalStorageManager::OverwriteLocalSaveFile(const LocalUserData& data) { Store().Write(filename, data.Write()); }

// Gives nullopt both for a missing file and for one that cannot be decoded. The undecodable one is
// renamed first, because the next save under the same name would otherwise overwrite it and leave
// nothing to examine.
std::optional<LocalUserData> LocalStorageManager::ReadFile(const std::string& name) {
  std::optional<std::string> bytes = Store().Read(name);
  if (!bytes) return std::nullopt;
  std::string error;
  std::optional<LocalUserData> data = LocalUserData::Read(*bytes, error);
  if (!data) {
    std::string backup = name + ".damaged";
    Store().Rename(name, backup);
    Log::Warning(name + " counts as no file (" + error + "); kept as " + backup);
  }
  return data;
}

// Hides whether a file existed: without one the caller gets a default record. The merge must tell
// the two apart and so calls ReadFile itself.
LocalUserData LocalStorageManager::LoadUserData() { return ReadFile(filename).value_or(LocalUserData{}); }

void LocalStorageManager::LoadIntoUser(User& user) {
  LocalUserData data = LoadUserData();
  // A save with few rivals gets the starter rivals it lacks; its own records stay.
  if (data.unlockedRivals.size() <= 2) {
    // A save holding only nairi with 7 experience gains ziana and kubra with 2 each, and nairi
    // keeps 7. A save with three or more rivals is left alone, even if none of them is a starter.
    for (const char* starter : {"ziana", "nairi", "kubra"}) {
      bool present = std::any_of(data.unlockedRivals.begin(), data.unlockedRivals.end(),
                                 [&](const User::RivalData& r) { return r.rivalID == starter; });
      if (present) continue;
      User::RivalData rival(starter);
      rival.xp = 2;
      data.unlockedRivals.push_back(rival);
    }
  }
  user.userID = data.userID;
  AnalyticsClient::setUserId(data.userID);
  user.displayName = data.displayName;
  // Coins and cards go in through the setters that leave the file alone, since the profile is only
  // partly filled at this point.
  user.SetCoinsWithoutSavingLocally(data.coins);
  user.cardPacks = data.cardPacks;
  user.SetUnlockedCardsWithoutSavingLocally(data.unlockedCards);
  user.tutorialsCompleted = data.tutorialsCompleted;
  user.flags = data.flags;
  user.unlockedRivals = data.unlockedRivals;
  user.ownedCampaigns = data.ownedCampaigns;
  user.currentQuests = data.currentQuests;
  user.completedIntroQuests = data.completedIntroQuests;
  user.lastQuestTime = data.lastQuestTime;
  user.lastQuestDismissTime = data.lastQuestDismissTime;
  user.completedSoloGames = data.completedSoloGames;
  user.serverSaveCount = data.serverSaveCount;
  // SaveUser ignores a profile that is not loaded, so on a first load this is set only after the
  // fields it would write are filled in.
  user.loaded = true;
  user.hasLocalSave = data.hasLocalSave;
  // Sound and battery settings are read from the flags, so they can be applied only after the
  // flags are restored.
  ApplyAudioAndBattery(user);
  RunPopUpChain(user);
}

/* OFFLINE TWINS */

bool LocalStorageManager::SetTutorialCompleted(const std::string& tutorialID) {
  User* user = Profile();
  if (!user) return false;
  // A repeated completion is a success without a write, which keeps the list free of duplicates;
  // AddFlag does the same.
  if (user->CompletedTutorial(tutorialID)) return true;
  user->tutorialsCompleted.push_back(tutorialID);
  SaveUser(*user);
  return true;
}

// A negative amount takes coins away: 50 coins and -80 leave 0, and the call still succeeds. The
// sum is made in 64 bits so that a large gain stops at the int maximum instead of overflowing.
bool LocalStorageManager::AddCoins(int coins) {
  User* user = Profile();
  if (!user) return false;
  // Coins never go below 0, also when more is taken than there is.
  user->SetCoinsWithoutSavingLocally(static_cast<int>(std::clamp<int64_t>(int64_t{user->coins()} + coins, 0, INT32_MAX)));
  // Marks progress made without the server. If the account has meanwhile moved on through saves
  // from elsewhere, this mark makes the merge show the conflict dialog instead of quietly taking
  // the account's values.
  user->hasLocalSave = true;
  SaveUser(*user);
  return true;
}

bool LocalStorageManager::AddFlag(const std::string& flag) {
  User* user = Profile();
  if (!user) return false;
  if (user->HasFlag(flag)) return true;
  user->flags.push_back(flag);
  SaveUser(*user);
  return true;
}

bool LocalStorageManager::RemoveFlag(const std::string& flag) {
  User* user = Profile();
  if (!user) return false;
  auto it = std::find(user->flags.begin(), user->flags.end(), flag);
  // Removing a flag that is not set counts as success and writes nothing.
  if (it == user->flags.end()) return true;
  user->flags.erase(it);
  SaveUser(*user);
  return true;
}

// A record that costs science (a slot unlocked early) is taken only when the science is there,
// and takes it, as the server does.
bool LocalStorageManager::SetRivalData(const std::string& rivalID, const User::RivalData& rivalData, int scienceCost) {
  User* user = Profile();
  // The price is checked before anything changes, so a refusal leaves the profile as it was. A
  // negative cost passes the check, and the max below keeps it from adding science.
  if (!user || user->science < scienceCost) return false;
  user->science -= std::max(0, scienceCost);
  // GetRivalData hands back the profile's own record, so these assignments change the profile.
  // Only experience and pinned cards are taken over; other fields of the given record are ignored.
  User::RivalData& own = user->GetRivalData(rivalID);
  own.xp = rivalData.xp;
  own.pinnedCards = rivalData.pinnedCards;
  SaveUser(*user);
  return true;
}

bool LocalStorageManager::BuyCampaign(int coins, const std::string& campaignID, int numParts) {
  User* user = Profile();
  if (!user || user->coins() < coins) return false;
  user->SetCoinsWithoutSavingLocally(user->coins() - coins);
  // Passing true asks for a record to be made when the campaign is new, which is why the result is
  // used without a null check. Parts add up: owning 1 and buying 2 gives 3.
  user->GetOwnedCampaignDataByID(campaignID, true)->numParts += numParts;
  SaveUser(*user);
  return true;
}

bool LocalStorageManager::SetCompletedCampaignLevel(const std::string& campaignID, int levelCompleted) {
  User* user = Profile();
  if (!user) return false;
  user->GetOwnedCampaignDataByID(campaignID, true)->levelCompleted = levelCompleted;
  SaveUser(*user);
  return true;
}

namespace {

// A reward item booked as the server books it: a card (its science when it is owned already), or
// rivalCopies copies of a rival card up to full experience, the copies beyond it turned into science.
User::GrantedReward GrantItem(User& user, const std::string& rewardID, int rivalCopies) {
  // Only the profile in memory is changed here; the claim methods save afterwards, so that the
  // claim and its reward land in the same write.
  User::GrantedReward granted;
  const GameData* data = GameData::instance;
  // A count of 0 is what marks the item as a card. For a card reward ClaimCampaignReward passes 0
  // whatever value the level carries.
  if (rivalCopies == 0) {
    granted.cardID = rewardID;
    if (Contains(user.unlockedCards(), rewardID)) {
      // An owned card is not added again; it only yields science, and none if the game data is
      // absent or does not know the id.
      if (data && data->IsValidCardID(rewardID)) granted.science = MetagameManager::ScienceGain(data->GetCardRarity(rewardID));
    } else {
      std::vector<std::string> cards = user.unlockedCards();
      cards.push_back(rewardID);
      user.SetUnlockedCardsWithoutSavingLocally(std::move(cards));
    }
  } else {
    granted.rivalID = rewardID;
    User::RivalData& rival = user.GetRivalData(rewardID);
    // If full experience were 10, a rival at 8 given 3 copies would gain 2, and the third copy
    // would become science. The lower bound of 0 covers a rival already at or above the limit. The
    // count must not be negative, as clamp needs ordered bounds.
    granted.addedXP = std::clamp(MetagameManager::maxRivalXP() - rival.xp, 0, rivalCopies);
    rival.xp += granted.addedXP;
    if (data) granted.science = (rivalCopies - granted.addedXP) * MetagameManager::ScienceGain(data->GetRarityOfRivalID(rewardID));
  }
  user.science += granted.science;
  return granted;
}

}  // namespace

// The claim and its reward in one step, as the server books them: once, for a beaten level.
bool LocalStorageManager::ClaimCampaignReward(const std::string& campaignID, int levelClaimed,
                                              User::GrantedReward& granted) {
  User* user = Profile();
  const CampaignLevel* level = CampaignManager::instance ? CampaignManager::instance->GetCampaignLevelByID(
                                                               campaignID + "_" + std::to_string(levelClaimed))
                                                         : nullptr;
  // Passing false keeps a claim from creating a record for a campaign the player does not own.
  User::OwnedCampaignData* owned = user ? user->GetOwnedCampaignDataByID(campaignID, false) : nullptr;
  // The level must lie above the last claimed and not above the last completed. With 5 completed
  // and 3 claimed, 4 and 5 are accepted while 3 and 6 are refused; once 5 is claimed, 4 is refused
  // as well. On a refusal granted is left untouched.
  if (!level || !owned || levelClaimed <= owned->levelClaimed || levelClaimed > owned->levelCompleted) return false;
  owned->levelClaimed = levelClaimed;
  granted = GrantItem(*user, level->rewardID, level->rewardType == CampaignLevel::RewardType::Card ? 0 : level->rewardValue);
  SaveUser(*user);
  return true;
}

bool LocalStorageManager::ClaimQuestReward(const User::QuestData& quest, User::GrantedReward& granted) {
  User* user = Profile();
  // The kind and size of the reward come from the quest table, while the rival to be paid comes
  // from the player's own quest data.
  const Quest* table = QuestManager::instance ? QuestManager::instance->GetQuestByID(quest.questID) : nullptr;
  if (!user || !table) return false;
  if (table->rewardType() == Quest::RewardType::Coins) {
    // Clears whatever the caller's record held, so that only the coins are reported.
    granted = {};
    granted.coins = table->rewardValue();
    user->SetCoinsWithoutSavingLocally(
        static_cast<int>(std::clamp<int64_t>(int64_t{user->coins()} + granted.coins, 0, INT32_MAX)));
  } else {
    // Checked before GrantItem, so a quest without a reward id changes nothing.
    if (quest.rewardRivalID.empty()) return false;
    granted = GrantItem(*user, quest.rewardRivalID, table->rewardValue());
  }
  user->hasLocalSave = true;
  SaveUser(*user);
  return true;
}

bool LocalStorageManager::CraftCard(int, const std::string& cardID) {
  User* user = Profile();
  if (!user) return false;
  if (Contains(user->unlockedCards(), cardID)) return true;
  std::vector<std::string> cards = user->unlockedCards();
  cards.push_back(cardID);
  user->SetUnlockedCardsWithoutSavingLocally(std::move(cards));
  SaveUser(*user);
  return true;
}

bool LocalStorageManager::BuyCardPack(int coins, int cardPacks) {
  User* user = Profile();
  // Both the price check and the lookup come before any change, so a refused purchase leaves coins
  // and packs alone.
  if (!user || user->coins() < coins) return false;
  user->SetCoinsWithoutSavingLocally(user->coins() - coins);
  user->cardPacks += cardPacks;
  user->hasLocalSave = true;
  SaveUser(*user);
  return true;
}

bool LocalStorageManager::OpenCardPack(User::CardPackData& cardPackData) {
  User* user = Profile();
  if (!user || user->cardPacks <= 0) return false;
  --user->cardPacks;
  GameData* data = GameData::instance;
  // A rival holds at most its full experience; every copy beyond it, and every recycled card,
  // turns into science.
  int science = 0;
  for (User::RivalData& copy : cardPackData.rivalDatas) {
    // The experience in the pack data is the rival's total after the pack, not a gain. If full
    // experience were 10, a copy with 12 of which 3 were added becomes 10 with 1 added, and its
    // excess grows by 2.
    const int beyond = std::max(0, copy.xp - MetagameManager::maxRivalXP());
    copy.xp -= beyond;
    copy.addedXP = std::max(0, copy.addedXP - beyond);
    copy.excessXP += beyond;
    // An assignment rather than an addition, because the copy already carries the new total.
    user->GetRivalData(copy.rivalID).xp = copy.xp;
    if (data) science += copy.excessXP * MetagameManager::ScienceGain(data->GetRarityOfRivalID(copy.rivalID));
  }
  // The check runs against the growing local list, so a card that appears twice in the pack is
  // stored once.
  std::vector<std::string> cards = user->unlockedCards();
  for (const std::string& id : cardPackData.cardIDs)
    if (!Contains(cards, id)) cards.push_back(id);
  if (data)
    for (const std::string& id : cardPackData.recycledCardIDs)
      if (data->IsValidCardID(id)) science += MetagameManager::ScienceGain(data->GetCardRarity(id));
  user->SetUnlockedCardsWithoutSavingLocally(std::move(cards));
  user->science += science;
  // The caller gets the new science balance, not the gain. This differs from GrantedReward, whose
  // science is the amount added.
  cardPackData.science = user->science;
  user->hasLocalSave = true;
  // The merge holds the cards unlocked offline to what the packs opened offline can give.
  OfflineMatches kept = OfflineMatches::Read(Store());
  // The count lives with the offline match records rather than in the save, so it stays until
  // ForgetOfflinePacksOpened sets it to 0.
  ++kept.packsOpened;
  kept.Write(Store());
  SaveUser(*user);
  return true;
}

bool LocalStorageManager::SetCurrentQuests(const std::vector<User::QuestData>& questDatas,
                                           const std::optional<std::string>& completedIntroQuestID,
                                           std::optional<int> lastQuestTime, std::optional<int> lastQuestDismissTime) {
  User* user = Profile();
  if (!user) return false;
  // An intro quest is noted once, however often it is reported as completed.
  if (completedIntroQuestID && !Contains(user->completedIntroQuests, *completedIntroQuestID))
    user->completedIntroQuests.push_back(*completedIntroQuestID);
  // The quest list is replaced on each call, so an empty list clears it, while a time that is not
  // given keeps its old value.
  user->currentQuests = questDatas;
  if (lastQuestTime) user->lastQuestTime = *lastQuestTime;
  if (lastQuestDismissTime) user->lastQuestDismissTime = *lastQuestDismissTime;
  user->hasLocalSave = true;
  SaveUser(*user);
  return true;
}

/* OFFLINE MERGE */

std::string LocalStorageManager::AccountFileName(const std::string& userID) {
  // Spelling the id's bytes in hex gives each id its own name from plain characters, whatever it
  // contains: "aB" becomes "user-6142.dat". The unsigned char keeps the shifted index between 0
  // and 15 for bytes above 127.
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : userID) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return "user-" + hex + ".dat";
}

void LocalStorageManager::NoteOwnSave(const std::string& userID, int serverSaveCount) {
  // Counts are remembered for one account at a time; a change of account drops the earlier ones,
  // as the same number would mean a different save.
  if (userID != ownSavesUserID_) {
    ownSavesUserID_ = userID;
    ownSaves_.clear();
  }
  ownSaves_.insert(serverSaveCount);
  // The set is ordered, so its first element is the lowest count, and that is the one dropped.
  if (ownSaves_.size() > kOwnSavesKept) ownSaves_.erase(ownSaves_.begin());
}

// Whether every save of the account after one count, up to another, was made by this device.
bool LocalStorageManager::OwnSavesOnly(const std::string& userID, int after, int upTo) const {
  // A span longer than the number of counts kept cannot be fully known, so it is refused without
  // looking. The subtraction is done in 64 bits to stay clear of overflow.
  if (userID != ownSavesUserID_ || int64_t{upTo} - after > static_cast<int64_t>(kOwnSavesKept)) return false;
  // For after 5 and upTo 8 the counts 6, 7 and 8 must all be known; one gap means another device
  // may have saved in between.
  for (int count = after + 1; count <= upTo; ++count)
    if (!ownSaves_.count(count)) return false;
  return true;
}

void LocalStorageManager::MergeOfflineDataIntoUser(User& user) {
  // A second download of the account while its merge runs (registration downloads twice) leaves
  // that merge to go on against the fresh profile: a new one would read the save the running
  // merge has not finished and take the account's new count for a conflict.
  if (doingMerge && !Offline() && user.userID == mergingUserID_) {
    Log::Debug("offline merge: already merging " + user.userID);
    return;
  }
  // The new number cuts off callbacks of an earlier merge still waiting for the server or a
  // dialog. The rest of the merge state is reset with it.
  ++mergeRun_;
  matchesPassedBy_ = 0;
  doingMerge = true;
  mergingUserID_ = user.userID;
  sentSteps_.clear();
  mergedAccountFile_.clear();
  std::optional<LocalUserData> save = ReadFile(filename);
  if (save && save->userID != NO_USER_USERID && save->userID != user.userID) {
    // Another account's save is kept in a file of its own; this account's kept save, if any,
    // is the one to merge.
    Store().Write(AccountFileName(save->userID), save->Write());
    // Remembered so that FinishMerge can remove the kept file once its content has been merged.
    mergedAccountFile_ = AccountFileName(user.userID);
    save = ReadFile(mergedAccountFile_);
  }
  // No file means nothing to merge: a new record would only take the account's coins away.
  bool shouldMergeUsers = save && (save->userID == NO_USER_USERID || save->userID == user.userID);
  // The completions need a record to work on even when there is nothing to merge. The default one
  // is then never compared, because shouldMergeUsers is false.
  localUserDataForMerge = save.value_or(LocalUserData{});
  LocalUserData& merging = *localUserDataForMerge;
  // The save is older than the account only by saves made elsewhere: those this device made since
  // (a registration's first flags, say) it knows.
  if (shouldMergeUsers && merging.serverSaveCount < user.serverSaveCount &&
      !OwnSavesOnly(user.userID, merging.serverSaveCount, user.serverSaveCount)) {
    // Offline progress and newer saves from elsewhere cannot both stand, so the player is told
    // first. doingMerge stays set while the dialog is open, and the merge goes on when it closes.
    if (merging.hasLocalSave) {
      ShowDataConflict(user);
      return;
    }
    // Without offline progress the newer account wins for values that can go down as well as up,
    // so they give no difference. Cards, flags, tutorials and the like are still merged, as those
    // steps only add.
    merging.coins = user.coins();
    merging.cardPacks = user.cardPacks;
    merging.currentQuests = user.currentQuests;
    merging.lastQuestTime = user.lastQuestTime;
    merging.lastQuestDismissTime = user.lastQuestDismissTime;
  }
  TryMergeOfflineDataIntoUser(user, merging, shouldMergeUsers);
}

void LocalStorageManager::ShowDataConflict(User& user) {
  if (MetricsManager::instance) MetricsManager::instance->LogUserMetric("DataConflictError", 1, "", "");
  Ref<LocalStorageManager> self(this);
  User* profile = &user;
  int run = mergeRun_;
  auto onClose = [self, profile, run](Dialog*) {
    // By the time the dialog closes the manager may be gone or another merge may have begun;
    // either way this one must not write.
    if (!self || self->mergeRun_ != run || !self->doingMerge) return;
    // Written directly, because SaveUser would hold the save back during a merge. The save is then
    // read again, so the comparison runs against the account's own state; the kept match records
    // are still gone through.
    self->WriteUser(*profile);
    self->localUserDataForMerge = self->LoadUserData();
    self->TryMergeOfflineDataIntoUser(*profile, *self->localUserDataForMerge, true);
  };
  const std::string text =
      "You have been playing offline on this device but have conflicting saved progress from another device so "
      "offline progress here will be overwritten.\nTo avoid future data loss, make sure to save any progress here "
      "online before switching devices.";
  // With no way to show the message the merge goes on as if it had been closed; otherwise
  // doingMerge would stay set.
  if (!DialogManager::instance) {
    onClose(nullptr);
    return;
  }
  Dialog* dialog = DialogManager::instance->Show("Data Conflict", text, "Okay", std::nullopt, std::nullopt, false, onClose);
  if (dialog) dialog->MoveToTopmost();
}

void LocalStorageManager::TryMergeOfflineDataIntoUser(User& user, LocalUserData& save, bool shouldMergeUsers) {
  // Each step is sent once a merge: one the server refused (or booked without settling the
  // difference) is not sent again, and the merge goes on with the next. Each kept match record is
  // tried once too: a booked one leaves the records, a refused one is passed by.
  std::optional<MergeStep> step =
      shouldMergeUsers ? FindMergeStep(user, save, OfflineMatches::Read(Store()), matchesPassedBy_, sentSteps_)
                       : std::nullopt;
  if (!step) {
    FinishMerge(user);
    return;
  }
  // Noted before sending, because the completion may run at once and search for the next step
  // straight away.
  sentSteps_.insert(step->key);
  if (DialogManager::instance) savingDialog_ = DialogManager::instance->ShowSavingDialog(true, false);
  Ref<LocalStorageManager> self(this);
  // The callbacks hold a plain pointer, so the profile must outlive the merge.
  User* profile = &user;
  int run = mergeRun_;
  // Copied out because step is local and is gone when a later completion runs.
  auto after = step->after;
  ProfileBackend::Completion completion = [self, profile, run, after, shouldMergeUsers](bool success) {
    if (!self || self->mergeRun_ != run || !self->doingMerge || !self->localUserDataForMerge) return;
    if (Dialog* saving = self->savingDialog_.Get()) saving->Close();
    // Runs before the next search, which must see the settled amounts, the returned quests or the
    // shortened match records.
    if (after) after(*profile, *self->localUserDataForMerge, success);
    self->TryMergeOfflineDataIntoUser(*profile, *self->localUserDataForMerge, shouldMergeUsers);
  };
  // Without a backend each step fails at once and is passed over, so the merge still comes to its
  // end.
  if (ProfileBackend* backend = ProfileBackend::instance) step->send(*backend, completion);
  else completion(false);
}

void LocalStorageManager::KeepOfflineMatch(OfflineMatch match) {
  // The records are read from the store, changed and written back on each call; no copy is held in
  // memory that could fall behind the file.
  OfflineMatches kept = OfflineMatches::Read(Store());
  kept.Add(std::move(match));
  kept.Write(Store());
}

int LocalStorageManager::OfflinePacksOpened() const { return OfflineMatches::Read(Store()).packsOpened; }

void LocalStorageManager::ForgetOfflinePacksOpened() {
  OfflineMatches kept = OfflineMatches::Read(Store());
  kept.packsOpened = 0;
  kept.Write(Store());
}

void LocalStorageManager::SettleOfflineMatch(size_t index, bool booked) {
  if (!booked) {
    // The refused record stays in the file for a later merge, since MergeOfflineDataIntoUser sets
    // this counter back to 0.
    ++matchesPassedBy_;
    return;
  }
  OfflineMatches kept = OfflineMatches::Read(Store());
  // The bounds check covers records that changed between the send and its answer.
  if (index < kept.matches.size()) kept.matches.erase(kept.matches.begin() + static_cast<std::ptrdiff_t>(index));
  kept.Write(Store());
}

bool LocalStorageManager::Offline() {
  // A missing backend counts as offline whatever the menu says.
  return !ProfileBackend::instance || (MainMenuManager::instance && MainMenuManager::instance->isOffline);
}

void LocalStorageManager::FinishMerge(User& user) {
  // This destroys the save that TryMergeOfflineDataIntoUser holds by reference, so that method
  // must return right after this call.
  localUserDataForMerge.reset();
  // Cleared before the quest refill and the pop-ups, so that a save they trigger reaches the file
  // again.
  doingMerge = false;
  ApplyAudioAndBattery(user);
  if (QuestManager::instance) QuestManager::instance->CheckAndRefillQuests();
  RunPopUpChain(user);
  if (!mergedAccountFile_.empty()) Store().Remove(mergedAccountFile_);
  // Offline nothing reached the server: the profile is the save, and its offline progress stays
  // marked for the next login.
  if (!Offline()) user.hasLocalSave = false;
  // Comes last, so the file holds the merged profile, any refilled quests and the settled mark for
  // offline progress.
  WriteUser(user);
}

}  // namespace korvath
