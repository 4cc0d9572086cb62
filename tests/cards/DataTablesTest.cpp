/*
 * Checks the card, rival and bot name files themselves by loading them into GameData and holding
 * the result against the words, ids and counts that rules and tutorials rely on. The fixture reads
 * the files afresh for each test, then SetUp loads them, so tests can look at the raw text as well
 * as at the parsed rows. Format checks work on the text, content checks on rows and lookups. The
 * last test goes further and deals 200 seeded matches through DeckManager, to show that the
 * starter cards alone are enough.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "abilities/Ability.h"
#include "abilities/AbilityFactory.h"
#include "tests/cards/CardsTestScene.h"

using namespace korvath;
using namespace korvath::testing;

namespace {

// A file that cannot be opened gives an empty string and no error, which is why SetUp asserts that
// the tables are not empty. Binary mode keeps carriage returns in the text, so the searches for
// them see what the file really holds.
std::string ReadData(const std::string& name) {
  std::ifstream file(std::string(KORVATH_SOURCE_DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Splits at line feeds and keeps empty lines: "a\nb\n" gives "a", "b" and "". Even an empty text
// gives one empty line, so front() can be called on the result.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A list of its own rather than one read from the table, so a row that is dropped or given another
// id makes a test fail.
const char* const kNamedCardIDs[] = {
    "100daysfestival", "abominablebeast", "acidspitters", "angrymob", "anointedwalls", "apothecary", "archers", "arena",
    "armsdealers", "artfulartificer", "ballistas", "ballisticsengineer", "barons", "bastion", "batteringram",
    "berserkers", "blesseddefenders", "blindboltthrowers", "brillianttactic", "brillianttactitian", "burningrubble",
    "caltrops", "cataphracts", "chariots", "citadel", "cityguard", "collapsiblebridge", "colloseum", "commonthief",
    "conquistadors", "costlycathedral", "counterfeiter", "crafts", "crossbows", "crusaders", "cyclopeanwalls",
    "dansemacabre", "demongate", "denofthieves", "derangedartificer", "diamondmine", "doomsdaymachine", "dragoons",
    "easternraids", "easterntrade", "emperorswall", "epicofgil", "exoticexpedition", "exotictrinkets",
    "faithlessbannermen", "fearlesslancers", "firecatapults", "firesofindustry", "fireworks", "fortoflastresort",
    "fortunehunters", "fortunetellers", "gamblinghall", "gems", "gladiators", "gleefuldestroyer", "goldmine",
    "goodtradedeal", "grandcauseway", "graverobberbaron", "greatcouncil", "guardtower", "guerillas", "guildofartists",
    "guildofmasons", "guildoftraders", "hallowedground", "heavycatapults", "herostomb", "hiddenagent", "holyknights",
    "horsearchers", "horses", "horsethief", "huntresses", "imperialguard", "inconceivablewonder", "infernalfireworks",
    "influentialtexts", "iron", "jewelmine", "joust", "jumblingjester", "kingmaker", "knight", "learning",
    "legendarymarksmen", "legion", "leviathans", "lightcatapults", "longbows", "lordofdecay", "lordsprotector",
    "makeshiftbarricade", "mangonels", "marauders", "martiallaw", "martyr", "masterbuilder", "masterthief",
    "mausoleum", "meditationhall", "merchantfleet", "merficulmedics", "moat", "moneylender", "mountedguard",
    "muralofpeace", "myrmidons", "navalblockade", "northernraids", "northerntrade", "onagers", "openborders",
    "palaceofriches", "pantheon", "patrons", "phalanx", "pikemen", "plaguebearer", "plunderers", "poisoner",
    "prescientpriestess", "princeinhiding", "princessofthieves", "pyramidofages", "pyrotechs", "raiders",
    "raindancers", "ramparts", "redoubt", "reinforcements", "royalacademy", "royaljoust", "ruinerofallthings",
    "saboteur", "sacredrelic", "sacrificialoutpost", "sanctuary", "scavengers", "scorpions", "scouts",
    "shadowdancers", "shadowsociety", "shieldwall", "shinobi", "shocktroops", "siegetower", "silencers",
    "silverfortress", "silvermine", "skirmisher", "skirmishers", "smokeandmirrors", "sneakytunneler",
    "southernraids", "southerntrade", "spearmen", "spy", "spymaster", "standardbearer", "stone", "stoneguardians",
    "stonetablebroken", "stonewall", "storyofjojo", "stronghold", "sunssisters", "survivors", "swiftassasin",
    "tavern", "taxcollectors", "templeofcommerce", "templeofprotection", "templeofwar", "templeofwisdom",
    "theassacani", "theatre", "thefourhorsemen", "thehorde", "theoracle", "theundying", "tradecaptial", "training",
    "trebuchets", "trench", "unholypractitioner", "valkyries", "vandal", "walledoutpost", "warchantress", "wardrums",
    "warelephants", "warmonger", "warriorpoets", "waste", "watchtower", "weaponsmith", "westernraids",
    "westerntrade", "wood", "zealots"};

// Cells are matched against these sets as exact text, so "infantry" in lower case would fail.
const std::set<std::string> kTypes = {"Infantry", "Mounted", "Ranged",    "Underworld", "Arts",
                                      "Holy",     "Civic",   "Fortified", "Generator",  "Waste"};
const std::set<std::string> kPhaseCells = {"", "Any", "Early", "Medium", "Late"};
// A resource cell may say "nothing" either by being empty or with a 0; both forms have to stay
// accepted.
const std::set<std::string> kResourceCells = {"", "0", "Iron", "Stone", "Wood", "Horses",
                                              "Crafts", "Gems", "Training", "Learning"};

class DataTablesTest : public ::testing::Test {
 protected:
  // Has to stay the first member: members are initialised in the order of declaration, and data
  // refers into this scene.
  CardsScene scene;
  GameData& data = *scene.data;
  std::string cards = ReadData("cards.csv");
  std::string rivals = ReadData("rivals.csv");
  std::string botNames = ReadData("botnames.txt");

  void SetUp() override {
    ASSERT_FALSE(cards.empty()) << "no card table in " << KORVATH_SOURCE_DATA_DIR;
    ASSERT_FALSE(rivals.empty()) << "no rival table in " << KORVATH_SOURCE_DATA_DIR;
    // Drops what building the scene logged, so that lines found later come from the loads below or
    // from the test itself.
    scene.logLines.clear();
    data.LoadCardData(cards);
    data.LoadRivalsData(rivals);
    data.usernamesData = botNames;
  }

  // The main rows of the card table, by id.
  const GameData::Row& Main(const std::string& id) { return data.cardDataByCardID.at(id).front(); }
};

TEST_F(DataTablesTest, TheTablesLoadCleanly) {
  // The loaders report trouble through the log, so a single line there counts as a failure.
  for (const std::string& line : scene.logLines) ADD_FAILURE() << line;
  EXPECT_EQ(cards.find('\r'), std::string::npos);
  EXPECT_EQ(rivals.find('\r'), std::string::npos);
  // Cells are read by fixed column index, so one comma too many or too few would shift the values
  // behind it. The header gets its own check because the loops below skip empty lines and would
  // pass over a blank first line.
  EXPECT_EQ(GameEngine::ParseLine(Lines(cards).front(), true).size(), 27u);
  EXPECT_EQ(GameEngine::ParseLine(Lines(rivals).front(), true).size(), 15u);
  for (const std::string& line : Lines(cards)) {
    if (line.empty()) continue;
    EXPECT_EQ(GameEngine::ParseLine(line, true).size(), 27u) << line;
  }
  for (const std::string& line : Lines(rivals)) {
    if (line.empty()) continue;
    EXPECT_EQ(GameEngine::ParseLine(line, true).size(), 15u) << line;
  }
}

TEST_F(DataTablesTest, EveryAbilityLineReadsAndMakesItsAbility) {
  size_t lines = 0;
  for (const auto& [id, rows] : data.cardDataByCardID) {
    SCOPED_TRACE(id);
    // A card may span several rows, and each row with an effect cell stands for one ability. The
    // total is worked out here from the text and then compared with what CreateCard really builds.
    size_t expected = 0;
    for (const GameData::Row& row : rows) {
      if (row[GameData::effectIndex].empty()) continue;
      ++lines;
      // Each fault names its column, so a failure points to the cell as well as to the card.
      for (const AbilityFactory::LineFault& fault : AbilityFactory::CheckAbilityLine(row))
        ADD_FAILURE() << "column " << fault.column << ": " << fault.message;
      int repeat = 0;  // on the card's first ability only
      // The 7 is the length of "repeat=", so what is left to parse is the number behind it.
      for (const std::string& token : GameEngine::ParseLine(row[GameData::sequenceIndex], false))
        if (token.starts_with("repeat=")) repeat = GameEngine::Parse(token.substr(7));
      // The total is still 0 only at the first row with an effect, so a repeat counts there alone.
      // With repeat=2 on that row and one more effect row, the card has (1 + 2) + 1 = 4 abilities.
      expected += expected == 0 && repeat >= 1 ? 1 + repeat : 1;
    }
    Card* card = data.CreateCard(id);
    EXPECT_EQ(card->abilities.size(), expected);
    card->Release();
  }
  // Without this the test would also pass on a table that has no ability lines at all.
  EXPECT_GT(lines, 0u);
  // Creating the cards above can add to the log too; of all its lines, just those reporting a
  // dropped ability matter here.
  for (const std::string& line : scene.logLines)
    if (line.find("the ability is left out") != std::string::npos) ADD_FAILURE() << line;
}

TEST_F(DataTablesTest, EveryNamedCardExists) {
  for (const char* id : kNamedCardIDs) EXPECT_TRUE(data.IsValidCardID(id)) << id;
}

TEST_F(DataTablesTest, CellsUseTheExactWords) {
  for (const auto& [id, rows] : data.cardDataByCardID) {
    SCOPED_TRACE(id);
    // The first row carries the card's own values. Rows after it only continue the card and are
    // marked with "..." in the name column, as the last check of this loop requires.
    const GameData::Row& row = rows.front();
    EXPECT_EQ(row[GameData::idIndex], id);
    // The parameter is an unsigned char because std::isupper is undefined for the negative values
    // a plain char can hold.
    EXPECT_TRUE(std::none_of(id.begin(), id.end(), [](unsigned char c) { return std::isupper(c); }));
    EXPECT_TRUE(kTypes.count(row[GameData::typeIndex])) << row[GameData::typeIndex];
    EXPECT_TRUE(kPhaseCells.count(row[GameData::phaseIndex])) << row[GameData::phaseIndex];
    EXPECT_TRUE(kResourceCells.count(row[GameData::resource1Index])) << row[GameData::resource1Index];
    EXPECT_TRUE(kResourceCells.count(row[GameData::resource2Index])) << row[GameData::resource2Index];
    // An unset flag is an empty cell; a written 0 would fail.
    for (int flag : {GameData::cardPackAvailabilityIndex, GameData::replaceIfPassedIndex})
      EXPECT_TRUE(row[flag].empty() || row[flag] == "1") << row[flag];
    int rarity = static_cast<int>(data.GetCardRarity(id));
    EXPECT_TRUE(rarity >= 0 && rarity <= 3) << rarity;
    // Turning the number back into text also catches cells that read as a valid rarity but are
    // written differently, such as "02".
    EXPECT_EQ(row[GameData::rarityIndex], std::to_string(rarity));
    for (size_t r = 1; r < rows.size(); ++r) EXPECT_EQ(rows[r][GameData::nameIndex], "...");
  }
  const std::pair<const char*, const char*> names[] = {{"stone", "Stone"},         {"theatre", "Theatre"},
                                                       {"weaponsmith", "Weaponsmith"}, {"arena", "Arena"},
                                                       {"angrymob", "Angry Mob"},   {"phalanx", "Phalanx"}};
  for (auto [id, name] : names) EXPECT_EQ(data.GetCardName(id), name);
}

// Every inline code of a card's text is one that draws an icon: any other letter leaves a blank gap.
TEST_F(DataTablesTest, CardTextsUseOnlyIconCodesThatDraw) {
  // Matches a dot, one captured letter, one or two characters that are neither dot nor white
  // space, and a closing dot. In ".g2." the captured letter is g.
  const std::regex code(R"(\.([A-Za-z])[^.\s]{1,2}\.)");
  // Case counts: E is in the list and e is not, so ".E2." passes and ".e2." fails.
  const std::string drawn = "gGkKisvrEHadcwp";
  for (const auto& [id, rows] : data.cardDataByCardID) {
    const std::string& text = rows.front()[GameData::descriptionIndex];
    for (auto it = std::sregex_iterator(text.begin(), text.end(), code); it != std::sregex_iterator(); ++it)
      EXPECT_NE(drawn.find((*it)[1].str()), std::string::npos) << id << ": " << text;
  }
}

// The names are ours and spelled right; the ids keep the spelling other tables and scripts use.
TEST_F(DataTablesTest, DisplayNamesAreSpelledRightWhileIdsKeepTheirs) {
  const std::pair<const char*, const char*> names[] = {
      {"tradecaptial", "Trade Capital"},        {"swiftassasin", "Swift Assassin"},
      {"colloseum", "Colosseum"},               {"merficulmedics", "Merciful Medics"},
      {"brillianttactitian", "Brilliant Tactician"}, {"herostomb", "Hero's Tomb"},
      {"emperorswall", "Emperor's Wall"},       {"sunssisters", "Sun's Sisters"},
      {"lordsprotector", "Lord's Protector"}};
  for (auto [id, name] : names) EXPECT_EQ(data.GetCardName(id), name);
  std::set<std::string> seen;
  // insert reports false for a name already in the set, so two cards may not share a display name.
  for (const auto& [id, rows] : data.cardDataByCardID)
    EXPECT_TRUE(seen.insert(rows.front()[GameData::nameIndex]).second) << rows.front()[GameData::nameIndex];
}

TEST_F(DataTablesTest, TheCardsTheRulesAndTutorialsRelyOn) {
  // The match test further down forces these same eight ids as a first draft. They need a phase
  // because the deck sorts its cards into buckets by phase.
  for (const char* id : {"iron", "learning", "angrymob", "theatre", "wood", "stone", "phalanx", "ramparts"})
    EXPECT_NE(data.GetCardPhase(id), PhaseEnum::PHASE_NONE) << id;

  const GameData::Row& waste = Main("waste");
  EXPECT_EQ(waste[GameData::typeIndex], "Waste");
  EXPECT_EQ(GameEngine::Parse(waste[GameData::goldCostIndex]), 0);
  EXPECT_EQ(data.GetCardStat("waste", StatType::CULTURE), 0);
  EXPECT_EQ(data.GetCardStat("waste", StatType::ATTACK), 0);
  // Free means both cells empty or both 0. Two empty cells join to ",", from which ParseLine has
  // to return an empty list; one empty cell beside a 0 fits neither form and fails.
  EXPECT_TRUE(GameEngine::ParseLine(waste[GameData::resource1Index] + "," + waste[GameData::resource2Index], false).empty() ||
              (waste[GameData::resource1Index] == "0" && waste[GameData::resource2Index] == "0"));

  EXPECT_EQ(data.GetCardStat("theatre", StatType::CULTURE), 2);
  EXPECT_EQ(GameEngine::Parse(Main("theatre")[GameData::goldCostIndex]), 1);
  // These generators must cost a resource themselves. The costs are read from a created card,
  // which is released again at once.
  for (const char* id : {"gems", "wood", "stone", "crafts"}) {
    EXPECT_EQ(data.GetCardType(id), "Generator") << id;
    Card* card = data.CreateCard(id);
    EXPECT_FALSE(card->resourceCosts().empty()) << id;
    card->Release();
  }

  std::vector<std::string> starters = data.GetStarterCards();
  // The first card of each pool in the first round is asked for as a Generator, so a side with
  // starter cards alone needs at least one to be dealt.
  EXPECT_TRUE(std::any_of(starters.begin(), starters.end(), [&](const std::string& id) { return data.GetCardType(id) == "Generator"; }));
  for (RarityEnum rarity : {RarityEnum::RARITY_COMMON_CARD, RarityEnum::RARITY_RARE_CARD, RarityEnum::RARITY_EPIC_CARD}) {
    std::vector<std::string> unlockable = data.GetUnlockableCards();
    // Counted for each rarity separately, so plenty of common cards cannot hide a lack of epic
    // ones.
    EXPECT_GE(std::count_if(unlockable.begin(), unlockable.end(), [&](const std::string& id) { return data.GetCardRarity(id) == rarity; }), 3)
        << static_cast<int>(rarity);
  }
}

TEST_F(DataTablesTest, TheRivals) {
  ASSERT_GE(data.rivals.size(), 12u);
  for (const Rival& rival : data.rivals) {
    SCOPED_TRACE(rival.rivalID);
    EXPECT_EQ(rival.slots.size(), 3u);
    EXPECT_TRUE(rival.rarity == RarityEnum::RARITY_RARE_RIVAL || rival.rarity == RarityEnum::RARITY_EPIC_RIVAL);
    // An assertion, so that an unknown id ends the test here instead of being passed on to the
    // slot check.
    ASSERT_TRUE(data.IsValidCardID(rival.defaultCard)) << rival.defaultCard;
    EXPECT_TRUE(rival.slots[0].IsCardEligible(rival.defaultCard)) << rival.defaultCard;
    EXPECT_GT(rival.TotalEligibleCards(), 0);
    // The count includes the rival itself, so 1 means that no other rival has the same id.
    EXPECT_EQ(std::count_if(data.rivals.begin(), data.rivals.end(), [&](const Rival& r) { return r.rivalID == rival.rivalID; }), 1);
  }
  for (const char* id : {"ziana", "nairi", "kubra", "lorenzo", "xiong", "soraya", "theophilos", "rosemonde"})
    EXPECT_NE(data.GetRivalByID(id), nullptr) << id;
  EXPECT_EQ(data.GetRivalByID("ziana")->rivalName, "Ziana");
  EXPECT_EQ(data.GetRivalByID("ziana")->description, "Orphan Queen");
  // One rare rival among the three is enough; once set, the flag stays true.
  bool rareStarter = false;
  for (const char* id : {"ziana", "nairi", "kubra"})
    rareStarter = rareStarter || data.GetRarityOfRivalID(id) == RarityEnum::RARITY_RARE_RIVAL;
  EXPECT_TRUE(rareStarter);
  EXPECT_FALSE(data.GetRivalsOfRarity(RarityEnum::RARITY_EPIC_RIVAL).empty());
}

TEST_F(DataTablesTest, BotNamesAreCleanAndPlenty) {
  ASSERT_FALSE(botNames.empty());
  EXPECT_EQ(botNames.find('\r'), std::string::npos);
  // A line feed at the end would make Lines return a last, empty name, which the loop below
  // refuses.
  EXPECT_NE(botNames.back(), '\n');
  std::set<std::string> distinct;
  for (const std::string& name : Lines(botNames)) {
    EXPECT_FALSE(name.empty());
    // size() counts bytes, so in UTF-8 an accented letter uses up two of the fifteen.
    EXPECT_LE(name.size(), 15u) << name;
    EXPECT_EQ(name.find_first_of(" \t"), std::string::npos) << name;
    distinct.insert(name);
  }
  EXPECT_GE(distinct.size(), 300u);
  // Names handed out at random must be recognised as such again, so both functions have to read
  // the list in the same way.
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(data.isRandomUsername(data.GetRandomUsername()));
}

// Starter-only sides deal a whole match from the deck: 16 turns, a refill of both pools on every
// even turn, one pick from each pool per turn and the two cards left discarded back.
TEST_F(DataTablesTest, StarterOnlyDecksLastWholeMatches) {
  TestPlayer* p0 = scene.rt.CreateObject("P0")->AddComponent<TestPlayer>();
  TestPlayer* p1 = scene.rt.CreateObject("P1")->AddComponent<TestPlayer>();
  scene.engine->SetOrderedPlayers({p0, p1});
  DeckManager& deck = *scene.deck;
  for (int seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    GameRandom::SetSeed(seed, true);
    // The picks have a generator of their own, so they take no numbers from the sequence the deck
    // draws with. The seed in the trace is enough to repeat a failing match.
    std::mt19937 picks(static_cast<uint32_t>(seed));
    scene.engine->turnsTaken = 0;
    // Draws use up both cards and quotas, so each seed starts from a newly built deck.
    deck.LoadDeck();
    if (seed % 2) {  // a new player's first draft
      std::vector<std::string> first = {"iron", "learning", "angrymob", "theatre"};
      std::vector<std::string> second = {"wood", "stone", "phalanx", "ramparts"};
      // Each group is shuffled by itself and the groups are then joined, so the first pool
      // receives the first four ids in some order and the second pool the other four.
      GameEngine::Shuffle(first, true);
      GameEngine::Shuffle(second, true);
      deck.forceDrawDeck = first;
      deck.forceDrawDeck.insert(deck.forceDrawDeck.end(), second.begin(), second.end());
    }
    // Steps of two give eight deals, one per refill. HasFailure stays true for the rest of the
    // test, so after a first failure the remaining seeds deal nothing and do not bury it in
    // further messages.
    for (int turn = 0; turn < 16 && !HasFailure(); turn += 2) {
      scene.engine->turnsTaken = turn;
      std::vector<Card*> pools[2];
      bool anyForced = false;
      // A copy, taken before the deal, because each draw lowers the counts in the deck's own row.
      DeckManager::PhaseCounts wanted = *deck.GetCurrentPhaseCounts();
      DeckManager::PhaseCounts dealt;
      for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 4; ++i) {
          bool generator = turn < 8 && i == 0;  // the first card of each pool in the first round
          // Read before the draw, which takes the entry off the list; afterwards the last forced
          // card would look like a random one.
          bool forced = !deck.forceDrawDeck.empty();
          anyForced = anyForced || forced;
          Card* card = nullptr;
          // The deck throws when it has nothing left for the player, so a starter set that is too
          // small shows up here together with its turn.
          ASSERT_NO_THROW(card = deck.DrawCard(side ? p1 : p0, generator ? "Generator" : "")) << "turn " << turn;
          if (generator && !forced) {
            EXPECT_EQ(card->type, "Generator") << "turn " << turn;
          }
          ++dealt[card->phase];
          pools[side].push_back(card);
        }
      // Every quota was served by a card of its own phase, not by the fallback to the whole deck.
      if (!anyForced) {
        for (auto [phase, count] : wanted) EXPECT_EQ(dealt[phase], count) << "turn " << turn << " phase " << static_cast<int>(phase);
      }
      // Two picks from each pool (the owner's, then the opponent's); the rest goes back.
      for (auto& pool : pools) {
        // Each deal takes eight cards and gives four back, so four are gone for good. Before the
        // eighth deal 7 * 4 = 28 are missing and eight more are needed, so the starter cards have
        // to number at least 36.
        for (int pick = 0; pick < 2; ++pick) {
          size_t index = std::uniform_int_distribution<size_t>(0, pool.size() - 1)(picks);
          pool[index]->Release();
          pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
        }
        for (Card* card : pool) {
          // The id goes back into the deck before the card is released, because it is read from
          // that card.
          deck.AddCard(card->cardID);
          card->Release();
        }
      }
    }
  }
}

}  // namespace
