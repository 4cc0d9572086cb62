#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cards/PhaseEnum.h"
#include "cards/RarityEnum.h"
#include "cards/Rival.h"
#include "cards/StatChange.h"
#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"

namespace korvath {

class Card;
struct GameTables;

// The game's static database: the card, rival and bot-name tables that come with the scene,
// and every lookup of cards and rivals by id.
class GameData : public Component {
 public:
  using Row = std::vector<std::string>;
  using Rows = std::vector<Row>;

  static constexpr InContext<&MatchContext::gameData> instance{};

  // Card table columns.
  static constexpr int nameIndex = 0;
  static constexpr int descriptionIndex = 1;
  static constexpr int typeIndex = 2;
  static constexpr int combosWithIndex = 3;
  static constexpr int worksAgainstIndex = 4;
  static constexpr int rarityIndex = 5;
  static constexpr int phaseIndex = 6;
  static constexpr int cardPackAvailabilityIndex = 7;
  static constexpr int totalCostIndex = 8;
  static constexpr int abilityCostIndex = 11;
  static constexpr int resource1Index = 12;
  static constexpr int resource2Index = 13;
  static constexpr int goldCostIndex = 14;
  static constexpr int durabilityIndex = 15;
  static constexpr int attackIndex = 16;
  static constexpr int cultureIndex = 17;
  static constexpr int effectIndex = 18;
  static constexpr int triggerIndex = 19;
  static constexpr int conditionIndex = 20;
  static constexpr int targetIndex = 21;
  static constexpr int valueIndex = 22;
  static constexpr int sequenceIndex = 23;
  static constexpr int longDescriptionIndex = 24;
  static constexpr int idIndex = 25;
  static constexpr int replaceIfPassedIndex = 26;
  static constexpr int cardColumns = 27;
  static constexpr int rivalColumns = 15;

  // Set on the scene: the card and rival tables, loaded at Start, and the bot-name table's text.
  std::shared_ptr<const GameTables> tables;
  std::string usernamesData;

  std::unordered_map<std::string, Rows> cardDataByCardID;
  std::vector<std::string> allDraftableCardIDs;  // in registration order
  std::vector<Rival> rivals;                     // in table order

  GameData();
  ~GameData() override;
  void Start() override;

  // Loading: the tables' problems are reported, their cards and rivals added.
  void Load(const GameTables& read);
  void LoadCardData(const std::string& fileData);  // read from the text, then loaded
  void LoadRivalsData(const std::string& fileData);
  void RegisterCardData(const std::string& cardID, Rows lines);
  void CreateRival(const std::string& rivalID, const Rows& lines);

  // Cards by id; an unknown id writes "<id> is not in dictionary" and throws FatalError.
  std::string GetCardName(const std::string& cardID) const;
  std::string GetCardType(const std::string& cardID) const;
  RarityEnum GetCardRarity(const std::string& cardID) const;
  PhaseEnum GetCardPhase(const std::string& cardID) const;
  bool GetCardPackAvailability(const std::string& cardID) const;
  int GetCardTotalCost(const std::string& cardID) const;
  std::string GetCardResource1String(const std::string& cardID) const;
  int GetCardStat(const std::string& cardID, StatType stat) const;
  bool IsValidCardID(const std::string& cardID) const { return cardDataByCardID.count(cardID) != 0; }

  // Lists.
  std::vector<std::string> GetStarterCards() const;
  std::vector<std::string> GetUnlockableCards() const;
  // What the profile still lacks: unlockable cards not unlocked, plus every rival's experience
  // missing to the maximum (a rival without a record lacks all of it); without a profile, all.
  int NumUnlockablesLeft() const;
  // Unlockable cards plus the fixed rival counts: 9 rivals of rare and 3 of epic experience.
  int NumTotalUnlockables() const;
  std::string GetRandomCardIDOfRarity(RarityEnum rarity, bool forCardPack) const;

  // Rivals.
  const Rival* GetRivalByID(const std::string& rivalID) const;  // null when there is none
  std::vector<std::string> GetRivalsOfRarity(RarityEnum rarity) const;
  std::string GetRandomRivalIDOfRarity(RarityEnum rarity) const;
  std::string GetRandomRivalID() const;  // any rival of the table, with the platform's generator
  RarityEnum GetRarityOfRivalID(const std::string& testRivalID) const;

  // Bot names: the lines of the bot-name table, read afresh at each use.
  std::string GetRandomUsername() const;
  bool isRandomUsername(const std::string& userName) const;

  // A live card built from the id's rows, taken from the card pool; the caller owns it.
  Card* CreateCard(const std::string& cardID) const;

 private:
  const Rows& Group(const std::string& cardID) const;  // throws for an unknown id
  const Row& FirstRow(const std::string& cardID) const;
  std::vector<std::string> BotNames() const;
};

// The card and rival tables split into rows and grouped by id, in table order: read once, then
// loaded into any number of matches.
struct GameTables {
  using Group = std::pair<std::string, GameData::Rows>;  // an id and its rows

  std::vector<Group> cards;   // a card's rows that cannot be loaded are left out
  std::vector<Group> rivals;
  // Rows cut short, cards without a main row or defined twice, numbers that do not parse or lie
  // outside their bounds, combo and counter entries that name no type, in table order; empty
  // when the tables load cleanly.
  std::vector<std::string> problems;

  static GameTables Read(const std::string& cardsText, const std::string& rivalsText);
};

}  // namespace korvath
