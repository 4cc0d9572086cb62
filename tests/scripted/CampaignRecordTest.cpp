// The two campaigns as the manager builds them, the values derived from a level's place, the
// progress predicates, and the deck exclusions, ruin candidates and redraw order of a level.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CampaignMatch.h"
#include "scripted/CampaignLevels.h"
#include "cards/GameData.h"
#include "cards/Rival.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

using namespace korvath;
using namespace korvath::test;

namespace {

// Checks campaign data by building levels and asking them questions; no turn is played. The first
// fixture needs just a CampaignManager on a bare Runtime, since IDs, places, progress and deck
// lists come from the level records. The later fixtures derive from CampaignMatch, whose Make()
// loads the game's tables, because validating IDs and creating cards go through GameData. Expected
// lists are compared element by element, so the order in which a level holds its cards matters as
// much as their presence.
class CampaignRecordTest : public ::testing::Test {
 protected:
  // Declared before manager because members are initialised in declaration order: the manager's
  // initialiser already creates an object on this runtime.
  Runtime rt;
  CampaignManager* manager = rt.CreateObject("Campaigns")->AddComponent<CampaignManager>();

  // Dereferences the lookup unchecked, and an unknown ID gives nullptr, so pass only IDs of levels
  // that exist.
  const CampaignLevel& Level(const std::string& id) const { return *manager->GetCampaignLevelByID(id); }
};

TEST_F(CampaignRecordTest, TwoCampaignsOfSixLevelsWithTheirIDsAndPlaces) {
  // Fatal on failure, because the next lines index campaigns 0 and 1.
  ASSERT_EQ(manager->campaigns.size(), 2u);
  EXPECT_EQ(manager->campaigns[0].campaignName, "Old Rivals, New Tricks");
  EXPECT_EQ(manager->campaigns[1].campaignName, "Conflict of Faith");
  EXPECT_EQ(CampaignManager::AllLevelIDs(),
            (std::vector<std::string>{"newtricks_0", "newtricks_1", "newtricks_2", "newtricks_3", "newtricks_4",
                                      "newtricks_5", "conflictoffaith_0", "conflictoffaith_1", "conflictoffaith_2",
                                      "conflictoffaith_3", "conflictoffaith_4", "conflictoffaith_5"}));
  for (const std::string& id : CampaignManager::AllLevelIDs()) {
    SCOPED_TRACE(id);
    const CampaignLevel& level = Level(id);
    EXPECT_EQ(level.levelID(), id);
    // The index counts within one campaign, with two levels to a part: Normal on even places, Hard
    // on odd ones. For newtricks_3 the index is 3, so the part is 3 / 2 = 1 and the level is Hard.
    int index = level.levelIndex();
    EXPECT_EQ(level.partNumber(), index / 2);
    EXPECT_EQ(level.hardVersion, index % 2 == 1);
    EXPECT_EQ(level.difficultyLabel(), level.hardVersion ? "Hard" : "Normal");
    // The text before the underscore is the campaign's ID, so conflictoffaith_4 looks up
    // conflictoffaith. Pointers are compared: the level must lead back to the manager's own
    // campaign object, not to an equal copy.
    EXPECT_EQ(level.campaign(), manager->GetCampaignByID(id.substr(0, id.find('_'))));
    // Normal levels give two cards of the rival, Hard levels the level's key card.
    if (level.hardVersion) {
      EXPECT_EQ(level.rewardType, CampaignLevel::RewardType::Card);
      EXPECT_EQ(level.rewardValue, 1);
      // The reward is tied to the first entry of the list of cards the computer spares. Reordering
      // that list in a Hard level therefore needs the same change in its reward, and the list may
      // not be empty.
      EXPECT_EQ(level.rewardID, level.aiTryNotToRuinCards.front());
    } else {
      EXPECT_EQ(level.rewardType, CampaignLevel::RewardType::RivalCard);
      EXPECT_EQ(level.rewardValue, 2);
      EXPECT_EQ(level.rewardID, level.aiRivalID);
    }
    EXPECT_FLOAT_EQ(level.aiDifficulty, 1.0f);
    EXPECT_TRUE(level.humanCanPinCards);
  }
  EXPECT_EQ(Level("newtricks_3").partName, "Xiong's Bridge");
  EXPECT_EQ(Level("conflictoffaith_4").partName, "Holy Calamity");
  EXPECT_EQ(manager->GetCampaignByID("NewTricks"), nullptr);  // ordinal comparison
  // Each campaign ends at index 5, so 6 is the first index past the end.
  EXPECT_EQ(manager->GetCampaignLevelByID("newtricks_6"), nullptr);

  PrinceInHidingCampaignLevel stray(false);  // in no campaign
  EXPECT_EQ(stray.levelIndex(), -1);
  // Part 0 is also what the first two levels of a campaign report, so it does not show membership;
  // the index of -1 or the null campaign does.
  EXPECT_EQ(stray.partNumber(), 0);
  EXPECT_EQ(stray.campaign(), nullptr);
  EXPECT_EQ(stray.levelID(), "");
}

TEST_F(CampaignRecordTest, ProgressPredicatesFollowTheOwnedPartsAndTheLevelBefore) {
  struct Case {
    // numParts counts owned parts of two levels each. The other two hold the highest level index
    // beaten and claimed, with -1 for none, and a value covers every lower level too.
    int numParts, levelCompleted, levelClaimed;
    std::string playable, claimable;  // per level index 0..5: 'x' yes, '.' no
  } cases[] = {
      {1, -1, -1, "x.....", "......"},  // only the first level; parts 1 and 2 not owned
      {1, 0, -1, "x.....", "x....."},   // beaten, not claimed: the Hard level waits
      {1, 0, 0, "xx....", "......"},
      {1, 1, 1, "xx....", "......"},    // part 1 not owned although level 1 is beaten and claimed
      {2, 1, 1, "xxx...", "......"},
      {3, 3, 2, "xxxx..", "...x.."},
      {3, 5, 5, "xxxxxx", "......"},    // beaten levels stay playable
      {0, -1, -1, "......", "......"},
  };
  const Campaign& campaign = manager->campaigns[1];
  for (const Case& c : cases) {
    CampaignLevel::Progress data{campaign.campaignID, c.numParts, c.levelCompleted, c.levelClaimed};
    SCOPED_TRACE(std::to_string(c.numParts) + " " + std::to_string(c.levelCompleted) + " " +
                 std::to_string(c.levelClaimed));
    for (int i = 0; i < 6; ++i) {
      const CampaignLevel& level = *campaign.levels[static_cast<size_t>(i)];
      // A level is playable when its part is owned and it is the first level, is already beaten,
      // or follows a claimed one. With {3, 3, 2}, levels 0 to 3 are playable, while level 4 waits
      // because level 3 is beaten but not claimed.
      EXPECT_EQ(level.IsPlayable(&data), c.playable[static_cast<size_t>(i)] == 'x') << i;
      // Claimable means beaten and not yet claimed: with {3, 3, 2} that is level 3 alone, as
      // levels 0 to 2 are claimed.
      EXPECT_EQ(level.IsClaimable(&data), c.claimable[static_cast<size_t>(i)] == 'x') << i;
      EXPECT_EQ(level.IsOwned(&data), i / 2 < c.numParts) << i;
      EXPECT_EQ(level.HasAlreadyClaimed(&data), c.levelClaimed >= i) << i;
    }
  }
  // No record: nothing owned, beaten, claimed or playable.
  for (const auto& level : campaign.levels) {
    EXPECT_FALSE(level->IsOwned(nullptr));
    EXPECT_FALSE(level->HasAlreadyBeaten(nullptr));
    EXPECT_FALSE(level->HasAlreadyClaimed(nullptr));
    EXPECT_FALSE(level->IsClaimable(nullptr));
    EXPECT_FALSE(level->IsPlayable(nullptr));
  }
}

TEST_F(CampaignRecordTest, TheDeckLosesExcludedAndScriptedCardsAndAReshuffleOnlyTheScriptedBuys) {
  const CampaignLevel& xiong = Level("newtricks_2");
  const std::vector<std::string> excluded{"imperialguard", "scouts",   "horsearchers", "raindancers",
                                          "cityguard",     "watchtower", "siegetower"};
  std::vector<std::string> built = excluded;
  for (const char* id : {"wood", "gems", "archers", "theatre", "stone", "training", "poisoner", "valkyries", "trench",
                         "collapsiblebridge"})
    built.push_back(id);
  // With false the list is for the first build of the deck: 7 exclusions, then 10 cards the level
  // places or scripts, 17 in all.
  EXPECT_EQ(xiong.GetAllCardsToRemoveFromFullDeck(false), built);
  std::vector<std::string> reshuffled = excluded;
  for (const char* id : {"wood", "poisoner", "valkyries", "trench", "collapsiblebridge"}) reshuffled.push_back(id);
  // With true the list shrinks to 12: gems, archers, theatre, stone and training are no longer
  // removed, while the exclusions stay in front.
  EXPECT_EQ(xiong.GetAllCardsToRemoveFromFullDeck(true), reshuffled);

  // Start districts come after the exclusions, the computer's first.
  std::vector<std::string> prince = Level("newtricks_1").GetAllCardsToRemoveFromFullDeck(true);
  // The level's exclusions fill the first 20 entries, so the start districts begin at offset 20.
  // Adding or dropping an exclusion in that level moves this offset.
  std::vector<std::string> starts(prince.begin() + 20, prince.end());
  EXPECT_EQ(starts, (std::vector<std::string>{"weaponsmith", "navalblockade", "princeinhiding", "guildofartists",
                                              "gems", "training", "phalanx", "meditationhall"}));
  // The Martyr excludes two cards twice, as its list holds them.
  EXPECT_EQ(Level("conflictoffaith_0").deckExcludedCards->size(), 25u);
}

TEST_F(CampaignRecordTest, ScriptedTurnsAreKeptPerTurnInTurnOrder) {
  const CampaignLevel& prince = Level("newtricks_0");
  std::vector<int> turns;
  // Iteration must give ascending turns whatever order the level registered them in.
  for (const auto& [turn, scripted] : prince.scriptedTurns) turns.push_back(turn);
  EXPECT_EQ(turns, (std::vector<int>{0, 2, 4, 6}));
  const CampaignLevel::ScriptedTurn& fourth = prince.scriptedTurns.at(4);
  EXPECT_EQ(fourth.aiBuyCardID, "navalblockade");
  EXPECT_EQ(fourth.humanDraftCards, (std::vector<std::string>{"easterntrade", "easternraids"}));
  EXPECT_TRUE(fourth.emote.empty());
  // The Hard level starts later: its only entry is turn 4's emote.
  const CampaignLevel& hard = Level("newtricks_1");
  // Fatal on failure; together with at(4) below it proves that turn 4 is the sole entry.
  ASSERT_EQ(hard.scriptedTurns.size(), 1u);
  EXPECT_TRUE(hard.scriptedTurns.at(4).aiBuyCardID.empty());
  EXPECT_FALSE(hard.scriptedTurns.at(4).emote.empty());
  EXPECT_FLOAT_EQ(*Level("conflictoffaith_5").vpPerMil, 0.501f);
}

// Every card and rival the levels name is in the game's tables.
class CampaignTablesTest : public CampaignMatch {};

TEST_F(CampaignTablesTest, EveryNamedCardAndRivalExists) {
  Make("newtricks_0", 1);
  const GameData& data = *GameData::instance;
  for (const Campaign& campaign : CampaignManager::instance->campaigns)
    for (const auto& level : campaign.levels) {
      SCOPED_TRACE(level->levelID());
      // Asks for the first-build list, which also holds cards that a reshuffle leaves out, so that
      // more names are checked.
      std::vector<std::string> ids = level->GetAllCardsToRemoveFromFullDeck(false);
      // Both unlock lists are optional; a level without one is skipped here.
      for (const auto* list : {&level->aiUnlockedCards, &level->humanUnlockedCards})
        if (*list) ids.insert(ids.end(), (*list)->begin(), (*list)->end());
      ids.insert(ids.end(), level->aiTryNotToRuinCards.begin(), level->aiTryNotToRuinCards.end());
      ids.insert(ids.end(), level->aiTryToRedrawCards.begin(), level->aiTryToRedrawCards.end());
      // Only card rewards belong among the card IDs. A RivalCard reward holds a rival's ID, which
      // would fail the card check.
      if (level->rewardType == CampaignLevel::RewardType::Card) ids.push_back(level->rewardID);
      for (const std::string& id : ids) EXPECT_TRUE(data.IsValidCardID(id)) << id;
      EXPECT_NE(data.GetRivalByID(level->aiRivalID), nullptr) << level->aiRivalID;
    }
}

// The ruin filter and the redraw order work on live cards.
class CampaignCardListsTest : public CampaignMatch {
 protected:
  void SetUp() override { Make("newtricks_4", 1); }
  Card* Made(const std::string& id) { return made.emplace_back(GameData::instance->CreateCard(id)); }
  std::vector<Card*> made;
};

TEST_F(CampaignCardListsTest, TheRuinFilterSparesTheKeyCardWhileAnotherRemains) {
  const CampaignLevel& soraya = level();  // spares "dansemacabre"
  Card* key = Made("dansemacabre");
  // A second live card with the same ID, which shows whether the filter spares one card object or
  // every copy.
  Card* second = Made("dansemacabre");
  Card* other = Made("shinobi");
  const std::vector<Card*> given{other, key, second};
  EXPECT_EQ(soraya.FilterRuinableCards(given), (std::vector<Card*>{other, second}));  // the first copy is spared
  EXPECT_EQ(given, (std::vector<Card*>{other, key, second}));                      // the argument stays
  EXPECT_EQ(soraya.FilterRuinableCards({key}), std::vector<Card*>{key});           // never empty
  EXPECT_EQ(soraya.FilterRuinableCards({key, second}), std::vector<Card*>{second});
  EXPECT_EQ(soraya.FilterRuinableCards({other}), std::vector<Card*>{other});
  EXPECT_TRUE(soraya.FilterRuinableCards({}).empty());
}

TEST_F(CampaignCardListsTest, TheRedrawPutsTheKeyCardsAmongTheFirstFour) {
  const CampaignLevel& soraya = level();  // "dansemacabre", "swiftassasin", "sneakytunneler"
  std::vector<Card*> given;
  // The three key cards stand last, at positions 5 to 7, so a redraw that changed nothing would
  // fail the check of the first four.
  for (const char* id : {"wood", "stone", "iron", "gems", "horses", "sneakytunneler", "swiftassasin", "dansemacabre"})
    given.push_back(Made(id));
  std::vector<std::string> before = IDs(given);
  std::vector<Card*> reordered = soraya.ReorderCityRedrawCards(given);
  EXPECT_EQ(IDs(given), before);
  // Fatal on failure, since the iterator arithmetic below needs at least four cards and
  // is_permutation reads as many elements from given as reordered has.
  ASSERT_EQ(reordered.size(), given.size());
  EXPECT_TRUE(std::is_permutation(reordered.begin(), reordered.end(), given.begin()));
  // Three key cards share four places, so one other card comes along; the test leaves open which
  // card and in what order the four stand.
  std::vector<std::string> firstFour = IDs({reordered.begin(), reordered.begin() + 4});
  for (const char* key : {"dansemacabre", "swiftassasin", "sneakytunneler"})
    EXPECT_NE(std::find(firstFour.begin(), firstFour.end(), key), firstFour.end()) << key;
  // Behind the first four the rest keeps its order.
  EXPECT_EQ(IDs({reordered.begin() + 4, reordered.end()}).size(), 4u);
  std::vector<std::string> tail = IDs({reordered.begin() + 4, reordered.end()});
  // Rebuilds the expected tail by walking the original order and keeping what landed in the tail.
  // If gems took the spare place, the tail would have to be wood, stone, iron, horses. This works
  // because the eight IDs differ.
  std::vector<std::string> restInOrder;
  for (const std::string& id : before)
    if (std::find(tail.begin(), tail.end(), id) != tail.end()) restInOrder.push_back(id);
  EXPECT_EQ(tail, restInOrder);
  // Fewer than four cards: the key cards first.
  std::vector<Card*> few{given[0], given[7]};
  EXPECT_EQ(soraya.ReorderCityRedrawCards(few).front(), given[7]);
}

}  // namespace
