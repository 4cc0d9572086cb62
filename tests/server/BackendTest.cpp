#include <ctime>
#include <future>
#include <map>
#include <set>
#include <thread>
#include <tuple>

#include "cards/GameData.h"
#include "metagame/Quest.h"
#include "metagame/QuestManager.h"
#include "metagame/User.h"
#include "platform/files/TextAssets.h"
#include "scripted/TutorialManager.h"
#include "server/backend/AccountStore.h"
#include "server/backend/Economy.h"
#include "tests/SourceTables.h"
#include "tests/presentation/PresentationScene.h"
#include "tests/server/BackendFixture.h"

namespace korvath::test {
namespace {

using nlohmann::json;

class BackendTest : public BackendFixture {};

TEST_P(BackendTest, RegistersLogsInAndDownloadsTheAccount) {
  std::string token = Register("Alice");
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(Post("register", {{"userName", "alice"}, {"password", "other12"}}).error(), "User name taken (code 8)");
  EXPECT_EQ(Post("login", {{"userName", "alice"}, {"password", "wrong12"}}).error(),
            "Wrong user name or password (code 9)");
  EXPECT_EQ(Post("login", {{"userName", "nobody"}, {"password", "wrong12"}}).error(),
            "Wrong user name or password (code 9)");
  std::string second = Login("ALICE", "secret1");
  ASSERT_FALSE(second.empty());

  json account = Account(second);
  EXPECT_EQ(account["displayName"], "Alice");
  EXPECT_EQ(account["currency1"], 0);
  // Every key the client reads unconditionally.
  for (const char* key : {"science", "cardPacks", "packsSinceEpic", "unlockedCards", "flags", "unlockedRivals",
                          "currentQuests", "completedIntroQuests", "tutorialsCompleted", "created", "lastQuestTime",
                          "lastQuestDismissTime", "lastMonthlyStatsRewardTime", "completedMPGames", "completedSoloGames",
                          "customEmotes", "now", "aiTime"})
    EXPECT_TRUE(account["scriptData"].contains(key)) << key;
  EXPECT_FALSE(account["scriptData"].contains("admin"));

  EXPECT_EQ(Post("logout", json::object(), second).status, 200);
  EXPECT_EQ(Post("account", json::object(), second).error(), "Not signed in (code 2)");
  EXPECT_EQ(Account(token)["displayName"], "Alice");  // the other session stays
}

TEST_P(BackendTest, RefusesForgedAndMissingTokens) {
  std::string alice = Register("alice"), bob = Register("bob");
  for (std::string token : {std::string(), std::string("0123"), alice + "0", std::string(64, 'a')})
    EXPECT_EQ(Event(token, "AddFlag", {{"flag", "x"}}).status, 401) << token;
  // A token acts only on its own account.
  EXPECT_EQ(Event(bob, "AddFlag", {{"flag", "bobs"}}).status, 200);
  EXPECT_EQ(Account(alice)["scriptData"]["flags"], json::array());
  EXPECT_EQ(Account(bob)["scriptData"]["flags"], json::array({"bobs"}));
}

TEST_P(BackendTest, PricesAndGrantsAreTheServers) {
  std::string token = Register("alice");
  struct Case {
    const char* event;
    json attributes;
    const char* error;
  } cases[] = {
      {"BuyCardPack", {{"coins", 100}, {"cardPacks", 1}}, "Not enough coins (code 3)"},
      {"BuyCardPack", {{"coins", 0}, {"cardPacks", 1}}, "Wrong price (code 7)"},
      {"BuyCardPack", {{"coins", -100}, {"cardPacks", -1}}, "Bad number of card packs (code 7)"},
      {"BuyCardPack", {{"coins", "100"}, {"cardPacks", 1}}, "Bad attribute coins (code 7)"},
      {"AddCoins", {{"coins", 250}}, "Not allowed (code 5)"},
      {"ClaimTutorialReward", {{"tutorialID", "made-up"}}, "Unknown tutorial (code 7)"},
      {"ClaimQuestReward", {{"questID", "complete8AnyMode"}}, "No completed quest to claim (code 5)"},
      {"ClaimQuestReward", {{"questID", "iWin2Ziana"}}, "No completed quest to claim (code 5)"},
      {"ClaimQuestReward", {{"questID", "noSuchQuest"}}, "Unknown quest (code 7)"},
      {"OpenCardPack", {{"data", {{"cardIDs", {"moat"}}}}}, "No card pack to open (code 3)"},
      {"CraftCard", {{"science", 0}, {"cardID", "moat"}}, "Wrong price (code 7)"},
      {"CraftCard", {{"science", 30}, {"cardID", "nosuchcard"}}, "Unknown card (code 7)"},
      {"SetRivalData", {{"rivalID", "ziana"}, {"data", {{"xp", 8}, {"pinnedCards", json::array()}}}, {"scienceCost", 0}},
       "Wrong price (code 7)"},
      {"ClaimMonthlyStatsReward", {{"science", 500}}, "Amount not allowed (code 5)"},
      {"OfflineMergeCurrencies", {{"coins", 0}, {"cardPacks", 5}}, "Amount not allowed (code 5)"},
      {"OfflineMergeCurrencies", {{"coins", 0}, {"cardPacks", -1}}, "Amount not allowed (code 5)"},
      {"ClaimGameReward", {{"gameType", 5}, {"result", "Won"}}, "Missing attribute ticketId (code 7)"},
      {"ClaimGameReward", {{"ticketId", "0123456789abcdef"}}, "No game to reward (code 5)"},
      {"BookMatch", {{"ticketId", "0123456789abcdef"}, {"gameType", 5}, {"result", "Won"}, {"record", "{}"}},
       "No such match (code 5)"},
      {"StartMatch", {{"gameType", 3}}, "No ticket for this kind of match (code 7)"},
      {"StartMatch", {{"gameType", -1}}, "No ticket for this kind of match (code 7)"},
      {"StartMatch", {{"gameType", 0}, {"levelID", "made-up"}}, "Unknown tutorial (code 7)"},
      {"StartMatch", {{"gameType", 6}, {"levelID", "newtricks_0"}}, "Level not playable (code 5)"},
      {"StartMatch", {{"gameType", 6}, {"levelID", "newtricks_9"}}, "Unknown campaign level (code 7)"},
      {"ResetUser", json::object(), "Not allowed (code 5)"},
      {"TestPopulateLeaderboard", json::object(), "Not allowed (code 5)"},
      {"AddScience", {{"science", 100}}, "Not allowed (code 5)"},
      {"NoSuchEvent", json::object(), "Unknown event (code 6)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Event(token, c.event, c.attributes).error(), c.error) << c.event << c.attributes;
  json data = Account(token);
  EXPECT_EQ(data["currency1"], 0);
  EXPECT_EQ(data["scriptData"]["cardPacks"], 0);
  EXPECT_EQ(data["scriptData"]["science"], 0);
  EXPECT_EQ(data["scriptData"]["serverSaveCount"], 0);  // nothing was written

  // Within the rules: rewards, a purchase at the table's price, a pack drawn by the server.
  EarnTutorialRewards(token, 3);
  Answer bought = Event(token, "BuyCardPack", {{"coins", 100}, {"cardPacks", 1}});
  EXPECT_EQ(bought.data()["coins"], 50);
  EXPECT_EQ(bought.data()["cardPacks"], 1);
  Answer opened = Event(token, "OpenCardPack", {{"data", {{"cardIDs", {"nosuchcard", "moat"}}, {"science", 99999}}}});
  ASSERT_EQ(opened.status, 200) << opened.body;
  EXPECT_EQ(opened.data()["cardPacks"], 0);
  json pack = opened.data()["pack"];
  EXPECT_EQ(pack["cardIDs"].size() + pack["recycledCardIDs"].size() + pack["rivalDatas"].size(), 3u) << pack;
  EXPECT_EQ(opened.data()["unlockedCards"], pack["cardIDs"]);
  EXPECT_EQ(opened.data()["science"], 0);  // nothing was owned, so nothing recycled
}

TEST_P(BackendTest, APackBoughtTwiceInParallelWithCoinsForOneIsSoldOnce) {
  std::string token = Register("alice");
  EarnTutorialRewards(token, 2);
  std::vector<std::future<Answer>> buys;
  for (int i = 0; i < 8; ++i)
    buys.push_back(std::async(std::launch::async,
                              [&] { return Event(token, "BuyCardPack", {{"coins", 100}, {"cardPacks", 1}}); }));
  int sold = 0;
  for (auto& buy : buys) {
    Answer answer = buy.get();
    if (answer.status == 200)
      ++sold;
    else
      EXPECT_EQ(answer.error(), "Not enough coins (code 3)");
  }
  EXPECT_EQ(sold, 1);
  json account = Account(token);
  EXPECT_EQ(account["currency1"], 0);
  EXPECT_EQ(account["scriptData"]["cardPacks"], 1);
}

TEST_P(BackendTest, ClaimsAreGrantedOnce) {
  std::string token = Register("alice");
  EXPECT_EQ(Event(token, "ClaimMonthlyStatsReward", {{"science", 0}}).status, 200);
  EXPECT_EQ(Event(token, "ClaimMonthlyStatsReward", {{"science", 0}}).error(), "Already claimed this month (code 4)");

  EXPECT_EQ(Event(token, "BuyCampaign", {{"coins", 1000}, {"campaignID", "newtricks"}, {"numParts", 1}}).error(),
            "Wrong price (code 7)");  // the campaigns are free
  ASSERT_EQ(Event(token, "BuyCampaign", {{"coins", 0}, {"campaignID", "newtricks"}, {"numParts", 1}}).status, 200);
  EXPECT_EQ(Event(token, "BuyCampaign", {{"coins", 0}, {"campaignID", "newtricks"}, {"numParts", 1}}).error(),
            "Campaign part already owned (code 4)");
  EXPECT_EQ(Event(token, "ClaimCampaignReward", {{"campaignID", "newtricks"}, {"levelClaimed", 0}}).error(),
            "Level not completed (code 5)");
  // A level is won by a checked match only (ACampaignClaimPaysItsLevelsReward).
  EXPECT_EQ(Event(token, "SetCompletedCampaignLevel", {{"campaignID", "newtricks"}, {"levelCompleted", 0}}).error(),
            "Level not won (code 5)");
  EXPECT_EQ(Event(token, "ClaimCampaignReward", {{"campaignID", "newtricks"}, {"levelClaimed", 0}}).error(),
            "Level not completed (code 5)");
  EXPECT_EQ(Event(token, "ClaimCampaignReward", {{"campaignID", "conflictoffaith"}, {"levelClaimed", 0}}).error(),
            "Campaign not owned (code 5)");
}

// Whatever it sends, an account that plays no match ends with nothing granted: chests without a
// checked match, offline "earnings", quest progress, offline epics, a campaign's levels, the ladder.
TEST_P(BackendTest, AnAccountThatNeverPlaysEndsWithNothingGranted) {
  std::string token = Register("mallory");
  for (int i = 0; i < 100; ++i) Event(token, "ClaimGameReward", {{"gameType", 5}, {"result", "Won"}, {"coins", 1000}});
  json ticket = Event(token, "StartMatch", {{"gameType", 1}}).data();
  for (int i = 0; i < 10; ++i) Event(token, "ClaimGameReward", {{"ticketId", ticket["ticketId"]}});
  json forged = {{"log",
                  {{{"id", 0}, {"pnid", 0}, {"d", {{"t", 1}, {"d", -1}, {"iv", ticket["seed"]}}}},
                   {{"id", 1}, {"pnid", 0}, {"d", {{"t", 2}, {"d", -1}, {"iv", 0}}}},
                   {{"id", 2}, {"pnid", 1}, {"d", {{"t", 3}, {"d", -1}, {"iv", 0}}}}}}};
  Event(token, "BookMatch", {{"ticketId", ticket["ticketId"]}, {"gameType", 1}, {"result", "WonByForfeit"}, {"record", forged.dump()}});
  Event(token, "OfflineMergeMatch", {{"gameType", 5}, {"result", "WonByForfeit"}, {"record", forged.dump()}});
  for (int i = 0; i < 20; ++i) Event(token, "OfflineMergeCurrencies", {{"coins", 40000}, {"cardPacks", 0}});
  Event(token, "OfflineMergeCurrencies", {{"coins", 0}, {"cardPacks", 0}, {"packsOpened", 5}});
  for (int i = 0; i < 20; ++i) {
    Event(token, "SetCurrentQuests",
          {{"currentQuests", {{"quests", {{{"questID", "complete8AnyMode"}, {"progress", 8}}, {{"questID", "iWin1Normal"}, {"progress", 1}}}}}}});
    Event(token, "SetCurrentQuests", {{"currentQuests", {{"quests", json::array()}}}});
    Event(token, "ClaimQuestReward", {{"questID", "complete8AnyMode"}});
    Event(token, "ClaimQuestReward", {{"questID", "iWin1Normal"}});
  }
  const json epics = {"theassacani",     "thefourhorsemen",   "legendarymarksmen", "doomsdaymachine",
                      "ruinerofallthings", "inconceivablewonder", "pyramidofages",   "palaceofriches"};
  Event(token, "OfflineMergeUnlockedCards", {{"data", {{"cardIDs", epics}}}});
  Event(token, "BuyCampaign", {{"coins", 0}, {"campaignID", "newtricks"}, {"numParts", 3}});
  Event(token, "OfflineMergeOwnedCampaigns",
        {{"campaignID", "newtricks"}, {"numParts", 3}, {"levelCompleted", 5}, {"levelClaimed", -1}});
  for (int level = 0; level < 6; ++level) {
    Event(token, "SetCompletedCampaignLevel", {{"campaignID", "newtricks"}, {"levelCompleted", level}});
    Event(token, "ClaimCampaignReward", {{"campaignID", "newtricks"}, {"levelClaimed", level}});
  }
  for (int i = 0; i < 50; ++i) {
    Event(token, "UpdateUserStats", {{"score", -1}, {"wins", 0}, {"losses", 0}, {"abandons", 1}, {"ties", 0}});
    Event(token, "UpdateUserStats", {{"score", 2}, {"wins", 1}, {"losses", 0}, {"abandons", -1}, {"ties", 0}});
    Event(token, "ClaimGameReward", {{"gameType", 2}, {"result", "Won"}});
  }

  json account = Account(token);
  json data = account["scriptData"];
  EXPECT_EQ(account["currency1"], 0);
  EXPECT_EQ(data["science"], 0);
  EXPECT_EQ(data["cardPacks"], 0);
  EXPECT_EQ(data["unlockedCards"], json::array());
  // Only the starter rivals every account (and every offline save) starts with.
  ASSERT_EQ(data["unlockedRivals"].size(), server::Economy::kStarterRivals.size());
  for (const json& rival : data["unlockedRivals"]) EXPECT_EQ(rival["xp"], server::Economy::kStarterRivalXP);
  EXPECT_EQ(data["ownedCampaigns"][0]["levelCompleted"], -1);
  EXPECT_EQ(data["ownedCampaigns"][0]["levelClaimed"], -1);
  EXPECT_EQ(data["wins"], 0);
  EXPECT_EQ(data["score"], 0);
}

// A paying request resent under its id (the "Retry" after a lost answer) gets the first answer and
// is charged once; without an id it is refused, and an id names one request only.
TEST_P(BackendTest, APayingRequestResentUnderItsIdIsChargedOnce) {
  std::string token = Register("alice");
  EarnTutorialRewards(token, 3);  // 150 coins
  json buy = {{"coins", 100}, {"cardPacks", 1}, {"requestId", "buy-0123456789abcdef"}};
  Answer first = Event(token, "BuyCardPack", buy);
  ASSERT_EQ(first.status, 200) << first.body;
  Answer resent = Event(token, "BuyCardPack", buy);
  EXPECT_EQ(resent.status, 200);
  EXPECT_EQ(resent.data(), first.data());
  json account = Account(token);
  EXPECT_EQ(account["currency1"], 50);
  EXPECT_EQ(account["scriptData"]["cardPacks"], 1);
  EXPECT_EQ(Event(token, "OpenCardPack", {{"requestId", "buy-0123456789abcdef"}}).error(),
            "Request id used for another request (code 7)");
  EXPECT_EQ(Post("event", {{"eventKey", "BuyCardPack"}, {"attributes", {{"coins", 100}, {"cardPacks", 1}}}}, token).error(),
            "Missing attribute requestId (code 7)");
  EXPECT_EQ(Event(token, "BuyCardPack", {{"coins", 100}, {"cardPacks", 1}, {"requestId", "short"}}).error(),
            "Bad attribute requestId (code 7)");
  // Another account's same id is its own request.
  std::string other = Register("bob");
  EXPECT_EQ(Event(other, "BuyCardPack", buy).error(), "Not enough coins (code 3)");
}

// A tutorial's completion is booked from its record only: played under the tutorial's script from
// the seed of the ticket dealt for it, to its end. Its 50 coins are then paid once.
TEST_P(BackendTest, ATutorialIsBookedFromItsRecordOnItsTicketAndPaysOnce) {
  std::string token = Register("carol");
  EXPECT_EQ(Event(token, "ClaimTutorialReward", {{"tutorialID", "war"}}).error(), "Tutorial not completed (code 5)");
  // The game's word alone books nothing.
  EXPECT_EQ(Event(token, "SetTutorialCompleted", {{"tutorialID", "war"}}).data()["tutorialsCompleted"], json::array());
  EXPECT_EQ(Event(token, "StartMatch", {{"gameType", 0}, {"levelID", "t1"}}).error(), "Unknown tutorial (code 7)");

  PlayedTutorial war = PlayTutorial(token, "war");
  ASSERT_FALSE(war.record.empty());
  ReplayLog::LogForSerializing cut = TutorialLog("war", war.seed);  // the same play again
  cut.log.resize(cut.log.size() - 2);
  for (auto* counts : {&cut.tutorialSteps, &cut.tutorialTaps})
    for (int32_t& count : *counts) count = std::min(count, static_cast<int32_t>(cut.log.size()));
  PlayedTutorial shortened = war, otherSeed = war, otherTicket = PlayTutorial(token, "economy");
  shortened.record = cut.ToJson();
  otherSeed.record = TutorialRecord("war", war.seed == 1 ? 2 : war.seed - 1);
  struct Refused {
    const char* tutorialID;
    const PlayedTutorial* played;
    const char* error;
  } refused[] = {
      {"war", &shortened, "Tutorial not accepted: not the whole tutorial"},
      {"war", &otherSeed, "Tutorial not accepted: not the seed dealt (code 5)"},
      {"war", &otherTicket, "No such tutorial played (code 5)"},
      {"economy", &war, "No such tutorial played (code 5)"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.error);
    EXPECT_EQ(CompleteTutorial(token, r.tutorialID, *r.played).error().rfind(r.error, 0), 0u)
        << CompleteTutorial(token, r.tutorialID, *r.played).error();
  }
  // Nor is a tutorial's ticket a match's.
  EXPECT_EQ(Event(token, "BookMatch", {{"ticketId", war.ticketID}, {"gameType", 0}, {"result", "Won"}, {"record", war.record}})
                .error(),
            "Not the kind of match dealt (code 7)");
  EXPECT_EQ(Event(token, "ClaimTutorialReward", {{"tutorialID", "war"}}).error(), "Tutorial not completed (code 5)");

  Answer completed = CompleteTutorial(token, "war", war);
  ASSERT_EQ(completed.status, 200) << completed.body;
  EXPECT_EQ(completed.data()["tutorialsCompleted"], json::array({"war"}));
  Answer paid = Event(token, "ClaimTutorialReward", {{"tutorialID", "war"}});
  ASSERT_EQ(paid.status, 200);
  EXPECT_EQ(paid.data()["coinsGranted"], 50);
  EXPECT_EQ(paid.data()["coins"], 50);
  EXPECT_EQ(Event(token, "ClaimTutorialReward", {{"tutorialID", "war"}}).error(), "Already claimed (code 4)");
  // Played again: the completion stands, nothing more is paid.
  EXPECT_EQ(CompleteTutorial(token, "war", PlayTutorial(token, "war")).data()["tutorialsCompleted"], json::array({"war"}));
  EXPECT_EQ(Account(token)["currency1"], 50);
}

// A match on a ticket pays once its record is checked: a whole match from the seed dealt, with the
// claimed result; its chest's tier comes from the kind of match and that result, whatever the
// claim names of tier or coins.
TEST_P(BackendTest, AMatchPlayedOnItsTicketPaysItsChestOnce) {
  std::string token = Register("carol");
  const std::vector<std::set<int>> tiers = {{10, 15, 25}, {20, 30, 50}, {40, 60, 100}};
  struct Case {
    int gameType;
    size_t wonTier, otherTier;  // the chest of a win, of a loss or tie; 3: none
  } cases[] = {{1, 2, 1}, {5, 1, 0}, {7, 3, 3}};
  int coins = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameType);
    Played played = PlayOnTicket(token, c.gameType);
    EXPECT_EQ(Event(token, "ClaimGameReward", {{"ticketId", played.ticketID}}).error(), "No game to reward (code 5)");
    Answer booked = Book(token, c.gameType, played);
    ASSERT_EQ(booked.status, 200) << booked.body;
    size_t tier = played.result == "Won" ? c.wonTier : c.otherTier;
    EXPECT_EQ(booked.data()["chest"], tier < 3);
    EXPECT_EQ(Book(token, c.gameType, played).error(), "Match already booked (code 4)");
    Answer chest = Event(token, "ClaimGameReward", {{"ticketId", played.ticketID}, {"rewardType", 2}, {"coins", 1000}});
    if (tier == 3) {
      EXPECT_EQ(chest.error(), "No reward for this game (code 5)");
      continue;
    }
    ASSERT_EQ(chest.status, 200) << chest.body;
    int granted = chest.data()["coinsGranted"];
    EXPECT_TRUE(tiers[tier].count(granted)) << played.result << " " << granted;
    coins += granted;
    EXPECT_EQ(chest.data()["coins"], coins);
    EXPECT_EQ(Event(token, "ClaimGameReward", {{"ticketId", played.ticketID}}).error(), "Already claimed (code 4)");
  }
  EXPECT_EQ(Account(token)["currency1"], coins);
}

// Records the server refuses: not this ticket's seed, cut short, a computer that "left", a result
// the match did not have, another kind of match than the ticket's; none of them pays.
TEST_P(BackendTest, ARecordThatIsNotTheMatchDealtPaysNothing) {
  std::string token = Register("mallory");
  Played played = PlayOnTicket(token, 5);
  Played elsewhere = played;
  elsewhere.seed = played.seed == 1 ? 2 : played.seed - 1;
  PlayRecord(elsewhere, SeatKind::Hard, "");
  json record = json::parse(played.record);
  json cut = record;
  cut["log"] = json::array({record["log"][0], record["log"][1]});
  json left = cut;  // the computer's seat leaves at once: a win by forfeit
  left["log"].push_back({{"id", 2}, {"pnid", 1}, {"d", {{"t", 3}, {"d", -1}, {"iv", 0}}}});
  const std::string other = played.result == "Won" ? "Lost" : "Won";
  struct Case {
    std::string record, result;
    int gameType;
    const char* error;
  } cases[] = {
      {elsewhere.record, elsewhere.result, 5, "Match not accepted: not the seed dealt (code 5)"},
      {cut.dump(), played.result, 5, "Match not accepted: not a whole match: the record ends before the match does (code 5)"},
      {left.dump(), "WonByForfeit", 5, "Match not accepted: the computer never leaves (code 5)"},
      {played.record, other, 5, "Match not accepted: not the match's result (code 5)"},
      {played.record, played.result, 1, "Not the kind of match dealt (code 7)"},
      {"{\"log\": 7}", played.result, 5, ""},
  };
  for (const Case& c : cases) {
    Answer answer = Event(token, "BookMatch",
                          {{"ticketId", played.ticketID}, {"gameType", c.gameType}, {"result", c.result}, {"record", c.record}});
    EXPECT_EQ(answer.status == 200, false) << answer.body;
    if (*c.error) {
      EXPECT_EQ(answer.error(), c.error);
    }
  }
  EXPECT_EQ(Event(token, "ClaimGameReward", {{"ticketId", played.ticketID}}).error(), "No game to reward (code 5)");
  // Another account's ticket is no ticket.
  std::string eve = Register("eve");
  EXPECT_EQ(Book(eve, 5, played).error(), "No such match (code 5)");
  // The honest record still books.
  EXPECT_EQ(Book(token, 5, played).status, 200);
  EXPECT_EQ(Account(eve)["currency1"], 0);
}

// A record's seat is dealt from the account's own collection: on a ticket every card of it is
// owned; offline the cards new to the account must be pack cards, no more than the packs the
// account held and could buy hold (the merge books the cards after the matches that paid for them).
TEST_P(BackendTest, ARecordsCardsAreTheAccountsOwn) {
  std::string token = Register("iris");
  Answer ticket = Event(token, "StartMatch", {{"gameType", 5}});
  ASSERT_EQ(ticket.status, 200) << ticket.body;
  Played played;
  played.ticketID = ticket.data()["ticketId"];
  std::vector<std::string> owned, fresh;  // all of the seat's cards but four commons and rares, and those four
  {
    HeadlessMatch match(test::SourceTablesOrEmpty());
    match.allCardsUnlocked = true;  // the player's seat holds every card of the table
    ASSERT_TRUE(match.Play(ticket.data()["seed"], {SeatKind::Hard, SeatKind::Random})) << match.error();
    played.record = match.Record().ToJson();
    played.result = GameRewardSelector::ResultWord(*match.Summary().result, false);
    for (const std::string& cardID : match.Record().netPlayer0Cards) {
      const RarityEnum rarity = GameData::instance->GetCardRarity(cardID);
      const bool packCard = rarity == RarityEnum::RARITY_COMMON_CARD || rarity == RarityEnum::RARITY_RARE_CARD;
      if (packCard && fresh.size() < 4) fresh.push_back(cardID);
      else if (rarity != RarityEnum::RARITY_STARTER_CARD) owned.push_back(cardID);
    }
  }
  const auto offline = [&] {
    return Event(token, "OfflineMergeMatch", {{"gameType", 5}, {"result", played.result}, {"record", played.record}});
  };
  const std::string notOwned = "Match not accepted: a card the player does not own (code 5)";
  EXPECT_EQ(Book(token, 5, played).error(), notOwned);
  EXPECT_EQ(offline().error(), notOwned);  // cards no pack gives

  ASSERT_EQ(fresh.size(), 4u);
  const int64_t id = AccountID("iris");
  EditProfile(id, [&](json& profile) {
    profile["unlockedCards"] = owned;
    profile["cardPacks"] = 1;  // three cards' worth
  });
  EXPECT_EQ(Book(token, 5, played).error(), notOwned);
  EXPECT_EQ(offline().error(), "Match not accepted: more new cards than the packs hold (code 5)");
  EditProfile(id, [&](json& profile) { profile["coins"] = server::Economy::kCardPackPrice; });  // and one to buy
  EXPECT_EQ(offline().status, 200);
  owned.insert(owned.end(), fresh.begin(), fresh.end());
  EditProfile(id, [&](json& profile) { profile["unlockedCards"] = owned; });
  EXPECT_EQ(Book(token, 5, played).status, 200);
}

// The ladder books an outcome only from a checked match: here the disguised computer game on the
// ticket of its online search, after the start's penalty; its chest is the outcome's, once.
TEST_P(BackendTest, TheLadderBooksTheCheckedMatchsOutcomeAndItsChestOnce) {
  std::string token = Register("dora");
  const json start = {{"score", -1}, {"wins", 0}, {"losses", 0}, {"abandons", 1}, {"ties", 0}};
  ASSERT_EQ(Event(token, "UpdateUserStats", start).status, 200);
  Played played = PlayUntil(token, 2, "Won");
  Answer booked = Book(token, 3, played);
  ASSERT_EQ(booked.status, 200) << booked.body;
  json month = Event(token, "GetUserStats", {{"monthType", "current"}}).data();
  EXPECT_EQ(month["wins"], 1);
  EXPECT_EQ(month["abandons"], 0);
  EXPECT_EQ(month["score"], 2);
  Answer chest = Event(token, "ClaimGameReward", {{"ticketId", played.ticketID}});
  ASSERT_EQ(chest.status, 200) << chest.body;
  EXPECT_TRUE(std::set<int>({40, 60, 100}).count(chest.data()["coinsGranted"]));
  // The disguised game's ticket is that of the search, whose seed it must be played from.
  Played wrongSeed = PlayOnTicket(token, 2);
  wrongSeed.seed += 1;
  PlayRecord(wrongSeed, SeatKind::Hard, "");
  EXPECT_EQ(Book(token, 3, wrongSeed).error(), "Match not accepted: not the seed dealt (code 5)");
}

// A quest's coins are the server's and paid when the quest leaves the list complete by the
// stored record: once per departure, an intro quest once per account.
TEST_P(BackendTest, QuestCoinsArePaidOnceForAQuestThatLeftTheListComplete) {
  std::string token = Register("dora");
  auto quests = [&](json list) { return Event(token, "SetCurrentQuests", {{"currentQuests", {{"quests", list}}}}); };
  auto quest = [](const char* id, int progress, const char* rival = "") {
    return json{{"questID", id}, {"progress", progress}, {"rivalID", rival}};
  };
  auto claim = [&](const char* id) { return Event(token, "ClaimQuestReward", {{"questID", id}}); };
  ASSERT_EQ(quests({quest("iWin1Normal", 1), quest("win2Hard", 1), quest("win2AsRival", 3, "ziana")}).status, 200);
  // The progress sent is not read: a quest left "complete" that no match moved pays nothing.
  ASSERT_EQ(quests({quest("win2Hard", 1), quest("win2AsRival", 3, "ziana")}).status, 200);
  EXPECT_EQ(claim("iWin1Normal").error(), "No completed quest to claim (code 5)");
  ASSERT_EQ(quests({quest("iWin1Normal", 1), quest("win2Hard", 1), quest("win2AsRival", 3, "ziana")}).status, 200);
  // The progress checked matches booked.
  EditProfile(AccountID("dora"), [](json& profile) {
    profile["currentQuests"][0]["progress"] = 1;
    profile["currentQuests"][2]["progress"] = 3;
  });
  EXPECT_EQ(claim("iWin1Normal").error(), "No completed quest to claim (code 5)");  // still in the list

  // Claimed: the complete intro quest leaves; the incomplete one and another rival's copy do not count.
  ASSERT_EQ(quests({quest("win2AsRival", 3, "ziana")}).status, 200);
  EXPECT_EQ(claim("win2Hard").error(), "No completed quest to claim (code 5)");
  Answer paid = claim("iWin1Normal");
  ASSERT_EQ(paid.status, 200) << paid.body;
  EXPECT_EQ(paid.data()["coinsGranted"], 100);
  EXPECT_EQ(paid.data()["coins"], 100);
  EXPECT_EQ(claim("iWin1Normal").error(), "No completed quest to claim (code 5)");
  // Another rival's copy of a quest is its own quest, which no match moved.
  ASSERT_EQ(quests({quest("win2AsRival", 3, "ziana"), quest("win2AsRival", 3, "other")}).status, 200);
  ASSERT_EQ(quests({quest("win2AsRival", 3, "ziana")}).status, 200);
  EXPECT_EQ(claim("win2AsRival").error(), "No completed quest to claim (code 5)");

  // An intro quest brought back complete and left again pays nothing more; a main quest may.
  ASSERT_EQ(quests({quest("iWin1Normal", 1), quest("win2AsRival", 3, "ziana")}).status, 200);
  EditProfile(AccountID("dora"), [](json& profile) { profile["currentQuests"][0]["progress"] = 1; });
  ASSERT_EQ(quests(json::array()).status, 200);
  EXPECT_EQ(claim("iWin1Normal").error(), "No completed quest to claim (code 5)");
  EXPECT_EQ(claim("win2AsRival").data()["coins"], 250);

  // The tutorials quest counts the tutorials the server holds, whatever its progress says.
  ASSERT_EQ(quests({quest("iTutorials", 3)}).status, 200);
  ASSERT_EQ(quests(json::array()).status, 200);
  EXPECT_EQ(claim("iTutorials").error(), "No completed quest to claim (code 5)");
  EarnTutorialRewards(token, server::Economy::kRewardedTutorials.size());
  ASSERT_EQ(quests({quest("iTutorials", 0)}).status, 200);
  ASSERT_EQ(quests(json::array()).status, 200);
  EXPECT_EQ(claim("iTutorials").data()["coinsGranted"], 50);
  EXPECT_EQ(Account(token)["currency1"], 450);

  // The rulebook quest is no match: the game's word, up to its goal, paid once an account.
  ASSERT_EQ(quests({quest("iViewRules", 0)}).status, 200);
  ASSERT_EQ(quests(json::array()).status, 200);
  EXPECT_EQ(claim("iViewRules").error(), "No completed quest to claim (code 5)");
  ASSERT_EQ(quests({quest("iViewRules", 1000)}).status, 200);
  ASSERT_EQ(quests(json::array()).status, 200);
  EXPECT_EQ(claim("iViewRules").data()["coinsGranted"], 50);
  ASSERT_EQ(quests({quest("iViewRules", 1)}).status, 200);
  ASSERT_EQ(quests(json::array()).status, 200);
  EXPECT_EQ(claim("iViewRules").error(), "No completed quest to claim (code 5)");
  EXPECT_EQ(Account(token)["currency1"], 500);
}

// A quest paying rival copies pays them with the claim, for the rare rival its stored record
// names (the quest's own rival for a mastery quest), up to the rival's maximum experience and the
// rest as science; a record naming another kind of rival pays nothing.
TEST_P(BackendTest, AQuestsRivalCopiesArePaidWithItsClaim) {
  ASSERT_EQ(AdminCreate("root", "rootpass1"), 0);
  std::string token = Login("root", "rootpass1");
  ASSERT_EQ(Event(token, "AddScience", {{"science", 500}}).status, 200);
  json nairi = {{"rivalID", "nairi"}, {"xp", 7}, {"pinnedCards", json::array()}};  // from the starter's 2
  ASSERT_EQ(Event(token, "SetRivalData", {{"rivalID", "nairi"}, {"data", nairi}, {"scienceCost", 500}}).status, 200);
  auto quests = [&](json list) { return Event(token, "SetCurrentQuests", {{"currentQuests", {{"quests", list}}}}); };
  auto quest = [](const char* id, int progress, const char* rival, const char* rewardRival) {
    return json{{"questID", id}, {"progress", progress}, {"rivalID", rival}, {"rewardRivalID", rewardRival}};
  };
  auto claim = [&](const char* id) { return Event(token, "ClaimQuestReward", {{"questID", id}}); };
  auto xp = [](const Answer& answer, const char* rivalID) {
    for (const json& rival : answer.data()["unlockedRivals"])
      if (rival["rivalID"] == rivalID) return rival["xp"].get<int>();
    return -1;
  };
  ASSERT_EQ(quests({quest("iWin2Ziana", 2, "", "nairi"), quest("win4AsRival", 6, "ziana", "soraya"),
                    quest("iWin2Stone", 2, "", "soraya")}).status, 200);
  EditProfile(AccountID("root", "rootpass1"), [](json& profile) {  // as checked matches booked them
    for (json& quest : profile["currentQuests"]) quest["progress"] = quest["questID"] == "win4AsRival" ? 6 : 2;
  });
  ASSERT_EQ(quests(json::array()).status, 200);

  Answer copies = claim("iWin2Ziana");
  ASSERT_EQ(copies.status, 200) << copies.body;
  EXPECT_EQ(copies.data()["granted"], json({{"rivalID", "nairi"}, {"addedXP", 1}, {"excessXP", 1}, {"science", 25}}));
  EXPECT_EQ(copies.data()["science"], 25);
  EXPECT_EQ(copies.data()["coins"], 0);
  EXPECT_EQ(xp(copies, "nairi"), 8);
  EXPECT_EQ(claim("iWin2Ziana").error(), "No completed quest to claim (code 5)");

  Answer own = claim("win4AsRival");  // the quest's own rival, whatever else the record names
  ASSERT_EQ(own.status, 200) << own.body;
  EXPECT_EQ(own.data()["granted"]["rivalID"], "ziana");
  EXPECT_EQ(xp(own, "ziana"), 3);
  EXPECT_EQ(xp(own, "soraya"), -1);
  EXPECT_EQ(claim("iWin2Stone").error(), "No completed quest to claim (code 5)");  // not a rare rival
  EXPECT_EQ(Account(token)["scriptData"]["science"], 25);
}

// The claim pays the previous month's rank on the stored leaderboard, the amount the game's rank
// table gives for the record the server reports; nothing without a record, once per month.
TEST_P(BackendTest, TheMonthlyClaimGrantsThePreviousMonthsRankCoins) {
  std::string top = Register("top"), low = Register("low"), absent = Register("absent");
  int64_t previous = server::AccountStore::MonthNumber(std::time(nullptr)) - 1;
  std::vector<std::pair<int64_t, int64_t>> entries = {{AccountID("top"), 30}, {AccountID("low"), 0}};
  for (int64_t i = 1; i <= 19; ++i) entries.emplace_back(-i, 10);
  BookMonth(previous, entries);
  for (const auto& [token, expected] : {std::pair{top, 1000}, std::pair{low, 100}, std::pair{absent, 0}}) {
    json month = Event(token, "GetUserStats", {{"monthType", "previous"}}).data();
    User::UserStatsData record(month["score"], month["position"], month["wins"], month["losses"], month["abandons"],
                               month["ties"], month["leaderboardEntryCount"]);
    int reward = User::UserRank::RankLevelToReward(record.userRank.rankLevel);
    EXPECT_EQ(reward, expected) << month;
    Answer claimed = Event(token, "ClaimMonthlyStatsReward", {{"science", 0}});
    ASSERT_EQ(claimed.status, 200) << claimed.body;
    EXPECT_EQ(claimed.data()["coinsGranted"], reward);
    EXPECT_EQ(claimed.data()["coins"], reward);
    EXPECT_GT(claimed.data()["lastMonthlyStatsRewardTime"], 0);
    EXPECT_EQ(Event(token, "ClaimMonthlyStatsReward", {{"science", 0}}).error(), "Already claimed this month (code 4)");
    EXPECT_EQ(Account(token)["currency1"], reward);
  }
}

TEST_P(BackendTest, BooksTheLadderWithTheStartsPenaltyAndAFloorAtZero) {
  std::string token = Register("alice"), bob = Register("bob");
  auto book = [&](const std::string& who, int score, int win, int loss, int abandon, int tie) {
    return Event(who, "UpdateUserStats",
                 {{"score", score}, {"wins", win}, {"losses", loss}, {"abandons", abandon}, {"ties", tie}});
  };
  // Outcomes are the checked match's (TheLadderBooksTheCheckedMatchsOutcomeAndItsChestOnce): 50
  // pairs of a start and a "win" book 50 abandons.
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(book(token, -1, 0, 0, 1, 0).status, 200);  // start at score 0: stays 0
    ASSERT_EQ(book(token, 2, 1, 0, -1, 0).error(), "Outcomes are booked from the match (code 5)");
  }
  EXPECT_EQ(book(token, 50, 0, 0, 1, 0).error(), "Bad statistics (code 7)");
  ASSERT_EQ(book(bob, -1, 0, 0, 1, 0).status, 200);  // bob abandons
  ASSERT_EQ(book(bob, -1, 0, 0, 1, 0).status, 200);
  json current = Event(token, "GetUserStats", {{"monthType", "current"}}).data();
  EXPECT_EQ(current, json({{"result", "success"}, {"score", 0}, {"wins", 0}, {"losses", 0}, {"abandons", 50},
                           {"ties", 0}, {"position", 1}, {"leaderboardEntryCount", 2}}));
  EXPECT_EQ(Event(bob, "GetUserStats", {{"monthType", "current"}}).data()["position"], 1);
  EXPECT_EQ(Event(token, "GetUserStats", {{"monthType", "best"}}).data()["score"], 0);
  EXPECT_EQ(Event(token, "GetUserStats", {{"monthType", "previous"}}).data()["score"], 0);
  EXPECT_EQ(Event(token, "GetUserStats", {{"monthType", "other"}}).data()["result"], "unknown month type");
  EXPECT_EQ(Account(token)["currency1"], 0);
}

TEST_P(BackendTest, MalformedAndOversizedBodiesAreRefusedAndTheServerGoesOn) {
  std::string token = Register("alice");
  EXPECT_EQ(PostText("event", "{not json", token).error(), "Malformed request (code 1)");
  EXPECT_EQ(PostText("event", "[1,2]", token).error(), "Malformed request (code 1)");
  EXPECT_EQ(PostText("event", R"({"eventKey":7})", token).error(), "Missing eventKey (code 1)");
  EXPECT_EQ(PostText("event", R"({"eventKey":"AddFlag","attributes":[]})", token).error(),
            "Malformed attributes (code 1)");
  EXPECT_EQ(PostText("event", R"({"eventKey":"AddFlag","attributes":{"flag":{"a":1}}})", token).error(),
            "Bad attribute flag (code 7)");
  EXPECT_EQ(Event(token, "AddFlag", {{"flag", std::string(65, 'x')}}).error(), "Bad attribute flag (code 7)");
  EXPECT_EQ(PostText("register", R"({"userName":"bob"})").error(), "Bad password (code 1)");
  {
    // Declared oversized: refused from the header alone.
    boost::asio::io_context io;
    boost::beast::tcp_stream stream(io);
    stream.expires_after(std::chrono::seconds(10));
    stream.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), server->Port()));
    std::string head = "POST /backend/event HTTP/1.1\r\nHost: x\r\nContent-Length: 4194304\r\n\r\n";
    boost::asio::write(stream.socket(), boost::asio::buffer(head));
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> answer;
    http::read(stream, buffer, answer);
    EXPECT_EQ(answer.result(), http::status::payload_too_large);
  }
  EXPECT_EQ(HttpCall(server->Port(), http::verb::get, "/backend/account", "", token).result(), http::status::bad_request);
  EXPECT_EQ(Event(token, "AddFlag", {{"flag", "still here"}}).status, 200);
}

TEST_P(BackendTest, SqlMetacharactersAreKeptAsText) {
  EXPECT_EQ(Post("register", {{"userName", "x' OR '1'='1"}, {"password", "secret1"}}).error(),
            "User names hold letters, digits, '_', '.' and '-' only (code 7)");
  std::string hostile = "Robert'); DROP TABLE accounts;--";
  Answer made = Post("register", {{"userName", "robert"}, {"password", "' OR 1=1 --"}, {"displayName", hostile}});
  ASSERT_EQ(made.status, 200) << made.body;
  std::string token = made.body["authToken"];
  ASSERT_EQ(Event(token, "AddFlag", {{"flag", "a\"b'c;--"}}).status, 200);
  json account = Account(token);
  EXPECT_EQ(account["displayName"], hostile);
  EXPECT_EQ(account["scriptData"]["flags"], json::array({"a\"b'c;--"}));
  EXPECT_FALSE(Login("robert", "' OR 1=1 --").empty());
  EXPECT_TRUE(Login("robert", "' OR 1=2 --").empty());
  EXPECT_FALSE(Register("carol").empty());  // the accounts table is still there
}

TEST_P(BackendTest, ChangingThePasswordNeedsTheCurrentOneAndEndsOtherSessions) {
  std::string token = Register("alice"), other = Login("alice", "secret1");
  EXPECT_EQ(Event(token, "ChangeMyPassword", {{"password", "newpass1"}}).error(), "Missing attribute currentPassword (code 7)");
  EXPECT_EQ(Event(token, "ChangeMyPassword", {{"currentPassword", "guess12"}, {"password", "newpass1"}}).error(),
            "Wrong password (code 9)");
  ASSERT_EQ(Event(token, "ChangeMyPassword", {{"currentPassword", "secret1"}, {"password", "newpass1"}}).status, 200);
  EXPECT_TRUE(Login("alice", "secret1").empty());
  EXPECT_FALSE(Login("alice", "newpass1").empty());
  EXPECT_EQ(Account(token)["displayName"], "alice");                       // this device stays signed in
  EXPECT_EQ(Post("account", json::object(), other).error(), "Not signed in (code 2)");  // the others do not
}

// A claim books the level's reward with it: the Normal level's rival copies (beyond the rival's
// maximum as science, as a pack gives it), the Hard level's card.
TEST_P(BackendTest, ACampaignClaimPaysItsLevelsReward) {
  ASSERT_EQ(AdminCreate("root", "rootpass1"), 0);
  std::string token = Login("root", "rootpass1");
  ASSERT_EQ(Event(token, "AddScience", {{"science", 700}}).status, 200);
  json lorenzo = {{"rivalID", "lorenzo"}, {"xp", 7}, {"pinnedCards", json::array()}};
  ASSERT_EQ(Event(token, "SetRivalData", {{"rivalID", "lorenzo"}, {"data", lorenzo}, {"scienceCost", 700}}).status, 200);
  ASSERT_EQ(Event(token, "BuyCampaign", {{"coins", 0}, {"campaignID", "newtricks"}, {"numParts", 3}}).status, 200);
  // The level is won in a checked match on its ticket; a lost one books nothing.
  Played won = PlayUntil(token, 6, "Won", SeatKind::Hard, "newtricks_0");
  Answer booked = Book(token, 6, won);
  ASSERT_EQ(booked.status, 200) << booked.body;
  EXPECT_EQ(booked.data()["ownedCampaigns"][0]["levelCompleted"], 0);
  ASSERT_EQ(Event(token, "SetCompletedCampaignLevel", {{"campaignID", "newtricks"}, {"levelCompleted", 0}}).status, 200);
  Answer normal = Event(token, "ClaimCampaignReward", {{"campaignID", "newtricks"}, {"levelClaimed", 0}});
  ASSERT_EQ(normal.status, 200) << normal.body;
  EXPECT_EQ(normal.data()["science"], 25);  // one copy past the maximum of a rare rival
  for (const json& rival : normal.data()["unlockedRivals"]) {
    if (rival["rivalID"] == "lorenzo") {
      EXPECT_EQ(rival["xp"], 8);
    }
  }
  EXPECT_EQ(normal.data()["ownedCampaigns"][0]["levelClaimed"], 0);
  EditProfile(AccountID("root", "rootpass1"), [](json& profile) { profile["ownedCampaigns"][0]["levelCompleted"] = 1; });
  Answer hard = Event(token, "ClaimCampaignReward", {{"campaignID", "newtricks"}, {"levelClaimed", 1}});
  ASSERT_EQ(hard.status, 200) << hard.body;
  EXPECT_EQ(hard.data()["unlockedCards"], json::array({"princeinhiding"}));
  EXPECT_EQ(Event(token, "ClaimCampaignReward", {{"campaignID", "newtricks"}, {"levelClaimed", 1}}).error(),
            "Already claimed (code 4)");
  EXPECT_EQ(Account(token)["scriptData"]["unlockedCards"], json::array({"princeinhiding"}));  // granted once
}

TEST_P(BackendTest, AdminsMadeFromTheTerminalMayCheat) {
  EXPECT_EQ(AdminCreate("root", "short"), 1);
  ASSERT_EQ(AdminCreate("root", "rootpass1"), 0);
  EXPECT_EQ(AdminCreate("root", "rootpass1"), 1);  // taken
  std::string admin = Login("root", "rootpass1");
  ASSERT_FALSE(admin.empty());
  EXPECT_EQ(Account(admin)["scriptData"]["admin"], true);
  EXPECT_EQ(Event(admin, "AddCoins", {{"coins", 50000}}).data()["coins"], 50000);
  EXPECT_EQ(Event(admin, "TestPopulateLeaderboard").data()["result"], "added 20 leaderboard entries");
  EXPECT_EQ(Event(admin, "GetUserStats", {{"monthType", "current"}}).data()["leaderboardEntryCount"], 20);
  ASSERT_EQ(Event(admin, "ResetUser").status, 200);
  EXPECT_EQ(Account(admin)["currency1"], 0);
}

TEST_P(BackendTest, ControlsAndSettingsEvents) {
  std::string token = Register("alice");
  EXPECT_EQ(Event(token, "VersionCheck", {{"clientVersion", "7"}}).data()["MinimumAPIVersion"], 7);
  EXPECT_EQ(Event(token, "AddVendor", {{"vendor", "Google"}}).data()["vendors"], json::array({"Google"}));
  EXPECT_EQ(Event(token, "SaveEmail", {{"email", "not an address"}}).error(), "Bad e-mail address (code 7)");
  EXPECT_EQ(Event(token, "SaveEmail", {{"email", "a@example.org"}}).status, 200);
  EXPECT_EQ(Event(token, "SaveMetrics", {{"data", {{"metrics", json::array()}}}}).status, 200);
  EXPECT_EQ(Event(token, "RemoveFlag", {{"flag", "none"}}).data()["flags"], json::array());
  EXPECT_EQ(Account(token)["scriptData"]["vendors"], json::array({"Google"}));
}

// An event that saved the profile tells the count it made (one that changed nothing tells none):
// the device counts those saves as its own, and a save that falls behind them would take the
// account for another device's progress.
TEST_P(BackendTest, EverySavingAnswerTellsTheCountItMade) {
  std::string token = Register("alice");
  const std::tuple<const char*, json, bool> events[] = {
      {"AddVendor", {{"vendor", "Google"}}, true},
      {"UpdateUserStats", {{"score", -1}, {"wins", 0}, {"losses", 0}, {"abandons", 1}, {"ties", 0}}, true},
      {"AddFlag", {{"flag", "FullLoadout"}}, true},
      {"AddFlag", {{"flag", "FullLoadout"}}, false},
      {"SetRivalData", {{"rivalID", "ziana"}, {"data", {{"xp", 2}, {"pinnedCards", json::array()}}}, {"scienceCost", 0}}, true},
      {"GetUserStats", {{"monthType", "current"}}, false},
      {"VersionCheck", {{"clientVersion", "7"}}, false},
  };
  int saves = 0;
  for (const auto& [key, attributes, saving] : events) {
    Answer answer = Event(token, key, attributes);
    ASSERT_EQ(answer.status, 200) << key << answer.body;
    saves += saving;
    EXPECT_EQ(Account(token)["scriptData"]["serverSaveCount"], saves) << key;
    if (saving) {
      EXPECT_EQ(answer.data()["serverSaveCount"], saves) << key;
    } else {
      EXPECT_FALSE(answer.data().contains("serverSaveCount")) << key;
    }
  }
}

// Every account holds the starter rivals an offline visit would add, so the merge has none to send.
TEST_P(BackendTest, AccountsStartWithTheStarterRivals) {
  std::string token = Register("alice");
  json rivals = Account(token)["scriptData"]["unlockedRivals"];
  ASSERT_EQ(rivals.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rivals[i]["rivalID"], server::Economy::kStarterRivals[i]);
    EXPECT_EQ(rivals[i]["xp"], 2);
  }
  // An account made before keeps its own records and gains the starters it lacks.
  const int64_t id = AccountID("alice");
  EditProfile(id, [](json& profile) { profile["unlockedRivals"] = json::array({{{"rivalID", "nairi"}, {"xp", 6}, {"pinnedCards", json::array()}}}); });
  rivals = Account(token)["scriptData"]["unlockedRivals"];
  ASSERT_EQ(rivals.size(), 3u);
  EXPECT_EQ(rivals[0]["xp"], 6);
  EXPECT_EQ(rivals[1]["rivalID"], "ziana");
}

// After 49 packs without an epic the draws are epic ones until an epic comes: a card one time in
// three, a rival two in three; an epic rival resets the count as an epic card does.
TEST_P(BackendTest, AForcedEpicIsACardOrARivalAndEitherEndsTheDrought) {
  std::string token = Register("alice");
  const int64_t id = AccountID("alice");
  TextAssets::SetFolder(KORVATH_SOURCE_DATA_DIR);
  std::string error;
  std::optional<server::Economy> economy = server::Economy::Load(error);
  ASSERT_TRUE(economy) << error;
  int epicCards = 0, epicRivals = 0;
  for (int pack = 0; pack < 60; ++pack) {
    EditProfile(id, [](json& profile) {
      profile["packsSinceEpic"] = server::Economy::kMaxPacksWithoutEpic;
      profile["cardPacks"] = 1;
      profile["unlockedCards"] = json::array();
      profile["unlockedRivals"] = json::array();
    });
    Answer opened = Event(token, "OpenCardPack");
    ASSERT_EQ(opened.status, 200) << opened.body;
    const json& drawn = opened.data()["pack"];
    EXPECT_TRUE(drawn["hasEpic"].get<bool>());
    EXPECT_EQ(opened.data()["packsSinceEpic"], 0);
    for (const auto& cardID : drawn["cardIDs"]) epicCards += economy->cardRarity.at(cardID.get<std::string>()) == 3;
    for (const auto& rival : drawn["rivalDatas"]) epicRivals += economy->RivalRarity(rival["rivalID"].get<std::string>()) == 5;
  }
  EXPECT_GT(epicCards, 5);
  EXPECT_GT(epicRivals, 20);
}

TEST_P(BackendTest, OperatorsReadTheRecentAnalyticsEventsNewestFirst) {
  auto upload = [&](const std::string& user, const std::string& type, int value) {
    json event = json::array({{{"user_id", user},
                               {"event_type", type},
                               {"session_id", 1},
                               {"event_properties", {{"sc", "s'; DROP TABLE accounts;--"}, {"value", value}}}}});
    std::string body = "api_key=" + std::string(kAnalyticsKey) + "&event=";
    for (unsigned char c : event.dump()) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      body += escaped;
    }
    return HttpCall(server->Port(), http::verb::post, "/httpapi", body).result_int();
  };
  std::string player = Register("alice");
  std::string aliceID = Post("login", {{"userName", "alice"}, {"password", "secret1"}}).body.value("userId", "");
  ASSERT_EQ(upload("nobody", "First", 1), 200u);
  ASSERT_EQ(upload(aliceID, "Second", 2), 200u);
  EXPECT_EQ(Event(player, "GetRecentEvents", {{"count", 20}}).status, 403);
  ASSERT_EQ(AdminCreate("watcher", "watchword1", "--operator-create"), 0);
  std::string watcher = Login("watcher", "watchword1");
  Answer recent = Event(watcher, "GetRecentEvents", {{"count", 20}});
  ASSERT_EQ(recent.status, 200) << recent.body;
  const json& results = recent.data()["results"];
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0]["category"], "Second");
  EXPECT_EQ(results[0]["userName"], "alice");  // an account's id shows as its user name
  EXPECT_EQ(results[0]["value"], 2);
  EXPECT_EQ(results[1]["userName"], "nobody");
  EXPECT_EQ(results[1]["sc"], "s'; DROP TABLE accounts;--");
  EXPECT_EQ(Event(watcher, "GetRecentEvents", {{"count", 1}}).data()["results"].size(), 1u);
  EXPECT_EQ(Event(watcher, "AddScience", {{"science", 5}}).status, 403);  // an operator is no admin
}

// The server keeps its own reward tables; they pay what the game's own tables show.
TEST(BackendRewardTables, PayWhatTheGameShows) {
  presentationtest::PresentationScene scene;
  SceneObject* managers = scene.rt.CreateObject("Managers");
  const QuestManager& questManager = *managers->AddComponent<QuestManager>();
  int coinQuests = 0, rivalQuests = 0;
  for (const Quest& quest : questManager.allQuests) {
    const server::Economy::QuestReward* reward = server::Economy::FindQuestReward(quest.id());
    ASSERT_NE(reward, nullptr) << quest.id();
    const bool coins = quest.rewardType() == Quest::RewardType::Coins;
    (coins ? coinQuests : rivalQuests) += 1;
    EXPECT_EQ(reward->coins, coins ? quest.rewardValue() : 0) << quest.id();
    EXPECT_EQ(reward->rivalCopies, coins ? 0 : quest.rewardValue()) << quest.id();
    EXPECT_EQ(reward->ownRival, quest.rewardType() == Quest::RewardType::RivalCardsSame) << quest.id();
    EXPECT_EQ(reward->goal, quest.count()) << quest.id();
    EXPECT_EQ(reward->intro, quest.questLine() == Quest::QuestLine::Intro) << quest.id();
    EXPECT_EQ(reward->countsTutorials, quest.questType() == Quest::QuestType::Tutorials) << quest.id();
  }
  EXPECT_GT(coinQuests, 0);
  EXPECT_GT(rivalQuests, 0);

  std::vector<std::string> ids;
  for (const auto& tutorial : managers->AddComponent<TutorialManager>()->orderedTutorials) ids.push_back(tutorial->id);
  EXPECT_EQ(ids, server::Economy::kRewardedTutorials);

  for (int count : {1, 2, 7, 20, 21, 100, 1000})
    for (int position = 0; position <= count + 1; ++position) {
      User::UserStatsData record(0, position, 0, 0, 0, 0, count);
      EXPECT_EQ(server::Economy::MonthlyRankReward(position, count),
                User::UserRank::RankLevelToReward(record.userRank.rankLevel))
          << position << " of " << count;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, BackendTest, ::testing::Values("sqlite", "postgresql"), KindName);

}  // namespace
}  // namespace korvath::test
