// The named progress events of the backend client: what each sends, its offline road and what
// its answer changes in the User.
#include <algorithm>
#include <memory>

#include "engine/GameEngine.h"
#include "metagame/LocalStorageManager.h"
#include "metagame/MetagameManager.h"
#include "metagame/QuestsDialog.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneObject.h"
#include "scripted/TutorialManager.h"
#include "services/BackendClient.h"
#include "services/BackendClientRequest.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {

using nlohmann::json;

namespace {

void Metric(const std::string& category, int value, const std::string& sc = "", const std::string& ssc = "") {
  // MetricsManager may not exist, and then the metric is dropped without a word, so the handlers
  // need no test of their own.
  if (MetricsManager::instance) MetricsManager::instance->LogUserMetric(category, value, sc, ssc);
}

void Done(const BackendClient::Callback& onComplete, bool success) {
  // Calling an empty std::function throws, so this test is what makes onComplete optional for the
  // methods that answer with a plain bool.
  if (onComplete) onComplete(success);
}

}  // namespace

json ToJson(const User::RivalData& rival) {
  // Each inner pair starts with a string, so nlohmann json builds an object from the list instead
  // of an array. The dirty mark goes out with the rest.
  return {{"rivalID", rival.rivalID},   {"xp", rival.xp},
          {"excessXP", rival.excessXP}, {"addedXP", rival.addedXP},
          {"pinnedCards", rival.pinnedCards}, {"dirty", rival.dirty}};
}

json ToJson(const User::QuestData& quest) {
  return {{"questID", quest.questID}, {"progress", quest.progress}, {"rivalID", quest.rivalID},
          {"cardID", quest.cardID},   {"rewardRivalID", quest.rewardRivalID}};
}

json ToJson(const User::CardPackData& pack) {
  // Starting from json::array() matters: a pack without rivals then gives [], where a default json
  // would give null.
  json rivals = json::array();
  for (const auto& rival : pack.rivalDatas) rivals.push_back(ToJson(rival));
  return {{"recycledCardIDs", pack.recycledCardIDs}, {"rivalDatas", rivals}, {"cardIDs", pack.cardIDs},
          {"science", pack.science},                 {"hasEpic", pack.hasEpic}};
}

// ---- currencies ---------------------------------------------------------------------------------

void BackendClient::AddCoins(int coins, const std::string& metricSC, const std::string& metricsSSC,
                                 Callback onComplete) {
  // Offline the change goes to the local store through Twin and no event is sent. The lambda holds
  // coins by reference, so it must run before this function returns; the online handlers below
  // copy what they need with [=].
  if (Offline()) return Twin([&](LocalStorageManager& local) { return local.AddCoins(coins); }, onComplete);
  Request request{"AddCoins", {{"coins", coins}}, "Error Updating Player Data AddCoins..."};
  request.pays = true;
  // Calls this same method again, and the Offline() test at the top decides afresh which road it
  // takes. [=] copies the object behind a reference parameter, so the strings stay valid after the
  // caller's own are gone.
  request.goOffline = [=, this] { AddCoins(coins, metricSC, metricsSSC, onComplete); };
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) {
    Metric("AddCoins", coins, metricSC, metricsSSC);
    User& u = *user();
    // The answer carries the whole balance, not the change: 50 coins added to 200 come back as
    // 250, and this code adds nothing itself. Without the key the old balance stays.
    if (auto total = ReadInt(data, "coins")) u.SetCoins(*total);
    SaveLocally();
    Refresh();
    Done(onComplete, true);
  };
  Send(std::move(request));
}

// Two figures are kept apart: "coins" is the new balance and goes to the user, "coinsGranted" is
// what was paid and is returned for the metric and the caller. With coins 250 and coinsGranted 50
// the user holds 250 and the result is 50; a missing or negative grant gives 0.
int ApplyGrantedCoins(User& user, const json& data) {
  if (auto total = BackendClient::ReadInt(data, "coins")) user.SetCoins(*total);
  return std::max(0, BackendClient::ReadInt(data, "coinsGranted").value_or(0));
}

void BackendClient::ClaimTutorialReward(const std::string& tutorialID, RewardCallback onComplete) {
  // The lambdas below read coins without capturing it, which the language allows only while
  // coinsPerTutorial is a constant expression. If it became a runtime value, coins would need a
  // capture.
  const int coins = MetagameManager::coinsPerTutorial;
  if (Offline()) {
    return Twin([](LocalStorageManager& local) { return local.AddCoins(coins); },
                [onComplete](bool done) { if (onComplete) onComplete(done, done ? coins : 0); });
  }
  Request request{"ClaimTutorialReward", {{"tutorialID", tutorialID}}, "Error Updating Player Data AddCoins..."};
  request.pays = true;
  request.goOffline = [=, this] { ClaimTutorialReward(tutorialID, onComplete); };
  // This adapter adds the amount the reward callback wants. It can only say 0, since the sum is
  // known just in apply, which answers the caller itself.
  request.onComplete = [onComplete](bool success) { if (onComplete) onComplete(success, 0); };
  request.apply = [=, this](const json& data) {
    int granted = ApplyGrantedCoins(*user(), data);
    Metric("AddCoins", granted, "Tutorial", tutorialID);
    SaveLocally();
    Refresh();
    if (onComplete) onComplete(true, granted);
  };
  Send(std::move(request));
}

void BackendClient::StartMatch(int gameType, const std::string& levelID, TicketCallback onComplete) {
  // Offline there is no ticket to be had, so the answer is false, an empty ID and 0. onComplete is
  // called without a test here and below, so it has to be set.
  if (Offline()) return onComplete(false, "", 0);
  json attributes = {{"gameType", gameType}};
  if (!levelID.empty()) attributes["levelID"] = levelID;
  Request request{"StartMatch", attributes, "Error starting match..."};
  request.userFacing = false;  // the match is played all the same
  request.onComplete = [onComplete](bool success) { onComplete(success, "", 0); };
  request.apply = [onComplete](const json& data) {
    std::string ticketID = ReadString(data, "ticketId");
    std::optional<int> seed = ReadInt(data, "seed");
    // Ticket and seed count only together. ID "t1" with seed 7 gives true, "t1" and 7; the same ID
    // with seed 0, or with no seed, gives false, an empty ID and 0, so a half answer does not
    // reach the caller.
    bool dealt = !ticketID.empty() && seed && *seed > 0;
    onComplete(dealt, dealt ? ticketID : "", dealt ? *seed : 0);
  };
  Send(std::move(request));
}

void BackendClient::BookMatch(const std::string& ticketID, int gameType, const std::string& resultWord,
                                  const std::string& record, Callback onComplete) {
  if (Offline()) return Done(onComplete, false);
  Request request{"BookMatch",
                  {{"ticketId", ticketID}, {"gameType", gameType}, {"result", resultWord}, {"record", record}},
                  "Error saving match..."};
  request.pays = true;
  request.goOffline = [onComplete] { Done(onComplete, false); };
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) {
    // false holds the save back until the quests are in place too, so one SaveLocally covers both
    // lists.
    UpdateUserOwnedCampaigns(data, false);
    // On a const json, operator[] needs the key to exist, so contains goes first. It also keeps
    // the current quests when the answer says nothing of them.
    if (data.contains("currentQuests")) UpdateUserCurrentQuests(data["currentQuests"]);
    SaveLocally();
    Done(onComplete, true);
  };
  Send(std::move(request));
}

void BackendClient::ClaimGameReward(const std::string& ticketID, const std::string& resultWord, int offlineCoins,
                                        RewardCallback onComplete) {
  if (Offline()) {
    // offlineCoins counts only here, for the local store. The online request sends just the
    // ticket, and the amount reported is the one the answer names, even if it differs.
    return Twin([offlineCoins](LocalStorageManager& local) { return local.AddCoins(offlineCoins); },
                [=](bool done) { if (onComplete) onComplete(done, done ? offlineCoins : 0); });
  }
  Request request{"ClaimGameReward", {{"ticketId", ticketID}}, "Error Updating Player Data AddCoins..."};
  request.pays = true;
  request.goOffline = [=, this] { ClaimGameReward(ticketID, resultWord, offlineCoins, onComplete); };
  request.onComplete = [onComplete](bool success) { if (onComplete) onComplete(success, 0); };
  request.apply = [=, this](const json& data) {
    int granted = ApplyGrantedCoins(*user(), data);
    Metric("AddCoins", granted, "Game", resultWord);
    SaveLocally();
    Refresh();
    if (onComplete) onComplete(true, granted);
  };
  Send(std::move(request));
}

void BackendClient::ClaimQuestReward(const User::QuestData& quest, GrantCallback onComplete) {
  if (Offline()) {
    // The first lambda fills the reward and the second reads it. The shared pointer keeps it alive
    // for the second even if that one runs later, but the first holds quest and granted by
    // reference and must run before this function returns.
    auto granted = std::make_shared<User::GrantedReward>();
    return Twin([&](LocalStorageManager& local) { return local.ClaimQuestReward(quest, *granted); },
                [granted, onComplete](bool done) { if (onComplete) onComplete(done, *granted); });
  }
  const std::string questID = quest.questID;
  Request request{"ClaimQuestReward", {{"questID", questID}}, "Error Updating Player Data AddCoins..."};
  request.pays = true;
  request.goOffline = [=, this] { ClaimQuestReward(quest, onComplete); };
  request.onComplete = [onComplete](bool success) { if (onComplete) onComplete(success, {}); };
  request.apply = [=, this](const json& data) {
    User::GrantedReward granted = ApplyGrant(data);
    if (granted.coins > 0) Metric("AddCoins", granted.coins, "Quest", questID);
    SaveLocally();
    Refresh();
    if (onComplete) onComplete(true, granted);
  };
  Send(std::move(request));
}

User::GrantedReward BackendClient::ApplyGrant(const json& data) {
  // The user gets the new totals, the result gets the gains. An answer with coins 300,
  // coinsGranted 20, science 90 and a "granted" object with science 15 leaves the user with 300
  // coins and 90 science and returns 20 coins and 15 science. Science, cards or rivals the answer
  // does not name stay as they are. There is no SaveLocally or Refresh here, so the caller has to
  // see to both.
  User& u = *user();
  User::GrantedReward granted;
  granted.coins = ApplyGrantedCoins(u, data);
  u.science = ReadInt(data, "science").value_or(u.science);
  if (data.contains("unlockedCards")) u.SetUnlockedCardsWithoutSavingLocally(ReadStrings(data, "unlockedCards"));
  if (data.contains("unlockedRivals")) UpdateUserUnlockedRivals(data["unlockedRivals"], true);
  if (auto item = data.find("granted"); item != data.end() && item->is_object()) {
    granted.cardID = ReadString(*item, "cardID");
    granted.rivalID = ReadString(*item, "rivalID");
    granted.addedXP = std::max(0, ReadInt(*item, "addedXP").value_or(0));
    granted.science = std::max(0, ReadInt(*item, "science").value_or(0));
  }
  return granted;
}

// Science is granted by the server with the events that earn it; this sends nothing.
void BackendClient::AddScience(int, const std::string&, const std::string&, Callback onComplete) {
  Done(onComplete, false);
}

void BackendClient::BuyCardPack(int coins, int cardPacks, Callback onComplete) {
  if (Offline()) return Twin([&](LocalStorageManager& local) { return local.BuyCardPack(coins, cardPacks); }, onComplete);
  Request request{"BuyCardPack", {{"coins", coins}, {"cardPacks", cardPacks}}, "Error buying card packs..."};
  request.pays = true;
  request.goOffline = [=, this] { BuyCardPack(coins, cardPacks, onComplete); };
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) {
    Metric("SpendCoins", coins, "BuyCardPack");
    Metric("BuyCardPack", cardPacks);
    User& u = *user();
    if (auto total = ReadInt(data, "coins")) u.SetCoins(*total);
    u.cardPacks = ReadInt(data, "cardPacks").value_or(u.cardPacks);
    SaveLocally();
    Refresh();
    Done(onComplete, true);
  };
  Send(std::move(request));
}

// Custom emotes are not sold by the server: nothing is sent and the purchase reports false.
void BackendClient::AddCustomEmote(const std::string&, int, Callback onComplete) {
  Log::Debug("BackendClient AddCustomEmote: custom emotes are not sold");
  Done(onComplete, false);
}

void BackendClient::CraftCard(int science, const std::string& cardID, Callback onComplete) {
  if (Offline()) return Twin([&](LocalStorageManager& local) { return local.CraftCard(science, cardID); }, onComplete);
  Request request{"CraftCard", {{"science", science}, {"cardID", cardID}}, "Error crafting card..."};
  request.pays = true;
  request.goOffline = [=, this] { CraftCard(science, cardID, onComplete); };
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) {
    User& u = *user();
    u.science = ReadInt(data, "science").value_or(u.science);
    u.SetUnlockedCards(ReadStrings(data, "unlockedCards"));
    Refresh();
    Done(onComplete, true);
  };
  Send(std::move(request));
}

// ---- flags and tutorials ------------------------------------------------------------------------

void BackendClient::SetTutorialCompleted(const std::string& tutorialID, Callback onComplete) {
  User* u = user();
  if (!u) return Done(onComplete, false);
  Log::Debug("setting tutorial completed " + tutorialID);
  if (Offline()) {
    // The pop-up chain after it joins with the shell's dialogs.
    return Twin([&](LocalStorageManager& local) { return local.SetTutorialCompleted(tutorialID); }, onComplete);
  }
  // A tutorial already on the user's list is answered true without a request. The test stands
  // after the offline branch, so offline calls reach the local store even for a finished tutorial.
  if (u->CompletedTutorial(tutorialID)) return Done(onComplete, true);
  // The server books the completion from the tutorial's record on the ticket it dealt.
  json attributes = {{"tutorialID", tutorialID}};
  TutorialManager* tutorials = TutorialManager::instance;
  const Tutorial* playing = tutorials ? tutorials->GetCurrentTutorial() : nullptr;
  // The record is attached only if the tutorial being completed is the one now played, a ticket
  // was dealt for it and an engine holds its replay. If one of these is missing, the request still
  // goes out with the tutorial's ID alone.
  if (playing && playing->id == tutorialID && !tutorials->ticketID.empty() && GameEngine::instance) {
    attributes["ticketId"] = tutorials->ticketID;
    attributes["record"] = GameEngine::instance->replayLog.Record().ToJson();
  }
  Request request{"SetTutorialCompleted", attributes, "Error Updating Player Data SetTutorialCompleted..."};
  request.pays = true;
  // A rerun starts at the top: it tests the list again and gathers ticket and record anew, so it
  // sends what is current then rather than what was sent first.
  request.retry = [=, this] { SetTutorialCompleted(tutorialID, onComplete); };
  request.goOffline = request.retry;
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) {
    // The list is replaced, not extended, and must be in place before the caller is answered,
    // because success is read from it: with "a" asked for and ["b"] returned, onComplete gets
    // false.
    user()->tutorialsCompleted = ReadStrings(data, "tutorialsCompleted");
    SaveLocally();
    Refresh();
    // A completion the server could not check is not booked: nothing is due for it.
    Done(onComplete, user()->CompletedTutorial(tutorialID));
    Log::Debug("Update success SetTutorialCompleted...");
  };
  Send(std::move(request));
}

void BackendClient::ApplyFlags(const json& data, const Callback& onComplete) {
  // AddFlag and RemoveFlag both rely on getting the full list back, so neither edits the user's
  // flags itself. An answer without "flags" leaves them and skips the save, yet still reports
  // true.
  if (data.contains("flags")) {
    user()->flags = ReadStrings(data, "flags");
    SaveLocally();
  }
  Refresh();
  Done(onComplete, true);
}

void BackendClient::AddFlag(const std::string& flag, Callback onComplete, bool triggerOfflineError) {
  if (Offline()) return Twin([&](LocalStorageManager& local) { return local.AddFlag(flag); }, onComplete);
  Request request{"AddFlag", {{"flag", flag}}, "Error adding flag..."};
  // Without the switch a failure is only logged, and reported false.
  request.userFacing = triggerOfflineError;
  // The rerun passes true, so a second failure is user facing even where the first was quiet.
  request.retry = [=, this] { AddFlag(flag, onComplete, true); };
  request.goOffline = request.retry;
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) { ApplyFlags(data, onComplete); };
  Send(std::move(request));
}

void BackendClient::RemoveFlag(const std::string& flag, Callback onComplete, bool triggerOfflineError) {
  if (Offline()) return Twin([&](LocalStorageManager& local) { return local.RemoveFlag(flag); }, onComplete);
  Request request{"RemoveFlag", {{"flag", flag}}, "Error removing flag..."};
  request.userFacing = triggerOfflineError;
  // The retry keeps the caller's error switch, so a second failure is offered again.
  request.retry = [=, this] { RemoveFlag(flag, onComplete, triggerOfflineError); };
  request.goOffline = request.retry;
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) { ApplyFlags(data, onComplete); };
  Send(std::move(request));
}

// ---- campaigns ---------------------------------------------------------------------------------

void BackendClient::BuyCampaign(int coins, const std::string& campaignID, int numParts, Callback onComplete) {
  if (Offline())
    return Twin([&](LocalStorageManager& local) { return local.BuyCampaign(coins, campaignID, numParts); }, onComplete,
                false);
  Request request{"BuyCampaign", {{"coins", coins}, {"campaignID", campaignID}, {"numParts", numParts}},
                  "Error buying campaign..."};
  request.pays = true;
  request.goOffline = [=, this] { BuyCampaign(coins, campaignID, numParts, onComplete); };
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) {
    Metric("SpendCoins", coins, "BuyCampaign");
    Metric("BuyCampaign", 1, campaignID);
    User& u = *user();
    if (auto total = ReadInt(data, "coins")) u.SetCoins(*total);
    UpdateUserOwnedCampaigns(data, true);
    SaveLocally();
    Refresh();
    Done(onComplete, true);
  };
  Send(std::move(request));
}

void BackendClient::SetCompletedCampaignLevel(const std::string& campaignID, int levelCompleted, Callback onComplete) {
  if (Offline())
    return Twin([&](LocalStorageManager& local) { return local.SetCompletedCampaignLevel(campaignID, levelCompleted); },
                onComplete, false);
  Request request{"SetCompletedCampaignLevel", {{"campaignID", campaignID}, {"levelCompleted", levelCompleted}},
                  "Error adding completed campaign level..."};
  // Retry and going offline share one closure: the method runs again and its Offline() test tells
  // the two apart.
  request.retry = [=, this] { SetCompletedCampaignLevel(campaignID, levelCompleted, onComplete); };
  request.goOffline = request.retry;
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) {
    UpdateUserOwnedCampaigns(data, true);
    Refresh();
    Done(onComplete, true);
  };
  Send(std::move(request));
}

void BackendClient::ClaimCampaignReward(const std::string& campaignID, int levelClaimed, GrantCallback onComplete) {
  if (Offline()) {
    auto granted = std::make_shared<User::GrantedReward>();
    return Twin([&](LocalStorageManager& local) { return local.ClaimCampaignReward(campaignID, levelClaimed, *granted); },
                [granted, onComplete](bool done) { if (onComplete) onComplete(done, *granted); }, false);
  }
  Request request{"ClaimCampaignReward", {{"campaignID", campaignID}, {"levelClaimed", levelClaimed}},
                  "Error claming campaign reward..."};
  request.pays = true;
  request.goOffline = [=, this] { ClaimCampaignReward(campaignID, levelClaimed, onComplete); };
  request.onComplete = [onComplete](bool success) { if (onComplete) onComplete(success, {}); };
  // The server books the level's reward with the claim: the answer carries what it granted.
  request.apply = [=, this](const json& data) {
    User::GrantedReward granted = ApplyGrant(data);
    // Comes after ApplyGrant because its save is the one asked for here: in the other order the
    // coins, science, cards and rivals just granted would miss it.
    UpdateUserOwnedCampaigns(data, true);
    Refresh();
    if (onComplete) onComplete(true, granted);
  };
  Send(std::move(request));
}

// ---- rivals, packs and quests ---------------------------------------------------------------------

void BackendClient::SetRivalData(const std::string& rivalID, const User::RivalData& rivalData, int scienceCost,
                                     Callback onComplete, bool doNotUpdateClientRivalDataOnReturn,
                                     bool doNotNotifyOnFailure) {
  if (Offline()) {
    return Twin([&](LocalStorageManager& local) {
      // The save follows the change inside the lambda, so it is done before Twin learns the
      // outcome, and also when local.SetRivalData returns false.
      bool done = local.SetRivalData(rivalID, rivalData, scienceCost);
      SaveLocally();
      return done;
    }, onComplete);
  }
  Request request{"SetRivalData", {{"rivalID", rivalID}, {"data", ToJson(rivalData)}, {"scienceCost", scienceCost}},
                  "Error setting rival data..."};
  request.userFacing = !doNotNotifyOnFailure;
  request.pays = true;
  // The rerun passes false for the last argument, so it is user facing even if the first try was
  // told to keep failures quiet.
  request.goOffline = [=, this] {
    SetRivalData(rivalID, rivalData, scienceCost, onComplete, doNotUpdateClientRivalDataOnReturn, false);
  };
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) {
    User& u = *user();
    u.science = ReadInt(data, "science").value_or(u.science);
    // With the switch set, the rivals held here stay untouched and only the science is taken from
    // the answer. Otherwise the whole list is rebuilt, and a missing list counts as an empty one.
    if (!doNotUpdateClientRivalDataOnReturn) UpdateUserUnlockedRivals(data.value("unlockedRivals", json::array()), true);
    SaveLocally();
    Refresh();
    Done(onComplete, true);
  };
  Send(std::move(request));
}

// The server draws the pack: the answer's "pack" names what it held, and the metrics follow it.
void BackendClient::OpenCardPack(const User::CardPackData& cardPackData, PackCallback onComplete) {
  if (Offline()) {
    // One object is seen by both lambdas, so whatever local.OpenCardPack does to it is what the
    // caller gets. Both hold it by reference and must therefore run before this function returns.
    User::CardPackData booked = cardPackData;
    return Twin([&](LocalStorageManager& local) { return local.OpenCardPack(booked); },
                [&](bool done) {
                  if (onComplete) onComplete(done, booked);
                },
                false);
  }
  // Nothing of cardPackData is sent; online it serves just the failure answer and the offline
  // rerun.
  Request request{"OpenCardPack", json::object(), "Error opening card pack..."};
  request.pays = true;
  request.goOffline = [=, this] { OpenCardPack(cardPackData, onComplete); };
  // On failure the caller gets its own pack back unchanged; on success apply answers with the
  // drawn one.
  request.onComplete = [=](bool success) {
    if (onComplete) onComplete(success, cardPackData);
  };
  request.apply = [=, this](const json& data) {
    User& u = *user();
    u.cardPacks = ReadInt(data, "cardPacks").value_or(u.cardPacks);
    u.packsSinceEpic = ReadInt(data, "packsSinceEpic").value_or(u.packsSinceEpic);
    u.science = ReadInt(data, "science").value_or(u.science);
    u.SetUnlockedCardsWithoutSavingLocally(ReadStrings(data, "unlockedCards"));
    // Must come before the rival loop below, which reads the new xp of each rival out of this
    // rebuilt list.
    UpdateUserUnlockedRivals(data.value("unlockedRivals", json::array()), true);
    SaveLocally();
    Metric("OpenCardPack", 1);
    const json pack = data.value("pack", json::object());
    User::CardPackData opened;
    opened.cardIDs = ReadStrings(pack, "cardIDs");
    opened.recycledCardIDs = ReadStrings(pack, "recycledCardIDs");
    opened.hasEpic = ReadBool(pack, "hasEpic").value_or(false);
    // This is the whole stock after the pack, not what the pack gave; the gains are in
    // recycledScience and scienceGain.
    opened.science = u.science;
    // Counted after the new cards went in, so each card of the pack logs the same final number: a
    // pack of three that brings the list to 40 logs 40 three times.
    int unlocked = static_cast<int>(u.unlockedCards().size());
    for (const auto& cardID : opened.cardIDs) Metric("GetCardFromPack", unlocked, cardID);
    const json gains = pack.value("recycledScience", json::array());
    // recycledScience is matched to recycledCardIDs by index. The size test comes before the
    // element is read, so a shorter list does no harm: two cards and [5] log 5 and then 0.
    for (size_t i = 0; i < opened.recycledCardIDs.size(); ++i)
      Metric("AddScience", i < gains.size() && gains[i].is_number_integer() ? gains[i].get<int>() : 0, "Pack",
             opened.recycledCardIDs[i]);
    for (const auto& rival : pack.value("rivalDatas", json::array())) {
      std::string rivalID = ReadString(rival, "rivalID");
      if (rivalID.empty()) continue;
      User::RivalData record(rivalID);
      record.addedXP = std::max(0, ReadInt(rival, "addedXP").value_or(0));
      record.excessXP = std::max(0, ReadInt(rival, "excessXP").value_or(0));
      if (const User::RivalData* now = u.FindRivalData(rivalID)) record.xp = now->xp;
      // One metric goes out per step, not one with the sum: addedXP 2 and excessXP 1 log
      // GetRivalCardFromPack twice and AddScience once, the latter with scienceGain as its value.
      for (int i = 0; i < record.addedXP; ++i) Metric("GetRivalCardFromPack", 1, rivalID);
      for (int i = 0; i < record.excessXP; ++i) Metric("AddScience", ReadInt(rival, "scienceGain").value_or(0), "Pack", rivalID);
      opened.rivalDatas.push_back(std::move(record));
    }
    Refresh();
    if (onComplete) onComplete(true, opened);
  };
  Send(std::move(request));
}

void BackendClient::SetCurrentQuests(const std::vector<User::QuestData>& questDatas,
                                         const std::optional<std::string>& completedIntroQuestID,
                                         std::optional<int> lastQuestTime, std::optional<int> lastQuestDismissTime,
                                         Callback onComplete) {
  Log::Debug("Set current quests");
  if (Offline()) {
    return Twin([&](LocalStorageManager& local) {
      return local.SetCurrentQuests(questDatas, completedIntroQuestID, lastQuestTime, lastQuestDismissTime);
    }, onComplete, false);
  }
  json quests = json::array();
  for (const auto& quest : questDatas) quests.push_back(ToJson(quest));
  // The quests sit one level down, as {"currentQuests": {"quests": [...]}}. The inner list was
  // started as an array, so having no quests sends [] rather than null.
  json attributes = {{"currentQuests", {{"quests", quests}}}};
  // Unset optionals leave their keys out, so a value that was not given stays distinct from 0 or
  // an empty text.
  if (completedIntroQuestID) attributes["completedIntroQuestID"] = *completedIntroQuestID;
  if (lastQuestTime) attributes["lastQuestTime"] = *lastQuestTime;
  if (lastQuestDismissTime) attributes["lastQuestDismissTime"] = *lastQuestDismissTime;
  Request request{"SetCurrentQuests", attributes, "Error setting questsData..."};
  request.retry = [=, this] {
    SetCurrentQuests(questDatas, completedIntroQuestID, lastQuestTime, lastQuestDismissTime, onComplete);
  };
  request.goOffline = request.retry;
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) {
    User& u = *user();
    // The user's currentQuests are not changed here; only the completed intro quests are taken
    // over, and only if the answer names them.
    if (data.contains("completedIntroQuests")) u.completedIntroQuests = ReadStrings(data, "completedIntroQuests");
    SaveLocally();
    Done(onComplete, true);
  };
  Send(std::move(request));
}

// ---- the offline merge: sent only online, during the merge -------------------------------------

namespace {

// Offline, and after "Go Offline", a merge event reports false.
BackendClient::Action Fails(const BackendClient::Callback& onComplete) {
  return [onComplete] { Done(onComplete, false); };
}

}  // namespace

void BackendClient::OfflineMergeCompletedGames(int completedSoloGames, Callback onComplete) {
  if (Offline()) return Done(onComplete, false);
  Request request{"OfflineMergeCompletedGames", {{"completedSoloGames", completedSoloGames}},
                  "Error overwriting completedSoloGames..."};
  request.pays = true;
  request.goOffline = Fails(onComplete);
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) {
    User& u = *user();
    u.completedSoloGames = ReadInt(data, "completedSoloGames").value_or(u.completedSoloGames);
    SaveLocally();
    Refresh();
    Done(onComplete, true);
  };
  Send(std::move(request));
}

// A match played offline: the server checks its record and pays what it earned by its tables.
void BackendClient::OfflineMergeMatch(const OfflineMatch& match, Callback onComplete) {
  if (Offline()) return Done(onComplete, false);
  Request request{"OfflineMergeMatch",
                  {{"gameType", match.gameType}, {"result", match.result}, {"record", match.record}},
                  "Error saving offline match..."};
  request.pays = true;
  request.goOffline = Fails(onComplete);
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) {
    User& u = *user();
    int granted = ApplyGrantedCoins(u, data);
    if (granted > 0) Metric("AddCoins", granted, "Game", match.result);
    UpdateUserOwnedCampaigns(data, false);
    if (data.contains("currentQuests")) UpdateUserCurrentQuests(data["currentQuests"]);
    SaveLocally();
    Refresh();
    Done(onComplete, true);
  };
  Send(std::move(request));
}

// The coins the save differs by go along for the record; the server books only the packs bought
// offline (at their price) and the packs opened, which hold the cards merged next.
void BackendClient::OfflineMergeCurrencies(int coins, int cardPacks, Callback onComplete) {
  if (Offline()) return Done(onComplete, false);
  LocalStorageManager* local = LocalStorageManager::instance;
  const int opened = local ? local->OfflinePacksOpened() : 0;
  Request request{"OfflineMergeCurrencies", {{"coins", coins}, {"cardPacks", cardPacks}, {"packsOpened", opened}},
                  "Error overwriting currencies..."};
  request.pays = true;
  request.goOffline = Fails(onComplete);
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) {
    User& u = *user();
    u.cardPacks = ReadInt(data, "cardPacks").value_or(u.cardPacks);
    if (auto total = ReadInt(data, "coins")) u.SetCoins(*total);
    // Forgotten only once the answer is applied. After a failed try the count is still there, so 3
    // opened packs are sent as 3 again, while after a success the next merge does not send them a
    // second time.
    if (LocalStorageManager* storage = LocalStorageManager::instance) storage->ForgetOfflinePacksOpened();
    SaveLocally();
    Refresh();
    Done(onComplete, true);
  };
  Send(std::move(request));
}

void BackendClient::OfflineMergeUnlockedCards(const std::vector<std::string>& cardIDs, Callback onComplete) {
  if (Offline()) return Done(onComplete, false);
  // The IDs go out nested, as {"data": {"cardIDs": [...]}}, while the answer has its list at the
  // top level under "unlockedCards", and that list replaces the user's.
  Request request{"OfflineMergeUnlockedCards", {{"data", {{"cardIDs", cardIDs}}}}, "Error overwriting unlocked cards..."};
  request.pays = true;
  request.goOffline = Fails(onComplete);
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) {
    user()->SetUnlockedCards(ReadStrings(data, "unlockedCards"));
    SaveLocally();
    Refresh();
    Done(onComplete, true);
  };
  Send(std::move(request));
}

void BackendClient::OfflineMergeOwnedCampaigns(const std::string& campaignID, int numParts, int levelCompleted,
                                                   int levelClaimed, Callback onComplete) {
  if (Offline()) return Done(onComplete, false);
  Request request{"OfflineMergeOwnedCampaigns",
                  {{"campaignID", campaignID}, {"numParts", numParts}, {"levelCompleted", levelCompleted},
                   {"levelClaimed", levelClaimed}},
                  "Error overwriting owned campaigns..."};
  request.pays = true;
  request.goOffline = Fails(onComplete);
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) {
    UpdateUserOwnedCampaigns(data, true);
    Refresh();
    Done(onComplete, true);
  };
  Send(std::move(request));
}

void BackendClient::OfflineMergeCompletedIntroQuests(const std::vector<std::string>& completedIntroQuests,
                                                         Callback onComplete) {
  if (Offline()) return Done(onComplete, false);
  Request request{"OfflineMergeCompletedIntroQuests", {{"data", {{"completedIntroQuests", completedIntroQuests}}}},
                  "Error overwriting completed intro quests..."};
  request.retry = [=, this] { OfflineMergeCompletedIntroQuests(completedIntroQuests, onComplete); };
  request.goOffline = Fails(onComplete);
  request.onComplete = onComplete;
  request.apply = [=, this](const json& data) {
    user()->completedIntroQuests = ReadStrings(data, "completedIntroQuests");
    SaveLocally();
    Refresh();
    Done(onComplete, true);
  };
  Send(std::move(request));
}

void BackendClient::ResetUserCheat() {
  if (Offline()) return;
  SendEvent("ResetUser", json::object(), [this](const BackendResponse& response) {
    if (response.hasErrors)
      return HandleGSError("Error Resetting user...", response.errors, false, nullptr, nullptr, nullptr);
    Log::Debug("BackendClient ResetUserCheat calling RefreshAccountDetails");
    // The new state is not read from this answer. It has to come through RefreshAccountDetails;
    // without that call this handler would change nothing on the client.
    RefreshAccountDetails();
    Log::Debug("Reset User complete...");
  });
}

// ---- list rebuilds --------------------------------------------------------------------------------

void BackendClient::UpdateUserUnlockedRivals(const json& list, bool keepUnsavedPins) {
  std::vector<User::RivalData> rivals;
  // Anything but an array counts as empty, and the user's rivals are then cleared. A caller that
  // wants to keep them tests for the key first, as ApplyGrant does.
  for (const auto& item : list.is_array() ? list : json::array()) {
    std::string rivalID = ReadString(item, "rivalID");
    if (rivalID.empty()) continue;
    User::RivalData rival(rivalID);
    rival.xp = ReadInt(item, "xp").value_or(0);
    rival.pinnedCards = ReadStrings(item, "pinnedCards");
    // Pins marked dirty here win over the server's: server pins [a] and local pins [b] give [b],
    // still dirty, while xp comes from the server. With keepUnsavedPins false the old record is
    // not looked up and the server's pins are taken.
    const User::RivalData* here = keepUnsavedPins ? user()->FindRivalData(rivalID) : nullptr;
    if (here && here->dirty) {
      rival.pinnedCards = here->pinnedCards;
      rival.dirty = true;
    }
    rivals.push_back(std::move(rival));
  }
  // Replaced only after the loop, because FindRivalData must still search the old list for dirty
  // pins. Rivals missing from the server's list drop out.
  user()->unlockedRivals = std::move(rivals);
}

// An open quests dialog shows the server's list.
void BackendClient::UpdateUserCurrentQuests(const json& list) {
  std::vector<User::QuestData> quests;
  for (const auto& item : list.is_array() ? list : json::array()) {
    if (!item.is_object()) continue;
    User::QuestData quest;
    quest.questID = ReadString(item, "questID");
    quest.progress = ReadInt(item, "progress").value_or(0);
    quest.rivalID = ReadString(item, "rivalID");
    quest.cardID = ReadString(item, "cardID");
    quest.rewardRivalID = ReadString(item, "rewardRivalID");
    quests.push_back(std::move(quest));
  }
  // This has to stand before dialog->Load(), which is given no list and so depends on what is
  // stored by then. A dialog that does not exist or is hidden is left alone.
  user()->currentQuests = std::move(quests);
  QuestsDialog* dialog = QuestsDialog::Find();
  if (dialog && dialog->gameObject().activeInHierarchy()) dialog->Load();
}

void BackendClient::UpdateUserOwnedCampaigns(const json& data, bool saveLocally) {
  auto found = data.find("ownedCampaigns");
  // Unlike the rival and quest lists, a missing or malformed list leaves the campaigns as they
  // are, and the method returns before the save even with saveLocally set. An empty array is still
  // a list, and it clears them.
  if (found == data.end() || !found->is_array()) return;
  const json* list = &*found;
  std::vector<User::OwnedCampaignData> campaigns;
  for (const auto& item : *list) {
    if (!item.is_object()) continue;
    // The braces fill OwnedCampaignData by position, so this order must match its fields. A
    // missing level reads as -1, which keeps it apart from level 0.
    campaigns.push_back({ReadString(item, "campaignID"), ReadInt(item, "numParts").value_or(0),
                         ReadInt(item, "levelCompleted").value_or(-1), ReadInt(item, "levelClaimed").value_or(-1)});
  }
  user()->ownedCampaigns = std::move(campaigns);
  // Callers that pass false go on to change more of the user and save once afterwards.
  if (saveLocally) SaveLocally();
}

}  // namespace korvath
