#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "cards/RarityEnum.h"
#include "metagame/User.h"
#include "platform/runtime/Component.h"

namespace korvath {

// A tool for tuning the economy: plays many simulated players through a year of sessions
// (coins spent on packs, science on goals, free rival cards, a monthly science reward) with the
// real drop and science tables and a private profile, and writes their average running totals
// to a comma-separated file.
class MetagameSimulator : public Component {
 public:
  // One session's figures, each a running total since the run began.
  struct SessionData {
    int sessionNumber = 0;
    std::array<int, 6> newCards{};
    std::array<int, 6> duplicateCards{};
    std::vector<int> rivalLevelUps;  // times a rival reached level 1, 2, 3
    int totalNewCards = 0;
    int totalDuplicateCards = 0;
    int totalRivalCards = 0;
    int totalRivalLevelUps = 0;
    int totalScienceAdded = 0;
    int totalPurchasedRivals = 0;
    int totalPurchasedCards = 0;
    int totalGoldAdded = 0;

    SessionData();
    void SetTotalsFromPreviousSession(const SessionData& sessionToAdd);
    void AddSessionData(const SessionData& sessionToAdd);
    std::string outputSessionData(float divisor) const;  // one row of the file
    std::string printSessionData(float divisor) const;   // one debug line
  };

  static constexpr const char* HEADER =
      "session,totalStarter,totalCommon,totalRare,totalEpic,totalRareRival,totalEpicRival,duplicateStarter,"
      "duplicateCommon,duplicateRare,duplicateEpic,duplicateRareRival,duplicateEpicRival,level1Rivals,level2Rivals,"
      "level3Rivals,totalNewCards, totalDuplicateCards, totalRivalCards, totalRivalLevelUps, totalScience, totalGold";

  User simulationUser;
  std::vector<std::vector<SessionData>> userRuns;
  bool debugSim = false;
  std::string purchaseCardGoalID;
  std::string purchaseRivalGoalID;
  std::array<bool, 6> allCardsPurchased{};

  void Awake() override;  // starts the default run one frame later
  void RunSimulationAfterDelay();
  // The whole simulation; writes the file (replacing it) and answers whether that worked.
  bool RunSimulation(int numberOfSimulations, int numberOfSessionsPerSimulation, int coinsPerSession,
                     const std::filesystem::path& file);
  // The default file: the data folder's "Database/Simulation" + coinsPerSession + ".csv".
  static std::filesystem::path DefaultFile(int coinsPerSession);
  void ResetUser();
  SessionData SimulateOpenCardPack(int sessionNumber);
  void SpendScienceIfPossible(SessionData& currentSession);
  std::string GrantRivalOfRarity(SessionData& currentSession, RarityEnum rarity);
  std::string selectRivalOfRarity(RarityEnum rarity);
  bool PurchaseRivalCardOfRarity(SessionData& currentSession, const std::string& rivalID, RarityEnum rarity);
  std::string SelectCardOfRarity(RarityEnum rarity) const;
  bool PurchaseCard(SessionData& currentSession, const std::string& cardID);
  void AddNewCardToSession(SessionData& currentSession, const std::string& cardID, RarityEnum rarity);
  // Takes its own copy of the id: a level-up clears the rival goal, which callers may pass.
  void AddNewRivalCardToSession(SessionData& currentSession, std::string rivalID);
  void PrintAllCardsWithRarity(RarityEnum rarity) const;

 private:
  bool Owns(const std::string& cardID) const;
  int RivalXP(const std::string& rivalID) const;  // 0 without a record
};

}  // namespace korvath
