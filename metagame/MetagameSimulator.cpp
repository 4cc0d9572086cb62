/*
 * Runs a nested loop of players and sessions, then averages the results by session number. Each
 * session starts from a copy of the previous totals, receives coins, opens packs, spends science
 * on a goal and may gain free rivals. Opening a pack returns a separate tally that is added to the
 * session, while spending and granting write into the session directly. All steps share
 * simulationUser and the goal fields, which must be reset between players. Sums are divided by the
 * number of players only when they are printed.
 */
#include "metagame/MetagameSimulator.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "cards/GameData.h"
#include "cards/Rival.h"
#include "engine/LogError.h"
#include "metagame/MetagameManager.h"
#include "platform/files/FileStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"

namespace korvath {
namespace {

int Index(RarityEnum rarity) { return static_cast<int>(rarity); }
// The science tables have no entry for index 0, so index 1 reads entry 0. Callers must pass a
// rarity of index 1 or higher.
int CostOf(RarityEnum rarity) { return MetagameManager::scienceCostPerRarity[static_cast<size_t>(Index(rarity) - 1)]; }
int GainOf(RarityEnum rarity) { return MetagameManager::scienceGainPerRarity[static_cast<size_t>(Index(rarity) - 1)]; }
// Separates cards from rivals when a pack is opened: indexes 1 to 3 are cards, and anything else
// takes the rival branch.
bool IsCardRarity(RarityEnum rarity) { return Index(rarity) >= 1 && Index(rarity) <= 3; }

std::string F2(float value) {
  // Large enough for any finite float: a sign, 39 digits, the point, two decimals and the
  // terminator come to 44 bytes.
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

const char* RarityName(RarityEnum rarity) {
  switch (rarity) {
    case RarityEnum::RARITY_STARTER_CARD: return "RARITY_STARTER_CARD";
    case RarityEnum::RARITY_COMMON_CARD: return "RARITY_COMMON_CARD";
    case RarityEnum::RARITY_RARE_CARD: return "RARITY_RARE_CARD";
    case RarityEnum::RARITY_EPIC_CARD: return "RARITY_EPIC_CARD";
    case RarityEnum::RARITY_RARE_RIVAL: return "RARITY_RARE_RIVAL";
    case RarityEnum::RARITY_EPIC_RIVAL: return "RARITY_EPIC_RIVAL";
  }
  return "";
}

// GameData::instance must be set before a simulation starts, since the methods here read cards and
// rivals through this reference.
const GameData& Tables() {
  if (!GameData::instance) LogError::Log("the simulator needs the card and rival tables", true);
  return *GameData::instance;
}

}  // namespace

/* SESSION FIGURES */

MetagameSimulator::SessionData::SessionData() : rivalLevelUps(MetagameManager::xpPerRivalLevel.size(), 0) {}

void MetagameSimulator::SessionData::SetTotalsFromPreviousSession(const SessionData& other) {
  // The assignment below overwrites every field, so the session's own number is kept aside and put
  // back.
  int number = sessionNumber;
  *this = other;
  sessionNumber = number;
}

// Serves both to add one pack to a session and to add one player's session to the grand total. The
// session number is left alone because it identifies the row and is not a figure to sum.
void MetagameSimulator::SessionData::AddSessionData(const SessionData& other) {
  for (size_t i = 0; i < newCards.size(); ++i) {
    newCards[i] += other.newCards[i];
    duplicateCards[i] += other.duplicateCards[i];
  }
  // The vectors get their length at run time, so the loop stops at the shorter one.
  for (size_t i = 0; i < rivalLevelUps.size() && i < other.rivalLevelUps.size(); ++i) rivalLevelUps[i] += other.rivalLevelUps[i];
  totalNewCards += other.totalNewCards;
  totalDuplicateCards += other.totalDuplicateCards;
  totalRivalCards += other.totalRivalCards;
  totalRivalLevelUps += other.totalRivalLevelUps;
  totalScienceAdded += other.totalScienceAdded;
  totalPurchasedRivals += other.totalPurchasedRivals;
  totalPurchasedCards += other.totalPurchasedCards;
  totalGoldAdded += other.totalGoldAdded;
}

// The order of the values must match HEADER. Purchase counts are left out because HEADER has no
// columns for them. Session 0 is written as 1, and a sum of 250 with a divisor of 100 becomes
// 2.50.
std::string MetagameSimulator::SessionData::outputSessionData(float divisor) const {
  auto f = [divisor](int value) { return "," + F2(static_cast<float>(value) / divisor); };
  std::string row = std::to_string(sessionNumber + 1);
  for (int value : newCards) row += f(value);
  for (int value : duplicateCards) row += f(value);
  for (int value : rivalLevelUps) row += f(value);
  for (int value : {totalNewCards, totalDuplicateCards, totalRivalCards, totalRivalLevelUps, totalScienceAdded, totalGoldAdded})
    row += f(value);
  return row;
}

// Unlike the file row, this line labels its figures and includes the purchased cards and rivals.
std::string MetagameSimulator::SessionData::printSessionData(float divisor) const {
  auto f = [divisor](int value) { return F2(static_cast<float>(value) / divisor); };
  std::string line = std::to_string(sessionNumber + 1) + ",";
  for (size_t i = 0; i < newCards.size(); ++i) line += "n" + std::to_string(i) + ":" + f(newCards[i]) + ",";
  for (size_t i = 0; i < duplicateCards.size(); ++i) line += "d" + std::to_string(i) + ":" + f(duplicateCards[i]) + ",";
  for (size_t i = 0; i < rivalLevelUps.size(); ++i) line += "rlu:" + std::to_string(i) + ":" + f(rivalLevelUps[i]) + ",";
  line += "tnc:" + f(totalNewCards) + ",tdc:" + f(totalDuplicateCards) + ",trc:" + f(totalRivalCards) +
          ",trlu:" + f(totalRivalLevelUps) + ",tsa:" + f(totalScienceAdded) + ",tpc:" + f(totalPurchasedCards) +
          ",tpr:" + f(totalPurchasedRivals) + ",tga:" + f(totalGoldAdded);
  return line;
}

/* THE RUN */

void MetagameSimulator::Awake() {
  Log::Debug("MetagameSimulator");
  RunSimulationAfterDelay();
}

void MetagameSimulator::RunSimulationAfterDelay() {
  NextFrame([this] { RunSimulation(100, 365, 301, DefaultFile(301)); });  // 301.8 rounded down
}

std::filesystem::path MetagameSimulator::DefaultFile(int coinsPerSession) {
  return FileStore::Persistent().folder() / "Database" / ("Simulation" + std::to_string(coinsPerSession) + ".csv");
}

bool MetagameSimulator::RunSimulation(int numberOfSimulations, int numberOfSessionsPerSimulation, int coinsPerSession,
                                      const std::filesystem::path& file) {
  Log::Debug("MetagameSimulator RunSimulation with " + std::to_string(numberOfSimulations) + " simulations");
  userRuns.clear();
  for (int run = 0; run < numberOfSimulations; ++run) {
    ResetUser();
    // ResetUser replaces only the profile, so goals and exhausted-rarity flags must be cleared
    // here. A flag left from the previous player would block purchases for the next one.
    purchaseCardGoalID.clear();
    purchaseRivalGoalID.clear();
    allCardsPurchased.fill(false);
    std::vector<SessionData> sessions;
    for (int s = 0; s < numberOfSessionsPerSimulation; ++s) {
      SessionData session;
      session.sessionNumber = s;
      // Must come after the session number is set, because the copy preserves that number. Session
      // 0 has no predecessor and starts from zeros.
      if (s > 0) session.SetTotalsFromPreviousSession(sessions.back());
      simulationUser.SetCoins(simulationUser.coins() + coinsPerSession);
      session.totalGoldAdded += coinsPerSession;
      if (debugSim) Log::Debug("MetagameSimulator session " + std::to_string(s) + " before packs");
      // Coins that remain when the loop ends stay in the profile and count towards the next
      // session's packs.
      while (simulationUser.coins() > 99) {
        simulationUser.SetCoins(simulationUser.coins() - MetagameManager::baseCoinsPerCardPack);
        session.AddSessionData(SimulateOpenCardPack(s));
      }
      if (debugSim) Log::Debug("MetagameSimulator session " + std::to_string(s) + " after packs");
      SpendScienceIfPossible(session);
      // Two independent draws, so a session grants zero, one or two free rivals: about half a card
      // on average while candidates remain.
      if (Random::value() < 0.25f) GrantRivalOfRarity(session, RarityEnum::RARITY_RARE_RIVAL);
      if (Random::value() < 0.25f) GrantRivalOfRarity(session, RarityEnum::RARITY_RARE_RIVAL);
      // Session 0 is excluded because 0 % 30 is also 0. In a run of 365 sessions the reward falls
      // on 30, 60 and so on up to 360, which makes 12 rewards.
      if (s != 0 && s % 30 == 0) {
        int reward = User::UserRank::RankLevelToReward(User::UserRankLevel::COUNTY);
        simulationUser.science += reward;
        session.totalScienceAdded += reward;
        Log::Debug("Monthly science tournament reward");
      }
      if (debugSim) {
        int cards = static_cast<int>(simulationUser.unlockedCards().size());
        int xp = simulationUser.TotalRivalXP();
        Log::Debug("MetagameSimulator session end coins: " + std::to_string(simulationUser.coins()) +
                   " science: " + std::to_string(simulationUser.science) + " cards: " + std::to_string(cards) +
                   " rivalXP: " + std::to_string(xp) + " sum: " + std::to_string(cards + xp) +
                   " totalGold: " + std::to_string(session.totalGoldAdded));
      }
      sessions.push_back(session);
    }
    userRuns.push_back(std::move(sessions));
  }
  std::vector<SessionData> totals;
  for (int s = 0; s < numberOfSessionsPerSimulation; ++s) {
    SessionData total;
    total.sessionNumber = s;
    // Indexing by session is valid because the loop above stores the same number of sessions for
    // each player.
    for (const auto& run : userRuns) total.AddSessionData(run[static_cast<size_t>(s)]);
    totals.push_back(total);
  }
  Log::Debug("MetagameSimulator writing totals to file: " + file.string());
  std::error_code ignored;
  // The error code keeps a failed removal from throwing; the open below decides whether the file
  // can be written.
  std::filesystem::remove(file, ignored);
  std::ofstream out(file, std::ios::binary);
  if (!out) {
    Log::Error("MetagameSimulator cannot write " + file.string());
    return false;
  }
  out << HEADER << "\n";
  // With zero simulations the sums are all zero, and a divisor of 1 writes 0.00 instead of
  // dividing by zero.
  const float divisor = static_cast<float>(std::max(1, numberOfSimulations));
  for (const SessionData& total : totals) {
    Log::Debug("Total session " + std::to_string(total.sessionNumber) + ": " + total.printSessionData(divisor));
    out << total.outputSessionData(divisor) << "\n";
  }
  // Buffered data can still fail to reach the file, so it is flushed before the stream state
  // becomes the result.
  out.flush();
  return static_cast<bool>(out);
}

void MetagameSimulator::ResetUser() {
  Log::Debug("MetagameSimulator ResetUser");
  simulationUser = User();
}

/* PACKS */

bool MetagameSimulator::Owns(const std::string& cardID) const {
  const auto& cards = simulationUser.unlockedCards();
  return std::find(cards.begin(), cards.end(), cardID) != cards.end();
}

int MetagameSimulator::RivalXP(const std::string& rivalID) const {
  const User::RivalData* data = simulationUser.FindRivalData(rivalID);
  return data ? data->xp : 0;
}

MetagameSimulator::SessionData MetagameSimulator::SimulateOpenCardPack(int) {
  // The tally covers this pack alone, while cards, rival experience and science go straight into
  // simulationUser. Returning running totals here would make the caller count earlier packs again.
  SessionData pack;
  User::CardPackData cardPack;
  // The counter holds packs opened since the last epic. Once it reaches the limit, draws come from
  // the epic table until one yields an epic, and the rest of the pack uses normal odds.
  bool forceEpic = simulationUser.packsSinceEpic >= MetagameManager::maxPacksWithoutEpic;
  if (forceEpic) Log::Debug("forcing epic card since it's been too long without one");
  int science = 0;
  const GameData& tables = Tables();
  for (int draw = 0; draw < MetagameManager::cardsPerCardPack; ++draw) {
    RarityEnum rarity = forceEpic ? MetagameManager::GetRandomEpicCardDrop() : MetagameManager::GetRandomCardDrop();
    if (rarity == RarityEnum::RARITY_EPIC_CARD || rarity == RarityEnum::RARITY_EPIC_RIVAL) {
      cardPack.hasEpic = true;
      forceEpic = false;
    }
    if (IsCardRarity(rarity)) {
      // A uniform draw among the cards of the rarity not yet in this pack: the same odds as
      // redrawing until one is new to the pack, and it always ends.
      std::vector<std::string> candidates;
      for (const std::string& id : tables.allDraftableCardIDs)
        if (tables.GetCardRarity(id) == rarity &&
            std::find(cardPack.cardIDs.begin(), cardPack.cardIDs.end(), id) == cardPack.cardIDs.end() &&
            std::find(cardPack.recycledCardIDs.begin(), cardPack.recycledCardIDs.end(), id) == cardPack.recycledCardIDs.end())
          candidates.push_back(id);
      // When every card of this rarity is already in the pack, the draw yields nothing, not even
      // science.
      if (candidates.empty()) continue;
      const std::string cardID = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
      if (!Owns(cardID)) {
        cardPack.cardIDs.push_back(cardID);
        AddNewCardToSession(pack, cardID, rarity);
      } else {
        // Recycled cards are recorded too, so the same duplicate cannot be drawn and paid for
        // twice in one pack.
        cardPack.recycledCardIDs.push_back(cardID);
        science += GainOf(rarity);
        ++pack.duplicateCards[static_cast<size_t>(Index(rarity))];
        ++pack.totalDuplicateCards;
      }
    } else {
      std::string rivalID = tables.GetRandomRivalIDOfRarity(rarity);
      if (rivalID.empty()) continue;
      // A rival below the experience cap takes the card. At the cap, the card counts as a
      // duplicate, turns into science and is noted as excess experience.
      if (RivalXP(rivalID) < MetagameManager::maxRivalXP()) {
        AddNewRivalCardToSession(pack, rivalID);
      } else {
        science += GainOf(tables.GetRarityOfRivalID(rivalID));
        ++simulationUser.GetRivalData(rivalID).excessXP;
        ++pack.duplicateCards[static_cast<size_t>(Index(rarity))];
        ++pack.totalDuplicateCards;
      }
    }
  }
  simulationUser.science += science;
  pack.totalScienceAdded += science;
  // An epic card or an epic rival resets the count; otherwise it grows by one, for example from 4
  // to 5.
  simulationUser.packsSinceEpic = cardPack.hasEpic ? 0 : simulationUser.packsSinceEpic + 1;
  return pack;
}

/* SCIENCE */

void MetagameSimulator::SpendScienceIfPossible(SessionData& session) {
  // A goal is chosen only when neither kind is set, so at most one exists at a time and at most
  // one purchase happens per session. An unaffordable goal is kept for later sessions.
  if (purchaseCardGoalID.empty()) {
    while (purchaseRivalGoalID.empty()) {
      float r = Random::value();
      RarityEnum rarity;
      std::string chosen;
      bool rivalGoal = false;
      // The thresholds give 40% rare rival, 40% epic card, 10% epic rival and 10% rare card. A
      // draw of 0.85, for example, picks an epic rival.
      if (r < 0.4f) rarity = RarityEnum::RARITY_RARE_RIVAL, rivalGoal = true;
      else if (r < 0.8f) rarity = RarityEnum::RARITY_EPIC_CARD;
      else if (r < 0.9f) rarity = RarityEnum::RARITY_EPIC_RIVAL, rivalGoal = true;
      else rarity = RarityEnum::RARITY_RARE_CARD;
      chosen = rivalGoal ? selectRivalOfRarity(rarity) : SelectCardOfRarity(rarity);
      // No result means nothing of this rarity is left to buy. The flag records that, and the loop
      // draws again until it finds a goal or all four purchasable rarities are flagged.
      if (chosen.empty()) allCardsPurchased[static_cast<size_t>(Index(rarity))] = true;
      else if (rivalGoal) purchaseRivalGoalID = chosen;
      else purchaseCardGoalID = chosen;
      if (!purchaseCardGoalID.empty() || !purchaseRivalGoalID.empty()) break;
      if (allCardsPurchased[2] && allCardsPurchased[3] && allCardsPurchased[4] && allCardsPurchased[5]) {
        Log::Debug("MetagameSimulator all rare and epic cards have been purchased");
        break;
      }
    }
  }
  const GameData& tables = Tables();
  if (!purchaseCardGoalID.empty()) {
    RarityEnum rarity = tables.GetCardRarity(purchaseCardGoalID);
    if (simulationUser.science >= CostOf(rarity) && !allCardsPurchased[static_cast<size_t>(Index(rarity))]) {
      // A copy is needed because adding the card clears purchaseCardGoalID, which PurchaseCard
      // would otherwise be reading by reference.
      std::string goal = purchaseCardGoalID;
      if (PurchaseCard(session, goal)) purchaseCardGoalID.clear();
      else LogError::Log("MetagameSimulator error attempted purchase card of id:" + goal + " failed", false);
    }
  }
  if (!purchaseRivalGoalID.empty()) {
    RarityEnum rarity = tables.GetRarityOfRivalID(purchaseRivalGoalID);
    if (simulationUser.science >= CostOf(rarity) && !allCardsPurchased[static_cast<size_t>(Index(rarity))])
      if (PurchaseRivalCardOfRarity(session, purchaseRivalGoalID, rarity)) purchaseRivalGoalID.clear();
  }
}

std::string MetagameSimulator::GrantRivalOfRarity(SessionData& session, RarityEnum rarity) {
  std::vector<std::string> candidates;
  // Rivals one point short of the cap are left out, so a free card never completes a rival. With a
  // cap of 10, a rival at 8 can rise to 9, but one at 9 is skipped.
  for (const Rival& rival : Tables().rivals)
    if (rival.rarity == rarity && RivalXP(rival.rivalID) < MetagameManager::maxRivalXP() - 1)
      candidates.push_back(rival.rivalID);
  if (candidates.empty()) return "";
  // Every candidate has the same chance.
  std::string rivalID = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
  AddNewRivalCardToSession(session, rivalID);
  return rivalID;
}

std::string MetagameSimulator::selectRivalOfRarity(RarityEnum rarity) {
  // Takes the first match in table order, not a random one, so purchases keep going to the same
  // rival until it is full.
  for (const Rival& rival : Tables().rivals)
    if (rival.rarity == rarity && RivalXP(rival.rivalID) < MetagameManager::maxRivalXP()) return rival.rivalID;
  return "";
}

bool MetagameSimulator::PurchaseRivalCardOfRarity(SessionData& session, const std::string& rivalID, RarityEnum rarity) {
  // True means the rival is already full and the caller should drop the goal. After a purchase the
  // answer is false, so the goal stays unless a level-up has cleared it.
  if (RivalXP(rivalID) >= MetagameManager::maxRivalXP()) return true;
  AddNewRivalCardToSession(session, rivalID);
  // Only the profile's balance goes down; totalScienceAdded counts income and is not reduced by
  // spending. The rarity comes as its own argument, as rivalID may refer to a goal that was just
  // cleared.
  simulationUser.science -= CostOf(rarity);
  ++session.totalPurchasedRivals;
  return false;
}

std::string MetagameSimulator::SelectCardOfRarity(RarityEnum rarity) const {
  const GameData& tables = Tables();
  // Table order decides which unowned card becomes the goal, so the choice is repeatable for the
  // same collection.
  for (const std::string& id : tables.allDraftableCardIDs)
    if (tables.GetCardRarity(id) == rarity && !Owns(id)) return id;
  return "";
}

bool MetagameSimulator::PurchaseCard(SessionData& session, const std::string& cardID) {
  if (cardID.empty()) {
    LogError::Log("MetagameSimulator PurchaseCard selectedCardID blank ", false);
    return false;
  }
  // The price is not checked against the balance here; SpendScienceIfPossible does that before
  // calling.
  RarityEnum rarity = Tables().GetCardRarity(cardID);
  simulationUser.science -= CostOf(rarity);
  ++session.totalPurchasedCards;
  AddNewCardToSession(session, cardID, rarity);
  return true;
}

void MetagameSimulator::AddNewCardToSession(SessionData& session, const std::string& cardID, RarityEnum rarity) {
  if (Owns(cardID)) {
    LogError::Log("Trying to purchase add a card we already have: " + cardID, false);
    return;
  }
  ++session.newCards[static_cast<size_t>(Index(rarity))];
  ++session.totalNewCards;
  // The list is copied, extended and handed back through the setter, which replaces the whole
  // collection.
  std::vector<std::string> cards = simulationUser.unlockedCards();
  cards.push_back(cardID);
  simulationUser.SetUnlockedCardsWithoutSavingLocally(std::move(cards));
  // Also applies when a pack happens to contain the goal card, so science is not later spent on a
  // card already owned.
  if (purchaseCardGoalID == cardID) purchaseCardGoalID.clear();
}

void MetagameSimulator::AddNewRivalCardToSession(SessionData& session, std::string rivalID) {
  User::RivalData& rival = simulationUser.GetRivalData(rivalID);
  ++rival.xp;
  ++rival.addedXP;
  // Experience grows by exactly one per call, so an equality test counts each threshold once. With
  // a threshold of 3, going from 2 to 3 counts and going from 3 to 4 does not.
  for (size_t level = 0; level < session.rivalLevelUps.size(); ++level)
    if (rival.xp == simulationUser.GetXPNeededForLevel(rivalID, static_cast<int>(level))) {
      ++session.rivalLevelUps[level];
      ++session.totalRivalLevelUps;
      purchaseRivalGoalID.clear();  // a new goal can be chosen
    }
  // Rivals share the per-rarity newCards array but have their own sum, so totalNewCards covers
  // cards only.
  ++session.newCards[static_cast<size_t>(Index(Tables().GetRarityOfRivalID(rivalID)))];
  ++session.totalRivalCards;
}

// A debugging aid that lists draftable cards from the tables, whether or not the simulated player
// owns them.
void MetagameSimulator::PrintAllCardsWithRarity(RarityEnum rarity) const {
  const GameData& tables = Tables();
  int count = 0;
  for (const std::string& id : tables.allDraftableCardIDs)
    if (tables.GetCardRarity(id) == rarity) {
      Log::Debug(id);
      ++count;
    }
  Log::Debug("PrintAllRareCards " + std::to_string(count) + " cards with rarity: " + RarityName(rarity));
}

}  // namespace korvath
