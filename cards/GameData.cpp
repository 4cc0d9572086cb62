/*
 * Turns the text of the card and rival tables into checked row groups, answers questions about
 * them and builds playable cards from them. GameTables::Read does the parsing and gathers problems
 * without needing a GameData; Load then logs those problems and registers each group. Card queries
 * go through Group, which throws for an unknown id, and parse the cells of the stored main row
 * anew at each call, so the tables must be loaded first. The random picks here use their own
 * generator and therefore must not decide anything both sides of a match have to agree on.
 */
#include "cards/GameData.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <random>
#include <set>
#include <string_view>

#include "abilities/AbilityFactory.h"
#include "cards/Card.h"
#include "cards/DeckManager.h"
#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "engine/MatchProfile.h"
#include "engine/MatchMetagame.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneObject.h"
#include "presentation/ObjectPoolManager.h"

namespace korvath {
namespace {

const std::string kContinuation = "...";

// The app-wide generator for picks that are no part of the lockstep.
int RandomIndex(size_t count) {
  // Seeded once, at the first call, and then shared by all callers. The count must be at least 1,
  // because 0 would ask the distribution for a range from 0 to -1.
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, static_cast<int>(count) - 1)(generator);
}

// Splits a table into rows and groups them by the id column. The header (exactly the first
// line) is skipped, rows whose column 0 is empty neither join nor end a group, continuation
// rows ("..." in column 0) join the current group whatever their id. With oneMainRow a main
// row always starts a new group, so an id's second main row comes out as a group of its own.
template <class Report, class Close>
void ReadGroups(const std::string& text, const char* table, int columns, int idColumn, bool oneMainRow, Report report,
                Close close) {
  GameData::Rows group;
  std::string currentID;
  // Holds the position of the line break before the next line, so the first search steps over the
  // header. A text without a line break yields no rows.
  size_t start = text.find('\n');
  int lineNumber = 1;
  while (start != std::string::npos) {
    size_t end = text.find('\n', start + 1);
    // The last line may lack a line break and then runs to the end of the text. Trimming
    // afterwards also removes the carriage return of a Windows line ending.
    std::string_view line(text.data() + start + 1, (end == std::string::npos ? text.size() : end) - start - 1);
    start = end;
    ++lineNumber;
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    GameData::Row row = GameEngine::ParseLine(line, true);
    if (row.empty() || row.front().empty()) continue;
    if (static_cast<int>(row.size()) < columns) {
      report(std::string(table) + " line " + std::to_string(lineNumber) + " has " + std::to_string(row.size()) +
             " columns, not " + std::to_string(columns) + "; skipped");
      continue;
    }
    const std::string& id = row[idColumn];
    bool mainRow = row.front() != kContinuation;
    if (currentID.empty()) currentID = id;
    // Take the rows A, "...", A, B, where the letters are ids of main rows. With oneMainRow the
    // groups are A with two rows, A with one and B with one; without it, A has three rows and B
    // one.
    if (mainRow && !group.empty() && (id != currentID || oneMainRow)) {
      close(currentID, std::move(group));
      // A moved-from vector has no guaranteed content, so it is cleared before it collects the
      // next group.
      group.clear();
      currentID = id;
    }
    // The reference id points into row, so it must not be used after this move.
    group.push_back(std::move(row));
  }
  // No further main row follows to close the last group, so it is handed over here.
  if (!group.empty()) close(currentID, std::move(group));
}

// The numbers of a card's main row, with the bounds the rules are built for: a modified table
// cannot push the match's sums past what an int holds. An empty cell reads as 0.
struct NumberColumn {
  int index;
  const char* name;
  int min, max;
};
// The rarity bounds also limit the values that GetCardRarity and CreateCard cast to RarityEnum.
constexpr NumberColumn kNumberColumns[] = {
    {GameData::rarityIndex, "rarity", 0, 3},
    {GameData::totalCostIndex, "totalValue", -999, 999},
    {GameData::abilityCostIndex, "abilityValue", -999, 999},
    {GameData::goldCostIndex, "gold", 0, 999},
    {GameData::durabilityIndex, "durability", 0, 999},
    {GameData::attackIndex, "attack", 0, 999},
    {GameData::cultureIndex, "culture", -999, 999}};

// Accepts one optional sign followed by one to nine digits, so "+5" passes while "-" and "1.5"
// fail. Nine digits reach 999999999 at most, which fits a 32-bit int.
bool IsNumber(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Why a card's rows cannot be loaded, or "".
std::string CardGroupProblem(const std::string& cardID, const GameData::Rows& lines, bool alreadyDefined) {
  // A group can start with a continuation row when no main row came before it in the table.
  if (lines.empty() || lines.front().front() == kContinuation) return "card " + cardID + " has no main row; rejected";
  if (alreadyDefined) return "card " + cardID + " is defined twice; the later rows are rejected";
  for (const NumberColumn& column : kNumberColumns) {
    std::string_view text = lines.front()[column.index];
    // Both trims cope with a cell of blanks only: the search returns npos, min caps it at the
    // size, and npos + 1 wraps to 0 in the next statement. For "  12 " two characters go from the
    // front and one from the back, leaving "12".
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    text.remove_suffix(text.size() - (text.find_last_not_of(" \t") + 1));
    if (text.empty()) continue;
    int value = GameEngine::Parse(text);
    // The parsed value counts only if IsNumber accepts the text; the bounds themselves are allowed
    // values.
    if (!IsNumber(text) || value < column.min || value > column.max)
      return "card " + cardID + ": column " + column.name + " holds \"" + std::string(text) + "\", not a number from " +
             std::to_string(column.min) + " to " + std::to_string(column.max) + "; rejected";
  }
  return "";
}

// The computer's hints, combosWith and worksAgainst, name card types, "Ruins" or the attacker
// tag; an entry that names nothing else is reported and left out.
void CheckComboEntries(std::vector<GameTables::Group>& cards, const std::function<void(const std::string&)>& note) {
  // Only the main row's cells are checked, as CreateCard reads the hints from that row alone. Each
  // cell is rebuilt from its accepted entries: if A and B are known and X is not, "A,X,B" becomes
  // "A,B".
  std::set<std::string> known(Card::ORDERED_TYPES.begin(), Card::ORDERED_TYPES.end());
  known.insert({Card::TYPE_WASTE, Card::TYPE_RUINS, Card::TAG_ATTACKER});
  for (auto& [id, rows] : cards)
    for (auto [index, name] : {std::pair{GameData::combosWithIndex, "combosWith"},
                               std::pair{GameData::worksAgainstIndex, "worksAgainst"}}) {
      std::string& cell = rows.front()[index];
      std::string kept;
      for (const std::string& entry : GameEngine::ParseLine(cell, false)) {
        if (known.count(entry) == 0) {
          note("card " + id + ": " + name + " names \"" + entry + "\", which is no card type; the entry is left out");
          continue;
        }
        kept += (kept.empty() ? "" : ",") + entry;
      }
      cell = kept;
    }
}

}  // namespace

GameData::GameData() { instance = this; }

// The test keeps an older object from clearing the pointer after a newer one has taken it over.
GameData::~GameData() {
  if (instance == this) instance = nullptr;
}

void GameData::Start() {
  if (tables) Load(*tables);
}

// Adds to what is already registered; nothing is cleared first.
void GameData::Load(const GameTables& read) {
  for (const std::string& problem : read.problems) LogError::Log(problem, false);
  for (const auto& [id, rows] : read.cards) RegisterCardData(id, rows);
  for (const auto& [id, rows] : read.rivals) CreateRival(id, rows);
}

void GameData::LoadCardData(const std::string& fileData) { Load(GameTables::Read(fileData, "")); }

void GameData::LoadRivalsData(const std::string& fileData) { Load(GameTables::Read("", fileData)); }

// The set of defined ids stands in for the registered cards, which are not available here. An id
// joins it only when its group is accepted, so after a rejected group a later sound one with the
// same id can still be used. Rival groups may hold several main rows, hence the false for
// oneMainRow.
GameTables GameTables::Read(const std::string& cardsText, const std::string& rivalsText) {
  GameTables read;
  auto note = [&read](const std::string& problem) { read.problems.push_back(problem); };
  std::set<std::string> defined;
  ReadGroups(cardsText, "card table", GameData::cardColumns, GameData::idIndex, true, note,
             [&](const std::string& id, GameData::Rows rows) {
               std::string problem = CardGroupProblem(id, rows, defined.count(id) > 0);
               if (!problem.empty()) return note(problem);
               defined.insert(id);
               read.cards.emplace_back(id, std::move(rows));
             });
  // Needs the card groups complete, and relies on CardGroupProblem having turned away empty ones,
  // since it takes the front row of each.
  CheckComboEntries(read.cards, note);
  ReadGroups(rivalsText, "rival table", GameData::rivalColumns, Rival::idIndex, false, note,
             [&read](const std::string& id, GameData::Rows rows) { read.rivals.emplace_back(id, std::move(rows)); });
  return read;
}

// Repeats the group check because rows can arrive here without passing through Read, and because
// the id may already be registered from an earlier load. The rows are taken by value so that
// effects can be blanked and the result moved into the map.
void GameData::RegisterCardData(const std::string& cardID, Rows lines) {
  if (std::string problem = CardGroupProblem(cardID, lines, IsValidCardID(cardID)); !problem.empty()) {
    LogError::Log(problem, false);
    return;
  }
  // A line whose ability the language cannot read is reported and left without it.
  for (size_t i = 0; i < lines.size(); ++i) {
    Row& line = lines[i];
    if (line[effectIndex].empty()) continue;
    std::vector<AbilityFactory::LineFault> faults = AbilityFactory::CheckAbilityLine(line);
    for (const AbilityFactory::LineFault& fault : faults)
      LogError::Log("card " + cardID + ", row " + std::to_string(i + 1) + ", column " + std::to_string(fault.column) +
                        ": " + fault.message + "; the ability is left out",
                    false);
    // Only the faulty row loses its ability; the card and its other rows stay, and CreateCard
    // passes over rows with an empty effect.
    if (!faults.empty()) line[effectIndex].clear();
  }
  // Must be worked out before the rows are moved into the map. A card without a draft phase is
  // still stored and can be created by id, but the starter, unlock and rarity lists leave it out.
  bool draftable = DeckManager::StringToPhaseEnum(lines.front()[phaseIndex]) != PhaseEnum::PHASE_NONE;
  cardDataByCardID.emplace(cardID, std::move(lines));
  if (draftable) allDraftableCardIDs.push_back(cardID);
}

// The group's id is not used; Rival::Init takes what it needs from the rows. Growing the vector
// can move its elements, which invalidates pointers obtained from GetRivalByID.
void GameData::CreateRival(const std::string&, const Rows& lines) {
  Rival rival;
  rival.Init(lines);
  rivals.push_back(std::move(rival));
}

const GameData::Rows& GameData::Group(const std::string& cardID) const {
  auto it = cardDataByCardID.find(cardID);
  if (it == cardDataByCardID.end()) {
    std::string message = cardID + " is not in dictionary";
    Log::Debug(message);
    throw FatalError(message);
  }
  return it->second;
}

// RegisterCardData rejects a group without rows, so a registered card has a front row.
const GameData::Row& GameData::FirstRow(const std::string& cardID) const { return Group(cardID).front(); }

std::string GameData::GetCardName(const std::string& cardID) const { return FirstRow(cardID)[nameIndex]; }

std::string GameData::GetCardType(const std::string& cardID) const { return FirstRow(cardID)[typeIndex]; }

RarityEnum GameData::GetCardRarity(const std::string& cardID) const {
  return static_cast<RarityEnum>(GameEngine::Parse(FirstRow(cardID)[rarityIndex]));
}

PhaseEnum GameData::GetCardPhase(const std::string& cardID) const {
  return DeckManager::StringToPhaseEnum(FirstRow(cardID)[phaseIndex]);
}

// Any cell other than exactly "1" counts as not available.
bool GameData::GetCardPackAvailability(const std::string& cardID) const {
  return FirstRow(cardID)[cardPackAvailabilityIndex] == "1";
}

int GameData::GetCardTotalCost(const std::string& cardID) const {
  return GameEngine::Parse(FirstRow(cardID)[totalCostIndex]);
}

std::string GameData::GetCardResource1String(const std::string& cardID) const {
  return FirstRow(cardID)[resource1Index];
}

// Gives the value in the table, not that of a card in play; a stat other than these three reads as
// 0.
int GameData::GetCardStat(const std::string& cardID, StatType stat) const {
  const Row& row = FirstRow(cardID);
  switch (stat) {
    case StatType::ATTACK: return GameEngine::Parse(row[attackIndex]);
    case StatType::CULTURE: return GameEngine::Parse(row[cultureIndex]);
    case StatType::DURABILITY: return GameEngine::Parse(row[durabilityIndex]);
    default: return 0;
  }
}

std::vector<std::string> GameData::GetStarterCards() const {
  std::vector<std::string> ids;
  for (const auto& id : allDraftableCardIDs)
    if (GetCardRarity(id) == RarityEnum::RARITY_STARTER_CARD) ids.push_back(id);
  return ids;
}

std::vector<std::string> GameData::GetUnlockableCards() const {
  std::vector<std::string> ids;
  for (const auto& id : allDraftableCardIDs)
    if (GetCardRarity(id) != RarityEnum::RARITY_STARTER_CARD && GetCardPackAvailability(id)) ids.push_back(id);
  return ids;
}

// Adds the cards not yet unlocked to the experience each rival still lacks. With a maximum of 5, a
// rival at 3 adds 2, and one at 7 adds 0 because the difference is clamped and cannot lower the
// sum. Without a profile everything counts as locked.
int GameData::NumUnlockablesLeft() const {
  MatchProfile* profile = MatchProfile::instance;
  int left = 0;
  for (const std::string& id : GetUnlockableCards())
    if (!profile || std::find(profile->unlockedCards().begin(), profile->unlockedCards().end(), id) ==
                        profile->unlockedCards().end())
      ++left;
  const int maxXP = MatchMetagame::maxRivalXP();
  for (const Rival& rival : rivals) left += std::max(0, maxXP - (profile ? profile->rivalXP(rival.rivalID) : 0));
  return left;
}

// Takes the rival share from fixed factors, not from the loaded rivals: a maximum of 5 adds 9 * 5
// + 3 * 3 = 54 to the number of unlockable cards.
int GameData::NumTotalUnlockables() const {
  const int maxXP = MatchMetagame::maxRivalXP();
  return static_cast<int>(GetUnlockableCards().size()) + 9 * maxXP + 3 * (maxXP - 2);
}

// Every matching draftable card is equally likely; forCardPack narrows the choice to those
// available in packs.
std::string GameData::GetRandomCardIDOfRarity(RarityEnum rarity, bool forCardPack) const {
  std::vector<std::string> ids;
  for (const auto& id : allDraftableCardIDs)
    if (GetCardRarity(id) == rarity && (!forCardPack || GetCardPackAvailability(id))) ids.push_back(id);
  if (ids.empty()) LogError::Log("no draftable card of rarity " + std::to_string(static_cast<int>(rarity)), true);
  return ids[RandomIndex(ids.size())];
}

// The pointer refers into the rivals vector, so do not keep it across a load.
const Rival* GameData::GetRivalByID(const std::string& rivalID) const {
  for (const Rival& rival : rivals)
    if (rival.rivalID == rivalID) return &rival;
  return nullptr;
}

std::vector<std::string> GameData::GetRivalsOfRarity(RarityEnum rarity) const {
  std::vector<std::string> ids;
  for (const Rival& rival : rivals)
    if (rival.rarity == rarity) ids.push_back(rival.rivalID);
  return ids;
}

std::string GameData::GetRandomRivalID() const {
  if (rivals.empty()) LogError::Log("the rival table is empty", true);
  return rivals[RandomIndex(rivals.size())].rivalID;
}

std::string GameData::GetRandomRivalIDOfRarity(RarityEnum rarity) const {
  std::vector<std::string> ids = GetRivalsOfRarity(rarity);
  if (ids.empty()) LogError::Log("no rival of rarity " + std::to_string(static_cast<int>(rarity)), true);
  return ids[RandomIndex(ids.size())];
}

// Searches from the end, so the last loaded of two equal ids decides, whereas GetRivalByID returns
// the first. An unknown id is logged and treated as common.
RarityEnum GameData::GetRarityOfRivalID(const std::string& testRivalID) const {
  for (auto it = rivals.rbegin(); it != rivals.rend(); ++it)
    if (it->rivalID == testRivalID) return it->rarity;
  LogError::Log("Could not get rarity of rivalID: " + testRivalID, false);
  return RarityEnum::RARITY_COMMON_CARD;
}

// The table's names: one a line, never empty and never ending in a carriage return.
std::vector<std::string> GameData::BotNames() const {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= usernamesData.size()) {
    // At the last line find returns npos and min caps it at the size, so start then passes the
    // size and ends the loop. For "ab\r\ncd" the pieces begin at 0 and 4, and the next start, 7,
    // exceeds the size 6.
    size_t end = std::min(usernamesData.find('\n', start), usernamesData.size());
    std::string name = usernamesData.substr(start, end - start);
    while (!name.empty() && name.back() == '\r') name.pop_back();
    if (!name.empty()) names.push_back(std::move(name));
    start = end + 1;
  }
  return names;
}

std::string GameData::GetRandomUsername() const {
  std::vector<std::string> names = BotNames();
  if (names.empty()) LogError::Log("the bot-name table holds no name", true);
  return names[RandomIndex(names.size())];
}

// Compares the whole name, case included, and splits the table again at each call.
bool GameData::isRandomUsername(const std::string& userName) const {
  std::vector<std::string> names = BotNames();
  return std::find(names.begin(), names.end(), userName) != names.end();
}

Card* GameData::CreateCard(const std::string& cardID) const {
  // Looked up before the pool is used, so an unknown id throws without taking an object from it.
  const Rows& rows = Group(cardID);
  const Row& row = rows.front();
  IPooledObject* pooled = ObjectPoolManager::instance->GetObject(PoolType::CARD);
  Card* card = pooled->GetSceneObject()->GetComponent<Card>();
  card->gameObject().SetName(row[nameIndex]);
  card->cardName = row[nameIndex];
  card->type = row[typeIndex];
  // Starts equal to the type, so the original type is still on record if the card's type changes
  // later.
  card->preRuinedType = row[typeIndex];
  card->combosWith = GameEngine::ParseLine(row[combosWithIndex], false);
  card->worksAgainst = GameEngine::ParseLine(row[worksAgainstIndex], false);
  card->durability = GameEngine::Parse(row[durabilityIndex]);
  card->attack = GameEngine::Parse(row[attackIndex]);
  card->culture = GameEngine::Parse(row[cultureIndex]);
  card->shortSpecial = row[descriptionIndex];
  card->longSpecial = row[longDescriptionIndex];
  card->phase = DeckManager::StringToPhaseEnum(row[phaseIndex]);
  card->rarity = static_cast<RarityEnum>(GameEngine::Parse(row[rarityIndex]));
  // The two resource cells are joined with a comma and parsed as a single list of costs.
  card->SetResourceCosts(GameEngine::ParseLine(row[resource1Index] + "," + row[resource2Index], false));
  card->SetGoldCost(GameEngine::Parse(row[goldCostIndex]));
  card->totalValue = GameEngine::Parse(row[totalCostIndex]);
  card->abilityValue = GameEngine::Parse(row[abilityCostIndex]);
  card->cardID = row[idIndex];
  card->cardPackAvailability = row[cardPackAvailabilityIndex] == "1";
  card->replaceIfPassed = row[replaceIfPassedIndex] == "1";
  // One ability per line with an effect, the main row's first, in table order.
  for (const Row& line : rows)
    if (!line[effectIndex].empty()) AbilityFactory::CreateAbility(*card, line);
  // Comes last so that the display is refreshed with the stats, costs and abilities in place.
  card->RefreshUI(nullptr);
  return card;
}

}  // namespace korvath
