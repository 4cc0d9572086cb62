/*
 * Drafts the pool card with the highest district value after its price is taken off.
 * SelectGoodCard waits, then MakeValuePick has CalculateCardScore rate each draftable card and
 * sends the best one. The results travel on the cards themselves, in aiScore and aiScoreDetails.
 * Resources and income are worked out too, but they only reach the details and do not change the
 * score.
 */
#include "opponents/DistrictValueAIPlayer.h"

#include <algorithm>
#include <string>

#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "opponents/AIAbilityQuery.h"
#include "platform/runtime/Log.h"

namespace korvath {

Continuation DistrictValueAIPlayer::SelectGoodCard(bool doSelect, float delay) {
  // The pool is read when the delay ends, not when the pick is requested.
  return Invoke(delay, [this, doSelect] { MakeValuePick(doSelect); });
}

void DistrictValueAIPlayer::MakeValuePick(bool doSelect) {
  Player* player = OwnPlayer();
  GameEngine* engine = GameEngine::instance;
  Player* opponent = player && engine ? engine->GetOtherPlayer(player) : nullptr;
  if (!player || !opponent) return;
  CardList choices = DraftableChoices(player);
  // Without doSelect the cards are still scored, but no pick is sent; a match between computers
  // only skips that scoring.
  if (!engine->aiOnlyGame() || doSelect)
    for (Card* card : choices) CalculateCardScore(*card, *player, *opponent);
  if (!doSelect) return;
  // Ascending order is then reversed to put the highest score first. std::sort is not stable, so
  // equal scores may come out in any order.
  std::sort(choices.begin(), choices.end(), [](const Card* a, const Card* b) { return a->aiScore < b->aiScore; });
  std::reverse(choices.begin(), choices.end());
  if (choices.empty()) return;  // nothing to pick: the engine keeps waiting
  SendPick(*player, *choices.front());
}

// The details are cleared first because scoring appends to them. The choice joins a local copy of
// the card list, so the real district stays unchanged, and a missing district counts as empty.
void DistrictValueAIPlayer::CalculateCardScore(Card& choice, const Player& player, const Player& opponent) {
  choice.aiScoreDetails.clear();
  CardList team = player.district ? player.district->GetCards() : CardList{};
  team.push_back(&choice);
  CardList opp = opponent.district ? opponent.district->GetCards() : CardList{};
  choice.aiScore = GetTeamScore(team, opp) - GetCardCost(player, opponent, choice);
}

float DistrictValueAIPlayer::GetTeamScore(const CardList& districtCards, const CardList& oppDistrictCards) {
  float score = 0;
  for (Card* card : districtCards) {
    // Ability value is left out: a card with totalValue 7 and abilityValue 2 adds 5.
    score += static_cast<float>(card->totalValue - card->abilityValue);
    GeneratesIncomeAndResources(*card, GetAICardData(*card), districtCards, oppDistrictCards);
  }
  return score;
}

// The price is the gold cost, plus one for each resource the player still needs, plus one for each
// entry the opponent's call puts into generated. Gold 2, two needed and one generated make 5. With
// alwaysPayBank the opponent is not asked and the last part is 0.
float DistrictValueAIPlayer::GetCardCost(const Player& player, const Player& opponent, const Card& card) {
  std::vector<std::string> needed = player.GetResourcesNeeded(card.resourceCosts());
  std::vector<std::string> generated;
  if (!player.alwaysPayBank) opponent.GetResourcesNeeded(needed, &generated);
  return static_cast<float>(card.goldCost() + static_cast<int>(needed.size()) + static_cast<int>(generated.size()));
}

DistrictValueAIPlayer::AICardData DistrictValueAIPlayer::GetAICardData(const Card& card) {
  return {static_cast<float>(card.GetCurrentCulture()), static_cast<float>(card.GetCurrentAttack(false)),
          static_cast<float>(card.GetCurrentDurability(false)), static_cast<float>(card.abilityValue)};
}

float DistrictValueAIPlayer::GetCardValue(const Card&, const AICardData& data) {
  // Attack and durability weigh slightly more than culture: culture 2, attack 2, durability 4 and
  // ability value 1 give 5.15.
  return 0.5f * data.culture + 0.525f * data.attack + 0.525f * data.durability + data.abilityValue;
}

void DistrictValueAIPlayer::UpdateCardData(Card& card, const AICardData& data, const CardList& districtCards,
                               const CardList& oppDistrictCards) {
  GeneratesIncomeAndResources(card, data, districtCards, oppDistrictCards);
}

void DistrictValueAIPlayer::GeneratesIncomeAndResources(Card& card, const AICardData&, const CardList& districtCards,
                                            const CardList&) {
  GameEngine* engine = GameEngine::instance;
  // With no engine this is 0, which leaves only the income in the result.
  int turnsLeft = engine ? engine->totalTurns + 8 - engine->turnsTaken : 0;
  std::vector<std::string> collected;
  int income = 0;
  for (const AIAbilityFacts& ability : AIAbilityQuery::ReadAll(card)) {
    if (ability.kind != AIAbilityKind::GENERATOR) continue;
    income += ability.income;
    collected.insert(collected.end(), ability.resources.begin(), ability.resources.end());
    Log::Debug("resources " + std::to_string(collected.size()));
    // What the rest of the district produces already adds nothing.
    for (const Card* other : districtCards) {
      // Compared by address, so another copy of the same card still counts as a different
      // producer.
      if (other == &card) continue;
      for (const AIAbilityFacts& otherAbility : AIAbilityQuery::ReadAll(*other)) {
        if (otherAbility.kind != AIAbilityKind::GENERATOR) continue;
        // Each resource produced elsewhere removes at most one matching entry: two equal ones
        // against a single producer leave one.
        for (const std::string& resource : otherAbility.resources)
          if (auto it = std::find(collected.begin(), collected.end(), resource); it != collected.end())
            collected.erase(it);
      }
    }
  }
  // A remaining resource is worth a quarter point per turn left, while income counts once: 2
  // resources, 10 turns and an income of 3 give 8.
  float worth = static_cast<float>(collected.size()) * static_cast<float>(turnsLeft) * 0.25f + static_cast<float>(income);
  card.aiScoreDetails.push_back("   resources/income " + std::to_string(worth));
}

}  // namespace korvath
