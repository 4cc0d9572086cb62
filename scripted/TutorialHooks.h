#pragma once

#include <string>
#include <vector>

namespace korvath {

class Player;
class TutorialStep;

// What the tutorial scripts' hooks do alike to the match: seat rivals, build preset districts,
// reset the board and word the round's result. Local player and opponent are net players 0 and 1.
namespace TutorialHooks {

// The rivals at these indexes of the rival table (when it has them) for both sides, refreshed.
void SetRivals(int localRivalIndex, int opponentRivalIndex);
// Cards made from the card table, placed in the player's district as if bought this round.
void PlacePresetCards(Player& player, const std::vector<std::string>& cardIDs);
void LayOutDistricts();
// Every player: points 0, gold 20, an empty district and no selection.
void ResetPlayers();
void ShowResourcePools(bool shown);
// Both players' areas and the round caption.
void ShowPlayerAreas(bool shown);
// The "score" hook: "{result}" in the step's text becomes the verdict on the points so far.
void FillScoreVerdict(TutorialStep& step, const std::string& roundName);
std::string ScoreVerdict(int localVP, int opponentVP, const std::string& roundName);

}  // namespace TutorialHooks

}  // namespace korvath
