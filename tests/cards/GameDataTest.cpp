/*
 * Checks how the card and rival tables are parsed, validated, stored and queried, and how cards
 * are built from them. Tests assemble small tables as text, load them into a scene's GameData and
 * then read the maps, lists, getters or created cards. A main row starts an entry and rows named
 * "..." extend it, so the order of lines matters. Bad card rows are reported and left out while
 * the rest still loads, whereas asking for an unknown card throws a FatalError. The last tests
 * cover the data files, bot names and progress read from a player's profile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "metagame/MetagameManager.h"
#include "shell/MainMenuManager.h"
#include "tests/cards/CardsTestScene.h"

using namespace korvath;
using namespace korvath::testing;

namespace {

std::string ReadDataFile(const std::string& name) {
  // Binary mode keeps carriage returns as they are in the file, so the parser meets the real line
  // endings. A file that cannot be opened yields an empty string here, not an error.
  std::ifstream file(std::string(KORVATH_SOURCE_DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class GameDataTest : public ::testing::Test {
 protected:
  CardsScene scene;
  // Bound to an object owned by the scene, so scene has to stay declared above it: members are
  // initialised in declaration order.
  GameData& data = *scene.data;

  // Builds a row whose name cell is "...", the mark that makes the parser append it to the card
  // above instead of starting a new one.
  static std::string Continuation(const std::string& id, const std::string& effect = "") {
    return CardLine({{GameData::nameIndex, "..."}, {GameData::effectIndex, effect}, {GameData::idIndex, id}});
  }
};

TEST_F(GameDataTest, OnlyTheFirstLineIsAHeaderAndBlankLinesNeitherJoinNorSplit) {
  // The row that holds only an id has no name, so it starts no card. Like the two blank lines
  // before it, it leaves the wall as the current card, and the continuation after it still brings
  // the wall to two rows.
  data.LoadCardData(Table({CardRow("name", "Civic", "Any"),  // a second header-like line is data
                           CardRow("wall", "Fortified", "Early"), "", "   \r", CardLine({{GameData::idIndex, "x"}}),
                           Continuation("wall"), CardRow("mob", "Infantry", "Early")}));
  EXPECT_TRUE(data.IsValidCardID("name"));
  ASSERT_TRUE(data.IsValidCardID("wall"));
  EXPECT_EQ(data.cardDataByCardID.at("wall").size(), 2u);  // the continuation row is still the wall's
  EXPECT_FALSE(data.IsValidCardID("x"));
  EXPECT_EQ(data.allDraftableCardIDs, (std::vector<std::string>{"name", "wall", "mob"}));
}

TEST_F(GameDataTest, ContinuationRowsJoinTheCurrentCardWhateverTheirId) {
  // Card a ends up with three rows, its own and two continuations. The ids in those continuations,
  // foreign or empty, neither redirect the row nor create a card.
  data.LoadCardData(Table({CardRow("a", "Civic", "Early"), Continuation("zzz"), Continuation(""), CardRow("b", "Civic", "Late")}));
  EXPECT_EQ(data.cardDataByCardID.at("a").size(), 3u);
  EXPECT_EQ(data.cardDataByCardID.at("b").size(), 1u);
  EXPECT_FALSE(data.IsValidCardID("zzz"));
}

TEST_F(GameDataTest, CarriageReturnsAndQuotedCellsAreRead) {
  // The combo cell contains commas itself, so it has to be read as one quoted cell; splitting
  // inside it would move the columns that follow. The blanks around the attack value are ignored,
  // giving 3.
  std::string line = CardRow("mob", "Infantry", "Early", 0,
                             {{GameData::nameIndex, "Angry Mob"}, {GameData::combosWithIndex, "Arts,,Holy"},
                              {GameData::attackIndex, " 3 "}});
  data.LoadCardData("h\r\n" + line + "\r\n");
  EXPECT_EQ(data.GetCardName("mob"), "Angry Mob");
  EXPECT_EQ(data.GetCardStat("mob", StatType::ATTACK), 3);
  EXPECT_EQ(data.GetCardPhase("mob"), PhaseEnum::PHASE_EARLY);
}

// The phase cell is compared by exact spelling and case, so "any" and "Later" both become
// PHASE_NONE. Such a card stays in the table but out of the draft list, and therefore out of the
// starters too.
TEST_F(GameDataTest, PhasesMatchExactlyAndOnlyPhaseWordsAreDraftable) {
  struct Case {
    std::string cell;
    PhaseEnum phase;
  };
  const Case cases[] = {{"Any", PhaseEnum::PHASE_ANY},     {"Early", PhaseEnum::PHASE_EARLY},
                        {"Medium", PhaseEnum::PHASE_MEDIUM}, {"Late", PhaseEnum::PHASE_LATE},
                        {"any", PhaseEnum::PHASE_NONE},    {"", PhaseEnum::PHASE_NONE},
                        {"Later", PhaseEnum::PHASE_NONE}};
  std::vector<std::string> lines;
  for (size_t i = 0; i < std::size(cases); ++i) lines.push_back(CardRow("c" + std::to_string(i), "Civic", cases[i].cell));
  data.LoadCardData(Table(lines));
  std::vector<std::string> draftable;
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string id = "c" + std::to_string(i);
    SCOPED_TRACE(cases[i].cell);
    EXPECT_EQ(data.GetCardPhase(id), cases[i].phase);
    if (cases[i].phase != PhaseEnum::PHASE_NONE) draftable.push_back(id);
  }
  EXPECT_EQ(data.allDraftableCardIDs, draftable);
  // The rows keep the default rarity of 0, so the starters are the same list as the draftable
  // cards.
  EXPECT_EQ(data.GetStarterCards(), draftable);
  // An undraftable card is still found and built.
  korvath::Card* card = data.CreateCard("c4");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->phase, PhaseEnum::PHASE_NONE);
}

TEST_F(GameDataTest, RarityAndPackFlagSortStartersFromUnlockables) {
  // Six rows that each vary rarity, pack flag or phase. An empty rarity counts as 0 and makes a
  // starter, a word is an error, and only "1" switches the pack flag on, so "yes" leaves it off.
  data.LoadCardData(Table({CardRow("blank", "Civic", "Any", 0, {{GameData::rarityIndex, ""}}),
                           CardRow("word", "Civic", "Any", 0, {{GameData::rarityIndex, "rare"}}),
                           CardRow("common", "Civic", "Any", 1, {{GameData::cardPackAvailabilityIndex, "1"}}),
                           CardRow("reward", "Civic", "Any", 2, {{GameData::cardPackAvailabilityIndex, "yes"}}),
                           CardRow("epic", "Civic", "Early", 3, {{GameData::cardPackAvailabilityIndex, "1"}}),
                           CardRow("hidden", "Civic", "", 1, {{GameData::cardPackAvailabilityIndex, "1"}})}));
  EXPECT_EQ(data.GetStarterCards(), (std::vector<std::string>{"blank"}));
  EXPECT_TRUE(scene.Logged("card word: column rarity holds \"rare\""));  // reported and left out
  // The hidden card has a fitting rarity and pack flag but no phase, so it is not draftable and
  // does not count as unlockable.
  EXPECT_EQ(data.GetUnlockableCards(), (std::vector<std::string>{"common", "epic"}));
  EXPECT_EQ(data.GetCardRarity("reward"), RarityEnum::RARITY_RARE_CARD);
  EXPECT_FALSE(data.GetCardPackAvailability("reward"));
  // One card fits each request, which makes the random pick predictable. The flag restricts the
  // choice to pack cards: the only rare card is not one, so the same rarity succeeds with false
  // and throws with true.
  EXPECT_EQ(data.GetRandomCardIDOfRarity(RarityEnum::RARITY_EPIC_CARD, true), "epic");
  EXPECT_EQ(data.GetRandomCardIDOfRarity(RarityEnum::RARITY_RARE_CARD, false), "reward");
  EXPECT_THROW(data.GetRandomCardIDOfRarity(RarityEnum::RARITY_RARE_CARD, true), FatalError);
}

TEST_F(GameDataTest, ResourceCellsBecomeSortedCostsWithoutZeros) {
  struct Case {
    std::string first, second;
    std::vector<std::string> costs;
  };
  // Costs are sorted by name, so Wood and Iron come out as Iron, Wood. A "0" or an empty cell adds
  // nothing, while a repeated resource is kept twice because both have to be paid.
  const Case cases[] = {{"Iron", "0", {"Iron"}}, {"Wood", "Iron", {"Iron", "Wood"}}, {"", "", {}}, {"Gems", "Gems", {"Gems", "Gems"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + "/" + c.second);
    // A card id already in the map would be rejected as a duplicate, so the map is emptied before
    // x is defined again.
    data.cardDataByCardID.clear();
    data.LoadCardData(Table({CardRow("x", "Civic", "Any", 0, {{GameData::resource1Index, c.first}, {GameData::resource2Index, c.second}})}));
    korvath::Card* card = data.CreateCard("x");
    EXPECT_EQ(card->resourceCosts(), c.costs);
    // The string getter returns the cell as written, in column order, unlike the sorted list on
    // the card.
    EXPECT_EQ(data.GetCardResource1String("x"), c.first);
    card->Release();
  }
}

TEST_F(GameDataTest, CreateCardFillsTheTableFields) {
  // Nearly every field gets its own value, so that a mix-up of two columns shows. The trailing
  // comma in the combo cell must not produce an empty entry, and the blank before Attacker must be
  // trimmed.
  data.LoadCardData(Table({CardRow("angrymob", "Infantry", "Early", 1,
                                   {{GameData::nameIndex, "Angry Mob"}, {GameData::descriptionIndex, "short"},
                                    {GameData::combosWithIndex, "Arts, Attacker,"}, {GameData::worksAgainstIndex, "Holy"},
                                    {GameData::cardPackAvailabilityIndex, "1"}, {GameData::totalCostIndex, "6"},
                                    {GameData::abilityCostIndex, "2"}, {GameData::resource1Index, "Iron"},
                                    {GameData::goldCostIndex, "3"}, {GameData::durabilityIndex, "2"},
                                    {GameData::attackIndex, "4"}, {GameData::cultureIndex, "-1"},
                                    {GameData::longDescriptionIndex, "long"}, {GameData::replaceIfPassedIndex, "1"}})}));
  korvath::Card* card = data.CreateCard("angrymob");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->gameObject().name(), "Angry Mob");
  EXPECT_EQ(card->cardName, "Angry Mob");
  EXPECT_EQ(card->cardID, "angrymob");
  EXPECT_EQ(card->type, "Infantry");
  // The type from before ruin is filled at creation, so it is valid even for a card that never
  // becomes ruins.
  EXPECT_EQ(card->preRuinedType, "Infantry");
  EXPECT_EQ(card->combosWith, (std::vector<std::string>{"Arts", "Attacker"}));
  EXPECT_EQ(card->worksAgainst, (std::vector<std::string>{"Holy"}));
  EXPECT_EQ(card->durability, 2);
  EXPECT_EQ(card->attack, 4);
  EXPECT_EQ(card->culture, -1);
  EXPECT_EQ(card->shortSpecial, "short");
  EXPECT_EQ(card->longSpecial, "long");
  EXPECT_EQ(card->rarity, RarityEnum::RARITY_COMMON_CARD);
  EXPECT_EQ(card->_goldCost, 3);
  EXPECT_EQ(card->totalValue, 6);
  EXPECT_EQ(card->abilityValue, 2);
  EXPECT_TRUE(card->cardPackAvailability);
  EXPECT_TRUE(card->replaceIfPassed);
  EXPECT_EQ(card->fullBaseCost(), 4);
}

TEST_F(GameDataTest, GettersReadTheFirstRowAndStatKindsOutsideTheThreeGiveZero) {
  // The continuation row leaves these columns unset, so reading it in place of the first row would
  // lose the values.
  data.LoadCardData(Table({CardRow("wall", "Fortified", "Early", 0,
                                   {{GameData::totalCostIndex, "5"}, {GameData::durabilityIndex, "6"},
                                    {GameData::attackIndex, "1"}, {GameData::cultureIndex, "2"}}),
                           Continuation("wall")}));
  EXPECT_EQ(data.GetCardType("wall"), "Fortified");
  EXPECT_EQ(data.GetCardTotalCost("wall"), 5);
  EXPECT_EQ(data.GetCardStat("wall", StatType::DURABILITY), 6);
  EXPECT_EQ(data.GetCardStat("wall", StatType::ATTACK), 1);
  EXPECT_EQ(data.GetCardStat("wall", StatType::CULTURE), 2);
  // Kinds without a table column answer 0 instead of failing, so a caller cannot tell them from a
  // stat that really is 0.
  EXPECT_EQ(data.GetCardStat("wall", StatType::DAMAGE), 0);
  EXPECT_EQ(data.GetCardStat("wall", StatType::NONE), 0);
}

TEST_F(GameDataTest, UnknownIdsFailCleanlyWithTheDictionaryLine) {
  data.LoadCardData(Table({CardRow("wall", "Fortified", "Early")}));
  EXPECT_THROW(data.GetCardName("ghost"), FatalError);
  EXPECT_THROW(data.CreateCard("ghost"), FatalError);
  EXPECT_TRUE(scene.Logged("ghost is not in dictionary"));
  // Inside the runtime's boundary only the asking operation is abandoned.
  bool reached = false;
  // The guard catches the FatalError and returns false. The throw leaves the lambda at the lookup,
  // so the assignment after it never runs.
  EXPECT_FALSE(Runtime::Guard("lookup", [&] {
    data.GetCardPhase("ghost");
    reached = true;
  }));
  EXPECT_FALSE(reached);
  // Rivals behave differently from cards: an unknown id gives a null pointer and no exception, so
  // callers have to test the result.
  EXPECT_EQ(data.GetRivalByID("nobody"), nullptr);
}

TEST_F(GameDataTest, ADuplicateCardIsRejectedAndTheFirstDefinitionKept) {
  // The repeated rows differ from the first ones in attack or phase, which shows which definition
  // won. The wall keeps attack 1, not 9, and its two rows, so the rejected row was not appended
  // either.
  data.LoadCardData(Table({CardRow("wall", "Fortified", "Early", 0, {{GameData::attackIndex, "1"}}), Continuation("wall"),
                           CardRow("mob", "Infantry", "Early"),
                           CardRow("wall", "Fortified", "Late", 0, {{GameData::attackIndex, "9"}}),
                           CardRow("mob", "Infantry", "Late")}));  // a second main row straight after
  EXPECT_EQ(data.allDraftableCardIDs, (std::vector<std::string>{"wall", "mob"}));
  EXPECT_EQ(data.cardDataByCardID.at("wall").size(), 2u);
  EXPECT_EQ(data.GetCardStat("wall", StatType::ATTACK), 1);
  EXPECT_EQ(data.GetCardPhase("mob"), PhaseEnum::PHASE_EARLY);
  EXPECT_TRUE(scene.Logged("card wall is defined twice"));
  EXPECT_TRUE(scene.Logged("card mob is defined twice"));
}

TEST_F(GameDataTest, ShortRowsAreSkippedWithAnError) {
  data.LoadCardData("h\nshort,row,only\n" + CardRow("wall", "Fortified", "Early"));
  EXPECT_TRUE(data.IsValidCardID("wall"));
  EXPECT_EQ(data.cardDataByCardID.size(), 1u);
  EXPECT_TRUE(scene.Logged("card table line 2 has 3 columns, not 27"));
  // Loading adds to what is there. A table with only a header brings no cards and does not clear
  // the earlier one.
  data.LoadCardData("only a header");
  EXPECT_EQ(data.cardDataByCardID.size(), 1u);
}

// Each case puts one cell into card c and follows it with a sound card d, so a bad cell is shown
// to cost its own card and nothing more. The table goes through GameTables::Read for the problem
// list and through LoadCardData for the log, and both have to agree.
TEST_F(GameDataTest, NumbersThatDoNotParseOrPassTheirBoundsAreReportedAndTheCardLeftOut) {
  struct Case {
    int column;
    std::string cell;
    std::string report;  // "" when the card loads
  };
  const Case cases[] = {
      {GameData::rarityIndex, "zz", "card c: column rarity holds \"zz\", not a number from 0 to 3"},
      {GameData::goldCostIndex, "abc", "card c: column gold holds \"abc\", not a number from 0 to 999"},
      {GameData::goldCostIndex, "2147483647", "column gold holds \"2147483647\""},
      {GameData::attackIndex, "-1", "column attack holds \"-1\""},
      {GameData::cultureIndex, "1e9", "column culture holds \"1e9\""},
      {GameData::cultureIndex, "-3", ""},  // a card may cost culture
      {GameData::goldCostIndex, "", ""},    // an empty cell is 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    std::string table = Table({CardRow("c", "Civic", "Early", 0, {{c.column, c.cell}}), CardRow("d", "Civic", "Late")});
    std::vector<std::string> problems = GameTables::Read(table, "").problems;
    // Both containers are emptied so that c and d are new in each round and do not count as
    // duplicates of the previous case.
    data.cardDataByCardID.clear();
    data.allDraftableCardIDs.clear();
    data.LoadCardData(table);
    EXPECT_TRUE(data.IsValidCardID("d"));
    if (c.report.empty()) {
      // The streamed front() is evaluated only when the check fails, and then the list has an
      // element.
      EXPECT_TRUE(problems.empty()) << problems.front();
      EXPECT_TRUE(data.IsValidCardID("c"));
      continue;
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.report), std::string::npos) << problems[0];
    EXPECT_TRUE(scene.Logged(c.report));  // loading reports it alike
    EXPECT_FALSE(data.IsValidCardID("c"));
  }
}

// The computer's hints name types, "Ruins" or "Attacker"; anything else is reported and dropped,
// the rest of the card kept.
TEST_F(GameDataTest, ComboAndCounterEntriesThatNameNoTypeAreReportedAndLeftOut) {
  // Each list mixes valid entries with one that is no type; angrymob looks like a card id, which
  // these columns do not accept. Unlike a bad number, a bad entry costs only itself: Infantry and
  // Attacker survive the removal of Dragons, in their order.
  std::string table = Table({CardRow("c", "Civic", "Early", 0,
                                     {{GameData::combosWithIndex, "Infantry,Dragons,Attacker"},
                                      {GameData::worksAgainstIndex, "Ruins,angrymob"}})});
  std::vector<std::string> problems = GameTables::Read(table, "").problems;
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("card c: combosWith names \"Dragons\", which is no card type"), std::string::npos)
      << problems[0];
  EXPECT_NE(problems[1].find("card c: worksAgainst names \"angrymob\""), std::string::npos) << problems[1];
  data.LoadCardData(table);
  korvath::Card* card = data.CreateCard("c");
  EXPECT_EQ(card->combosWith, (std::vector<std::string>{"Infantry", "Attacker"}));
  EXPECT_EQ(card->worksAgainst, (std::vector<std::string>{"Ruins"}));
  card->Release();
}

TEST_F(GameDataTest, TheShippedTablesLoadWithoutAProblemAndACutOneDoesNot) {
  const std::string cards = ReadDataFile("cards.csv"), rivals = ReadDataFile("rivals.csv");
  EXPECT_EQ(GameTables::Read(cards, rivals).problems, std::vector<std::string>{});
  size_t line = 0;
  // Steps from newline to newline, so that after the loop line is the offset of the 200th one.
  for (int n = 0; n < 200; ++n) line = cards.find('\n', line + 1);
  // Adding 30 keeps that newline and 29 characters of the next row, which ends before its 27
  // columns are complete.
  std::vector<std::string> cut = GameTables::Read(cards.substr(0, line + 30), rivals).problems;  // cut mid-line
  ASSERT_FALSE(cut.empty());
  EXPECT_NE(cut.front().find("columns, not 27"), std::string::npos) << cut.front();
}

// Uses no fixture because the tables are read before any scene exists. Loading takes them as
// constant data, so the second scene must get exactly what the first one got.
TEST(GameTablesTest, TablesReadOnceLoadWholeIntoOneSceneAfterAnother) {
  const GameTables read = GameTables::Read(ReadDataFile("cards.csv"), ReadDataFile("rivals.csv"));
  ASSERT_TRUE(read.problems.empty()) << read.problems.front();
  for (int match = 0; match < 2; ++match) {
    SCOPED_TRACE(match);
    CardsScene scene;
    scene.data->Load(read);
    // With equal sizes, finding every read id with equal rows proves that the two maps match
    // completely.
    EXPECT_EQ(scene.data->cardDataByCardID.size(), read.cards.size());
    for (const auto& [id, rows] : read.cards) EXPECT_EQ(scene.data->cardDataByCardID.at(id), rows) << id;
    ASSERT_EQ(scene.data->rivals.size(), read.rivals.size());
    EXPECT_EQ(scene.data->rivals.back().rivalID, read.rivals.back().first);
    // A clean load logs neither a rejected entry nor one left out; the text searches depend on the
    // wording of those messages.
    EXPECT_FALSE(scene.Logged("rejected") || scene.Logged("left out"));
  }
}

// The name list is split into lines, carriage returns are cut off and empty lines are skipped. The
// lookup uses the same cleaned names, so "Alda" matches although its line ends in a carriage
// return, and "Alda\r" does not.
TEST_F(GameDataTest, BotNamesAreNeverEmptyNorEndInACarriageReturn) {
  data.usernamesData = "Alda\r\nBrisk\n\nCato\n";
  // The pick is random, so 200 draws make it practically certain that an empty or uncut entry
  // would turn up if one were in the list.
  for (int i = 0; i < 200; ++i) {
    std::string name = data.GetRandomUsername();
    EXPECT_TRUE(name == "Alda" || name == "Brisk" || name == "Cato") << name;
  }
  EXPECT_TRUE(data.isRandomUsername("Alda"));
  EXPECT_TRUE(data.isRandomUsername("Cato"));
  EXPECT_FALSE(data.isRandomUsername(""));
  EXPECT_FALSE(data.isRandomUsername("Alda\r"));
  // The new text replaces the old names at once. With nothing but blank lines there is no name to
  // return, and the call throws instead of giving an empty one.
  data.usernamesData = "\n\r\n";
  EXPECT_THROW(data.GetRandomUsername(), FatalError);
}

class RivalTableTest : public GameDataTest {
 protected:
  void SetUp() override {
    // Six rows give four rivals, because the two "..." rows join Ziana. Column 0 holds the name, 2
    // the rarity and 12 the id. The id nairi appears twice with different rarities, 5 and then 4,
    // and both rows stay, unlike duplicate cards.
    data.LoadRivalsData(Table({RivalLine({{0, "Ziana"}, {1, "d"}, {2, "4"}, {12, "ziana"}, {13, "phalanx"}, {14, "s"}}),
                               RivalLine({{0, "..."}, {3, "Civic"}, {12, "ziana"}}),
                               RivalLine({{0, "..."}, {8, "Late"}, {12, "ziana"}}),
                               RivalLine({{0, "Nairi"}, {2, "5"}, {12, "nairi"}}),
                               RivalLine({{0, "Kubra"}, {2, "x"}, {12, "kubra"}}),
                               RivalLine({{0, "Nairi again"}, {2, "4"}, {12, "nairi"}})}));
  }
};

TEST_F(RivalTableTest, RivalsComeInTableOrderWithTheirFields) {
  ASSERT_EQ(data.rivals.size(), 4u);
  const Rival* ziana = data.GetRivalByID("ziana");
  ASSERT_NE(ziana, nullptr);
  // The lookup returns the stored element itself, not a copy, so the pointer is good only as long
  // as that element stays in place.
  EXPECT_EQ(ziana, &data.rivals[0]);
  EXPECT_EQ(ziana->rivalName, "Ziana");
  EXPECT_EQ(ziana->description, "d");
  EXPECT_EQ(ziana->story, "s");
  EXPECT_EQ(ziana->defaultCard, "phalanx");
  EXPECT_EQ(ziana->rarity, RarityEnum::RARITY_RARE_RIVAL);
  // One slot entry per table row: the main row and its two continuations.
  EXPECT_EQ(ziana->slots.size(), 3u);
  // The rarity "x" is no number and falls back to 0, and the rival is kept; a card with such a
  // cell would be left out.
  EXPECT_EQ(data.GetRivalByID("kubra")->rarity, RarityEnum::RARITY_STARTER_CARD);
}

TEST_F(RivalTableTest, RarityLookupsByIdAndByRarity) {
  // The lookups treat the doubled id differently: by id the first row wins, while the rarity comes
  // from the last. Searching by rarity looks at each row, so nairi is found both as rare and as
  // epic.
  EXPECT_EQ(data.GetRivalByID("nairi")->rivalName, "Nairi");  // the first
  EXPECT_EQ(data.GetRarityOfRivalID("nairi"), RarityEnum::RARITY_RARE_RIVAL);  // the last
  EXPECT_EQ(data.GetRivalsOfRarity(RarityEnum::RARITY_RARE_RIVAL), (std::vector<std::string>{"ziana", "nairi"}));
  EXPECT_EQ(data.GetRandomRivalIDOfRarity(RarityEnum::RARITY_EPIC_RIVAL), "nairi");
  // An unknown id is logged and answered with a common card's rarity, so the return value alone
  // does not reveal the failure.
  EXPECT_EQ(data.GetRarityOfRivalID("nobody"), RarityEnum::RARITY_COMMON_CARD);
  EXPECT_TRUE(scene.Logged("Could not get rarity of rivalID: nobody"));
  EXPECT_THROW(data.GetRandomRivalIDOfRarity(RarityEnum::RARITY_EPIC_CARD), FatalError);
}

}  // namespace

// What is left to unlock and what can be crafted, read against the profile.
TEST_F(RivalTableTest, UnlockablesLeftAndCraftingFollowTheProfile) {
  auto packCard = [](const std::string& id, int rarity) {
    return CardRow(id, "Civic", "Any", rarity, {{GameData::cardPackAvailabilityIndex, "1"}});
  };
  data.LoadCardData(Table({CardRow("starter", "Civic", "Any"), packCard("common", 1), packCard("epic", 3),
                           CardRow("reward", "Civic", "Any", 2)}));  // no pack: not unlockable
  const int maxXP = MetagameManager::maxRivalXP();
  EXPECT_EQ(maxXP, 8);
  // The total is 92 and does not follow the rivals loaded here, whereas the number left is counted
  // from the four rows: 2 + 4 * 8 = 34.
  EXPECT_EQ(data.NumTotalUnlockables(), 2 + 9 * 8 + 3 * 6);
  const int rivals = static_cast<int>(data.rivals.size());
  EXPECT_EQ(data.NumUnlockablesLeft(), 2 + rivals * maxXP);  // no profile: everything is left

  // Adding this component is what makes a profile available, so the check without a profile has to
  // come before it.
  MainMenuManager* menu = scene.rt.CreateObject("Menu")->AddComponent<MainMenuManager>();
  menu->user.SetUnlockedCardsWithoutSavingLocally({"common"});
  menu->user.GetRivalData("ziana").xp = 3;
  // Experience of 12 against a maximum of 8 leaves 0, not -4. The expected count is 1 + 5 + 8 =
  // 14; without the limit the two nairi rows would pull it down to 6.
  menu->user.GetRivalData("nairi").xp = 12;  // past the maximum counts as complete
  // one card; ziana 5 short; both nairi rows complete; kubra without a record
  EXPECT_EQ(data.NumUnlockablesLeft(), 1 + (maxXP - 3) + maxXP);

  struct CraftCase {
    const char* id;
    int science;
    bool affordable;
  };
  // Pairs just below and exactly at the price show that the limit is inclusive: 30 for a common
  // card and 1500 for an epic one. The common card is already unlocked, which does not matter to
  // this check. The starter and the reward carry no pack flag, and no amount tried here makes them
  // craftable.
  const CraftCase cases[] = {{"common", 29, false}, {"common", 30, true}, {"epic", 1499, false},
                             {"epic", 1500, true},  {"starter", 9999, false}, {"reward", 9999, false}};
  for (const CraftCase& c : cases) {
    menu->user.science = c.science;
    Card* card = data.CreateCard(c.id);
    ASSERT_NE(card, nullptr) << c.id;
    EXPECT_EQ(card->CanAffordToCraft(), c.affordable) << c.id << " with " << c.science;
  }
}
