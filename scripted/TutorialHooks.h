#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace korvath {

class Player;
class TutorialScreen;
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

// The opening of the Basics scripts: "presetup" greys the table and hides both players' areas;
// "setup" shows them again, seats the rivals, hides resources and gold, plays for one chest and
// starts the first round; "gold" shows the gold again.
void PresetupBasics();
void SetupBasics(int localRivalIndex, int opponentRivalIndex);
void ShowGold();

// The discount boxes: the first resource the player has and a pool card costing it (FIRST: not
// yet held, SECOND: held), or a resource only the opponent has (OPPONENT); the text's
// placeholders are filled and the rings moved to the card's cost. Without such a resource or
// card, a plain text and no ring. bracketed writes the resource markup in brackets.
enum class Discount { FIRST, SECOND, OPPONENT };
void FillDiscount(TutorialStep& step, Discount kind, bool bracketed = false);
inline constexpr const char* NO_DISCOUNT_TEXT =
    "Cards that cost resources you have get cheaper.  Look for the resource icons on the cards.";
inline constexpr const char* NO_TAX_TEXT =
    "When your opponent has a resource that a card costs and you don't, its frame turns red.";

// Three attackers against two on an emptied board, then the three conquests at once.
void StageThreeCityConquest();

// "{ability}" becomes what the opponent's Arena or Angry Mob did; the text goes to the debug log.
void ExplainOpponentAbility(TutorialStep& step);

// A ring on every knocked-out card of both districts, the local player's first.
void RingKnockedOutCards(TutorialStep& step);
// Hides these children of the picture the box shows.
void HidePictureChildren(TutorialScreen& screen, std::initializer_list<int> children);
// Toggles the rules sheet and takes the box away.
void ShowRules(TutorialScreen& screen);

}  // namespace TutorialHooks

}  // namespace korvath
