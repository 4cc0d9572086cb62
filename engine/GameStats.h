#pragma once

#include <array>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/runtime/Ref.h"

namespace korvath {

class Card;
class Player;

// One count of the match, per side: index 0 is this device's player, 1 the opponent.
struct GameStat {
  std::string label;
  std::array<int, 2> values{0, 0};
  bool negative = false;  // the lower value is the better one
};

// What each player achieved in the match, shown after it and read by the quests.
class GameStats {
 public:
  static inline const std::string STAT_VP = "Points";
  static inline const std::string STAT_CONQUEST_VP = "   Conquest Points";
  static inline const std::string STAT_CULTURE_VP = "   Culture Points";
  static inline const std::string STAT_GOLD_VP = "   Gold Points";
  static inline const std::string STAT_OTHER_VP = "   Bonus Points";
  static inline const std::string STAT_GOLD = "Gold Spent";
  static inline const std::string STAT_DISCOUNTS = "Discounts Used";
  static inline const std::string STAT_WASTE = "Waste Generated";
  static inline const std::string STAT_DAMAGE = "War Damage Sent";
  static inline const std::string STAT_ARMOR = "Total Armor Bought";
  static inline const std::string STAT_KNOCK_OUT = "Enemies Knocked Out";
  static inline const std::string STAT_ABILITY_USED = "Abilities Activated";

  std::map<std::string, GameStat> stats;
  std::vector<std::string> orderedLabels;  // the labels shown, in display order
  std::map<std::type_index, int> activationsByKind;  // every ability activation, by the ability's kind

  GameStats();

  void InitStat(const std::string& label, bool display, bool negative);
  // Adds to the player's column; the four point sources also add to "Points".
  void AddStat(const std::string& label, const Player* player, int value);
  int GetStat(const std::string& label, const Player* player) const;
  const GameStat& GetGameStat(const std::string& label) const;

  void ClearAbilityActivatedTracking();
  // Counts a card's ability once per round.
  void AddAbilityActivatedStat(const Player* player, Card* card);

 private:
  GameStat& Find(const std::string& label);
  static int Column(const Player* player);

  std::vector<Ref<Card>> _abilityCardsThisRound;
};

}  // namespace korvath
