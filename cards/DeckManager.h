#pragma once

#include <map>
#include <string>
#include <vector>

#include "cards/PhaseEnum.h"
#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"

namespace korvath {

class Card;
class Player;

// The match's draw deck: the card ids the two draw pools draw from, by draft phase, with the
// phase quotas of each pair of turns. Every draw uses the replayable generator.
class DeckManager : public Component {
 public:
  using PhaseCounts = std::map<PhaseEnum, int>;

  static constexpr InContext<&MatchContext::deckManager> instance{};

  std::map<PhaseEnum, std::vector<std::string>> decksByPhase;
  std::vector<std::string> fullDeck;       // in card-table order; ids put back are appended
  std::vector<std::string> forceDrawDeck;  // drawn before anything else; "" is a none entry
  std::vector<PhaseCounts> phaseCountsByTurn;  // one row per two turns

  DeckManager();
  ~DeckManager() override;

  void LoadDeck();
  void InitDrawDeck(bool isAReshuffle);
  // One card for a draw pool; guaranteeType is "" or the type the card must have.
  Card* DrawCard(Player* player, const std::string& guaranteeType);
  // The row for GameEngine::turnsTaken div 2; none past the table.
  PhaseCounts* GetCurrentPhaseCounts();
  PhaseEnum GetNextPhaseToDraw();
  std::string GetRandomCardIDOfPhase(PhaseEnum phase, Player* player);
  std::string GetRandomCardID(Player* player);
  std::string GetRandomCardIDOfType(const std::string& type, Player* player);
  // An id of choices the player may draw, or "" for none.
  std::string GetRandomCardFromListForPlayer(const std::vector<std::string>& choices, Player* player);
  void RemoveCard(const std::string& cardID);
  void AddCard(const std::string& cardID);
  void AddPhaseCounts(int anyCount, int earlyCount, int mediumCount, int lateCount);
  // A turn weighted by the quotas of the phase; -1 when no row has a count for it.
  int GetRandomTurnForPhaseWithWeighting(PhaseEnum phase);

  static PhaseEnum StringToPhaseEnum(const std::string& phase);
  static PhaseEnum StringCodeToPhaseEnum(const std::string& phase);
  static std::string PhaseEnumToString(PhaseEnum phaseEnum);

 private:
  bool StartersAllowed(Player* player) const;
};

}  // namespace korvath
