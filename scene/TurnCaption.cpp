/*
 * Turns the engine's state into one line of text and keeps a Text showing it. Describe gathers the
 * players who still have to act and names them, or falls back to the phase when there are none. It
 * changes nothing in the engine, so it can be called at any time, while LateUpdate writes its
 * result to the text.
 */
#include "scene/TurnCaption.h"

#include <algorithm>
#include <vector>

#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "opponents/AIPlayer.h"
#include "platform/ui/Text.h"
#include "presentation/PhaseDisplay.h"

namespace korvath {

namespace {

// Joins the names in seat order, as in "Player 1 and Player 2"; an empty list gives an empty
// string.
std::string Names(const std::vector<const Player*>& players) {
  std::string names;
  for (const Player* player : players) names += (names.empty() ? "" : " and ") + player->playerName();
  return names;
}

// While nobody is to act, the phase the banner last showed (the round's draft until one shows).
std::string PhaseName(const GameEngine& engine) {
  // Without a phaseDisplay BUILD stands in, which reaches the default and reads "Draft", as does a
  // phase not listed.
  switch (engine.phaseDisplay ? engine.phaseDisplay->currentPhase : PhaseDisplay::BUILD) {
    case PhaseDisplay::CONQUER: return "Conquest";
    case PhaseDisplay::WAR: return "War";
    case PhaseDisplay::SCORE: return "Scoring";
    case PhaseDisplay::RESTORE: return "Round's end";
    default: return "Draft";
  }
}

}  // namespace

// While input is blocked the loops over the seats do not run, so nobody is named. An empty seat is
// skipped.
std::string TurnCaption::Describe(const GameEngine& engine) {
  std::vector<const Player*> waiting;
  bool open = !engine.inputBlocked();
  switch (engine.state) {
    case StateEnum::STATE_PLACING:
      for (int location = 0; open && location < 2; ++location)
        if (const Player* player = engine.GetPlayerByLocation(location); player && !player->IsSelectionReady())
          waiting.push_back(player);
      // Against the computer, the computer picks once the person has: until then only the person is named.
      if (GameEngine::isPerceivedVsAIGame() &&
          std::any_of(waiting.begin(), waiting.end(), [](const Player* p) { return !p->GetComponent<AIPlayer>(); }))
        std::erase_if(waiting, [](const Player* p) { return p->GetComponent<AIPlayer>() != nullptr; });
      // With both seats unready against the computer this reads "Player 1 to pick"; once the
      // person is ready, the computer's name takes that place.
      return waiting.empty() ? PhaseName(engine) : Names(waiting) + " to pick";
    case StateEnum::STATE_COMBAT:
      for (int location = 0; open && location < 2; ++location)
        if (const Player* player = engine.GetPlayerByLocation(location); player && !player->DoneWithCombat())
          waiting.push_back(player);
      return waiting.empty() ? "War" : "War: " + Names(waiting) + " to sacrifice";
    case StateEnum::STATE_POSTGAME: return "Match over";
    default: return "Dealing";
  }
}

void TurnCaption::LateUpdate() {
  if (!engine || !text) return;
  std::string line = Describe(*engine);
  // The line is built anew on each call but stored only when it differs, so an unchanged text is
  // not touched.
  if (text->text != line) text->text = std::move(line);
}

}  // namespace korvath
