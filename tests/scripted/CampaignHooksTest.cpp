// A campaign level's hooks in a real match: the start state, the rule overrides, the scripted
// turns and the end of the match.
#include <gtest/gtest.h>

#include <algorithm>

#include "CampaignMatch.h"
#include "cards/DeckManager.h"
#include "cards/GameData.h"
#include "cards/RarityEnum.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/GameResult.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"

using namespace korvath;
using namespace korvath::test;

namespace {

class CampaignHooksTest : public CampaignMatch {
 protected:
  static int Amount(const Ref<Stat>& stat) { return stat ? stat->amount() : 0; }
  static std::vector<std::string> PoolIDs(const Player* player) { return IDs(player->currentDrawPool->GetCards()); }
  static bool Holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
  // Steps to the drafting turn that opens at the turn count.
  void DraftAtTurn(int turn) {
    ASSERT_TRUE(StepToTurn(turn)) << "turn " << turn;
  }
  User& user() { return match->menu().user; }
};

TEST_F(CampaignHooksTest, APrinceStartsOnTurnFiveWithItsDistrictsAndValues) {
  Make("newtricks_1", 3, SeatKind::Random, false);
  Start();
  // The start state is applied before the first round begins.
  ASSERT_TRUE(StepUntil([&] { return engine().state != StateEnum::STATE_PREGAME; }));
  EXPECT_EQ(DistrictIDs(human()), (std::vector<std::string>{"gems", "training", "phalanx", "meditationhall"}));
  EXPECT_EQ(DistrictIDs(computer()),
            (std::vector<std::string>{"weaponsmith", "navalblockade", "princeinhiding", "guildofartists"}));
  for (Player* side : {human(), computer()}) {
    std::vector<Card*> cards = side->district->GetCards();
    for (int i = 0; i < 4; ++i) {
      Card* card = cards[static_cast<size_t>(i)];
      EXPECT_TRUE(card->placed());
      EXPECT_EQ(card->turnBought, i);
      EXPECT_EQ(card->roundsPlaced, std::vector<int>{0});
      EXPECT_EQ(card->GetCurrentPlayer(), side);
      EXPECT_EQ(card->originalOwner.Get(), side);
    }
  }
  EXPECT_EQ(engine().turnsTaken, 4);
  EXPECT_EQ(Amount(human()->gold), 13);
  EXPECT_EQ(Amount(computer()->gold), 13);
  EXPECT_EQ(Amount(computer()->vp), -6);
  EXPECT_EQ(engine().stats.GetStat(GameStats::STAT_OTHER_VP, computer()), -6);
  EXPECT_EQ(engine().stats.GetStat(GameStats::STAT_VP, computer()), -6);
  EXPECT_EQ(computer()->resourcePool->GetIncome(), 10);
  // The Prince sets no income or resources for the human: what it has comes from its own cards.
  EXPECT_GE(human()->resourcePool->GetIncome(), engine().goldIncome);
  const std::vector<std::string>& resources = computer()->resourcePool->resources;
  EXPECT_TRUE(Holds(resources, "Gems") && Holds(resources, "Horses"));
  EXPECT_TRUE(Holds(human()->resourcePool->resources, "Gems"));  // the gems card's yield

  // The first refill is at turn count 4 and only shows the emote; the cards are ordinary draws.
  DraftAtTurn(4);
  EXPECT_EQ(Heard(), std::vector<std::string>{level().scriptedTurns.at(4).emote});
  EXPECT_EQ(Heard().front(), "The Prince lives to fight again! This time I have trained him even better!");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CampaignHooksTest, ThePrincesScriptedTurnsForceTheComputersBuysAndTheHumansPool) {
  Make("newtricks_0", 5, SeatKind::Random, false);
  Start();
  DraftAtTurn(0);
  // Turn 0: "gems" lies in the computer's pool (and can lie in no other: the deck has none).
  EXPECT_TRUE(Holds(PoolIDs(computer()), "gems"));
  EXPECT_FALSE(Holds(PoolIDs(human()), "gems"));
  EXPECT_EQ(Heard().size(), 1u);
  DraftAtTurn(1);
  EXPECT_TRUE(Holds(DistrictIDs(computer()), "gems"));  // bought as the computer's pick

  DraftAtTurn(4);
  std::vector<std::string> humanPool = PoolIDs(human());
  EXPECT_TRUE(Holds(humanPool, "easterntrade") && Holds(humanPool, "easternraids"));
  EXPECT_TRUE(Holds(PoolIDs(computer()), "navalblockade"));
  Card* blockade = computer()->currentDrawPool->FindCardByCardID("navalblockade");
  bool affordable = blockade->CanAfford();
  DraftAtTurn(5);
  EXPECT_EQ(Holds(DistrictIDs(computer()), "navalblockade"), affordable);
  EXPECT_EQ(Holds(DistrictIDs(computer()), "princeinhiding"), true);  // turn 2's buy
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CampaignHooksTest, EachLevelSetsItsRuleOverrides) {
  struct Case {
    std::string level;
    float vpPerKnockout, conquestVPMultiplier;
    int extraAttackerCost;
    float vpPerMil;
  } cases[] = {
      {"newtricks_2", 3, 1, 0, 0},          // Xiong's Bridge
      {"conflictoffaith_0", 0, 2, 0, 0},    // The Martyr
      {"conflictoffaith_2", 0, 1, 1, 0},    // War Profiteers
      {"conflictoffaith_3", 0, 1, 2, 0},
      {"conflictoffaith_5", 0, 1, 0, 0.501f},  // Holy Calamity
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    match.reset();
    emotes.clear();
    Make(c.level, 2, SeatKind::Random, false);
    Start();
    DraftAtTurn(0);
    EXPECT_FLOAT_EQ(engine().vpPerKnockout, c.vpPerKnockout);
    EXPECT_FLOAT_EQ(engine().conquestVPMultiplier, c.conquestVPMultiplier);
    EXPECT_EQ(engine().extraAttackerCost, c.extraAttackerCost);
    EXPECT_FLOAT_EQ(engine().vpPerMil, c.vpPerMil);
    EXPECT_FLOAT_EQ(engine().round.vpPerMil, c.vpPerMil);
    if (c.level == "conflictoffaith_2") {
      EXPECT_EQ(Amount(human()->gold), 25);
    }
    // An attacker in the human's pool costs the extra gold; the computer's attackers never do.
    for (Player* side : {human(), computer()})
      for (Card* card : side->currentDrawPool->GetCards()) {
        if (card->GetCurrentAttack() <= 0) continue;
        int extra = side == human() ? c.extraAttackerCost : 0;
        EXPECT_EQ(card->goldCost(), card->_goldCost + extra) << card->cardID;
      }
  }
  EXPECT_EQ(Amount(computer()->vp), 10);  // the Holy Calamity's Hard start points
}

// Holy Calamity's scoring gives 0.501 x attack, rounded down, per card: 2 -> 1, 5 -> 2, 1 -> 0.
TEST_F(CampaignHooksTest, HolyCalamityScoresHalfTheAttackRoundedDown) {
  Make("conflictoffaith_4", 2, SeatKind::Random, false);
  Start();
  DraftAtTurn(0);
  ASSERT_TRUE(human()->district->GetCards().empty());
  for (auto [id, attack] : {std::pair{"fortunehunters", 2}, std::pair{"valkyries", 5}, std::pair{"watchtower", 1}}) {
    Card* card = GameData::instance->CreateCard(id);
    ASSERT_EQ(card->attack, attack) << id;
    card->gameObject().SetParent(&human()->district->gameObject(), false);
    card->gameObject().SetActive(true);
    card->SetPlaced(true);
    card->SetPlayer(human());
  }
  int before = engine().stats.GetStat(GameStats::STAT_OTHER_VP, human());
  int points = Amount(human()->vp);
  engine().HandleScoring(AnimationManager::GetNewRootAction());
  ASSERT_TRUE(StepUntil([&] { return Amount(human()->vp) > points; }, 20));
  Step();
  EXPECT_EQ(engine().stats.GetStat(GameStats::STAT_OTHER_VP, human()) - before, 1 + 2 + 0);
}

TEST_F(CampaignHooksTest, TheEndOfTheMatchSaysTheEmoteAndSavesOnlyTheFirstWin) {
  Make("conflictoffaith_1", 4, SeatKind::Random, false);  // The Martyr, Hard: index 1
  Start();
  DraftAtTurn(0);
  emotes.clear();
  const CampaignLevel& martyr = level();
  int completions = 0;
  auto done = [&completions] { ++completions; };
  const User::OwnedCampaignData* record = nullptr;

  // A loss: the computer's win emote, nothing saved.
  martyr.HandleGameOver(GameResult::LOST, done);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Heard(), std::vector<std::string>{martyr.winEmote});
  EXPECT_EQ(user().GetOwnedCampaignDataByID("conflictoffaith", false), nullptr);
  // The rival's bubble stays five seconds, and a level logs no emote metric.
  auto bubbles = [this] { return computer()->gameObject().GetComponentsInChildren<EmoteUI>().size(); };
  for (auto [seconds, shown] : {std::pair{4.0, 1u}, std::pair{2.0, 0u}}) {
    host.clock().Advance(seconds);
    host.runtime().Tick(seconds);
    EXPECT_EQ(bubbles(), shown) << seconds;
  }
  for (const GameMetricsEvent& event : MetricsManager::instance->gameEvents)
    EXPECT_TRUE(event.category != "AIEmote" && event.category != "PlayerEmote");

  // A tie: no emote, nothing saved.
  emotes.clear();
  martyr.HandleGameOver(GameResult::TIED, done);
  EXPECT_EQ(completions, 2);
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(user().GetOwnedCampaignDataByID("conflictoffaith", false), nullptr);

  // The first win: no record reads as nothing completed; the save makes one.
  martyr.HandleGameOver(GameResult::WON, done);
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(Heard(), std::vector<std::string>{martyr.lossEmote});
  record = user().GetOwnedCampaignDataByID("conflictoffaith", false);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->levelCompleted, 1);

  // A second win saves nothing and shows no saving dialog.
  user().GetOwnedCampaignDataByID("conflictoffaith", false)->levelCompleted = 3;
  DialogManager::instance->lastSavingDialog = nullptr;
  martyr.HandleGameOver(GameResult::WON, done);
  EXPECT_EQ(completions, 4);
  EXPECT_EQ(record->levelCompleted, 3);
  EXPECT_FALSE(DialogManager::instance->lastSavingDialog);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A campaign deck that runs dry is rebuilt while that gives it more cards; the computer draws only
// from its level's collection, the human also starter cards.
TEST_F(CampaignHooksTest, ADryDeckIsRebuiltAndEachSideDrawsFromItsOwnCards) {
  Make("newtricks_0", 7, SeatKind::Random, false);
  Start();
  DraftAtTurn(0);
  DeckManager& deck = *DeckManager::instance;
  deck.fullDeck.clear();
  for (auto& [phase, cards] : deck.decksByPhase) cards.clear();
  lines.clear();
  std::string drawn = deck.GetRandomCardID(computer());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ran out of cards in campaign game, reshuffling"), 1);
  const std::vector<std::string>& collection = *level().aiUnlockedCards;
  EXPECT_NE(std::find(collection.begin(), collection.end(), drawn), collection.end()) << drawn;
  EXPECT_FALSE(Holds(deck.fullDeck, "gems"));  // a scripted buy never comes back
  for (int i = 0; i < 40; ++i) {
    std::string id = deck.GetRandomCardFromListForPlayer(deck.fullDeck, computer());
    EXPECT_TRUE(Holds(collection, id)) << id;
    std::string mine = deck.GetRandomCardFromListForPlayer(deck.fullDeck, human());
    EXPECT_TRUE(Holds(human()->unlockedCards, mine) ||
                GameData::instance->GetCardRarity(mine) == RarityEnum::RARITY_STARTER_CARD)
        << mine;
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Without a local save to book it in, the backend client answers the save of a first win with a
// failure: the level says so, closes the saving dialog and goes on to the results.
TEST_F(CampaignHooksTest, AFailedSaveOfTheFirstWinSaysSoAndGoesOn) {
  Make("newtricks_2", 6, SeatKind::Random, false);
  Start();
  DraftAtTurn(0);
  host.runtime().CreateObject("Backend")->AddComponent<BackendClient>();  // offline, no local save
  int completions = 0;
  level().HandleGameOver(GameResult::WON, [&completions] { ++completions; });
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(warnings, std::vector<std::string>{"the first win of newtricks_2 could not be saved"});
  EXPECT_EQ(user().GetOwnedCampaignDataByID("newtricks", false), nullptr);
  Dialog* saving = DialogManager::instance->lastSavingDialog.Get();
  EXPECT_TRUE(!saving || !saving->gameObject().activeInHierarchy());
}

// A whole level played to its end books its outcome before the statistics show.
TEST_F(CampaignHooksTest, AWholeLevelEndsThroughTheLevelsGameOver) {
  Make("newtricks_0", 8, SeatKind::Hard);
  Start();
  ASSERT_TRUE(StepUntil([&] { return match->ended(); }, HeadlessMatch::MAX_FRAMES));
  const User::OwnedCampaignData* record = user().GetOwnedCampaignDataByID("newtricks", false);
  if (*match->result() == GameResult::WON) {
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->levelCompleted, 0);
    EXPECT_EQ(Heard().back(), level().lossEmote);
  } else {
    EXPECT_EQ(record, nullptr);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
