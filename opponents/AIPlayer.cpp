// The computer's draft pick: the timed request, the statistics of both sides and the weighted
// score of the 19 terms.
#include "opponents/AIPlayer.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string_view>

#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "engine/NetworkPlayer.h"
#include "opponents/AICardSpecificLogic.h"
#include "opponents/AICombosLogic.h"
#include "opponents/AIEconomyLogic.h"
#include "opponents/AIStatsLogic.h"
#include "platform/runtime/Random.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

using Term = float (*)(const Card&, const AIPlayer::PlayerStats&, const AIPlayer::PlayerStats&,
                       const AIPlayer::CardList&, const AIPlayer::CardList&);

// A row pairs a member pointer into AIWeights with its scoring function, so one loop can apply
// every term and a row can be recognised by its weight pointer.
struct DraftTerm {
  float AIWeights::*weight;
  std::string_view label;
  Term term;
};

// The 19 terms in the order the score applies them.
const DraftTerm kDraftTerms[] = {
    {&AIWeights::districtCombosWeight, "districtCombos", AICombosLogic::CombosWithDistrictCards},
    {&AIWeights::deckCombosWeight, "deckCombos", AICombosLogic::CombosWithDeckCards},
    {&AIWeights::draftCombosWeight, "draftCombos", AICombosLogic::CombosWithDraftCards},
    {&AIWeights::oppDistrictCountersWeight, "oppDistrictCounters", AICombosLogic::CounteredByOpponentDistrictCards},
    {&AIWeights::oppDeckCountersWeight, "oppDeckCounters", AICombosLogic::CounteredByOpponentDeckCards},
    {&AIWeights::oppDraftCountersWeight, "oppDraftCounters", AICombosLogic::CounteredByOpponentDraftCards},
    {&AIWeights::discountsWeight, "discounts", AIEconomyLogic::Discounted},
    {&AIWeights::taxWeight, "tax", AIEconomyLogic::Taxed},
    {&AIWeights::costRangeWeight, "costRange", AIEconomyLogic::WithinCostRange},
    {&AIWeights::goldWeight, "gold", AIEconomyLogic::ProvidesGold},
    {&AIWeights::incomeWeight, "income", AIEconomyLogic::ProvidesIncome},
    {&AIWeights::resourcesWeight, "resources", AIEconomyLogic::ProvidesResources},
    {&AIWeights::cultureWeight, "culture", AIStatsLogic::Culture},
    {&AIWeights::conquestsWeight, "conquests", AIStatsLogic::HaveMoreAttackers},
    {&AIWeights::damageWeight, "damage", AIStatsLogic::SendDamage},
    {&AIWeights::armorWeight, "armor", AIStatsLogic::WithstandDamage},
    {&AIWeights::rivalCardWeight, "rivalCard", AIStatsLogic::IsRivalCard},
    {&AIWeights::specialGoodCardWeight, "specialGoodCard", AICardSpecificLogic::SpecificGoodCardLogic},
    {&AIWeights::specialBadCardWeight, "specialBadCard", AICardSpecificLogic::SpecificBadCardLogic},
};

// A side without the stat counts as having 0.
int Amount(const Ref<Stat>& stat) { return stat ? stat->amount() : 0; }

// The runtime's default number format.
std::string NumberText(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

// ---- The request and the timed step ----

void AIPlayer::SelectGoodCard(bool doSelect, bool randomDelay) {
  float delay = 0;
  // Repeated entries (3 appears three times, 5 twice) come up more often, so most waits last a few
  // seconds and long ones are rare. The second draw shifts the entry by up to a second either way.
  if (randomDelay)
    delay = static_cast<float>(randomDelays[static_cast<size_t>(Random::Range(0, 12))]) + Random::Range(-1.0f, 1.0f);
  // The old timer is cancelled before its handle is overwritten; otherwise both picks would fire
  // and the first could no longer be stopped.
  CancelPendingMove();
  _makeMoveTimer = SelectGoodCard(doSelect, delay);
}

// This overload neither cancels an earlier pick nor stores the handle, so a direct caller must
// keep the handle to be able to stop the step. Nothing is scored until the delay is over, so the
// pick sees the pools as they are then.
Continuation AIPlayer::SelectGoodCard(bool doSelect, float delay) {
  return Invoke(delay, [this, doSelect] { MakePick(doSelect); });
}

void AIPlayer::CancelPendingMove() {
  _makeMoveTimer.Cancel();
  _makeMoveTimer = Continuation();
}

Player* AIPlayer::OwnPlayer() const { return GetComponent<Player>(); }

AIPlayer::CardList AIPlayer::DraftableChoices(const Player* player) {
  return player && player->currentDrawPool ? player->currentDrawPool->GetDraftableDrawnCards() : CardList{};
}

void AIPlayer::SendPick(Player& player, Card& card) {
  NetworkPlayer* networkPlayer = player.GetNetworkPlayer();
  if (!networkPlayer || !player.currentDrawPool) return;
  // The message carries a swipe direction, not the card, so the direction must be looked up in the
  // pool that is current when the pick is sent.
  Direction direction = player.currentDrawPool->GetDirectionOfCard(&card);
  networkPlayer->SendData(NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_SWIPE, direction, 0), false);
}

// Scores every draftable card of the computer's pool and, with doSelect, sends the highest.
// Without doSelect it stops after filling in aiScore, and in a game between computers it skips
// even that.
void AIPlayer::MakePick(bool doSelect) {
  GameEngine* engine = GameEngine::instance;
  if (engine && engine->aiOnlyGame() && !doSelect) return;
  Player* player = OwnPlayer();
  Player* opponent = player && engine ? engine->GetOtherPlayer(player) : nullptr;
  if (!player || !opponent) return;
  CardList choices = DraftableChoices(player);
  CardList oppChoices = DraftableChoices(opponent);
  PlayerStats stats = GetPlayerStats(*player, choices);
  PlayerStats oppStats = GetPlayerStats(*opponent, oppChoices);
  // One draw decides for the whole pool, so reasoned and random scores are not mixed within a
  // pick, apart from overrides. At difficulty 0.4 a draw of 0.7 makes the pick random; at 1 a draw
  // within [0, 1] never does.
  bool chooseRandomly = Random::value() > difficulty;
  for (Card* card : choices) CalculateCardScore(*card, stats, oppStats, choices, oppChoices, chooseRandomly);
  if (!doSelect) return;
  // Ascending order is reversed to put the best card in front. std::sort is not stable, so which
  // of several equal scores wins is not defined by pool order.
  std::sort(choices.begin(), choices.end(), [](const Card* a, const Card* b) { return a->aiScore < b->aiScore; });
  std::reverse(choices.begin(), choices.end());
  if (choices.empty()) {
    LogError::Log("Choices length is less than 1", false);
    return;
  }
  SendPick(*player, *choices.front());
}

// ---- Statistics ----

AIPlayer::PlayerStats AIPlayer::GetPlayerStats(Player& player, const CardList& choices) {
  // Static because stats.resources may point to it after this function has returned. Otherwise the
  // pointer refers to the pool's live list, so the stats must not outlive that pool, and later
  // changes to the list show through.
  static const std::vector<std::string> kNoResources;
  PlayerStats stats;
  stats.player = &player;
  stats.deckCards = player.GetDeckCards();
  if (player.district) stats.districtCards = player.district->GetCards();
  stats.income = player.resourcePool ? player.resourcePool->GetIncome() : 0;
  stats.resources = player.resourcePool ? &player.resourcePool->resources : &kNoResources;
  stats.vp = Amount(player.vp);
  stats.gold = Amount(player.gold);
  // The deck totals take in every deck card, while the district totals below skip cards marked
  // discardedPreResolution.
  for (const Card* card : stats.deckCards) {
    stats.deckTypeCounts[card->type] += 1;
    int attack = card->GetCurrentAttack(false);
    stats.totalAttack += attack;
    stats.totalDurability += card->GetCurrentDurability(false);
    stats.totalCulture += card->GetCurrentCulture();
    if (attack > 0) {
      stats.totalAttackCards += 1;
      // An attacker is counted under its own type and again under ATTACKER, so the counts in the
      // map can add up to more than the number of cards.
      stats.deckTypeCounts[AICombosLogic::ATTACKER] += 1;
    }
  }
  for (const Card* card : stats.districtCards) {
    // The card is left out of the sums and type counts but stays in stats.districtCards, so the
    // size of that list still includes it.
    if (card->discardedPreResolution) continue;
    stats.districtTypeCounts[card->type] += 1;
    int attack = card->GetCurrentAttack(false);
    stats.currentAttack += attack;
    stats.currentDurability += card->GetCurrentDurability(false);
    stats.currentCulture += card->GetCurrentCulture();
    if (attack > 0) {
      stats.currentAttackCards += 1;
      stats.districtTypeCounts[AICombosLogic::ATTACKER] += 1;
    }
  }
  // With an empty list, as the sacrifice search passes, the maxima keep their starting values.
  // Attack starts at -100, so a pool of negative attacks still reports its true highest; the
  // others start at 0 and never fall below it.
  for (const Card* card : choices) {
    stats.choiceHighestAttack = std::max(stats.choiceHighestAttack, card->GetCurrentAttack(false));
    stats.choiceHighestDurability = std::max(stats.choiceHighestDurability, card->GetCurrentDurability(false));
    stats.choiceHighestCulture = std::max(stats.choiceHighestCulture, card->GetCurrentCulture());
    stats.choiceHighestCost = std::max(stats.choiceHighestCost, card->GetDiscountedCost());
  }
  return stats;
}

// ---- The score ----

void AIPlayer::ApplyLogic(float weight, std::string_view label, float logicScore, float& totalScore, float& count,
                          std::vector<std::string>*) {
  // A value out of range is logged but still applied. NaN fails both comparisons and passes
  // unlogged here; the check on the finished total catches it.
  if (logicScore < 0 || logicScore > 1)
    LogError::Log(std::string(label) + " " + NumberText(logicScore) + " logic score outside valid range", false);
  // The absolute weight keeps negative terms from shrinking the divisor. Weight 2 at score 0.5 and
  // weight -1 at score 1 give a total of 1 - 1 = 0 over a count of 3. With scores in [0, 1] the
  // mean therefore stays within [-1, 1].
  count += std::fabs(weight);
  totalScore += weight * logicScore;
}

void AIPlayer::CalculateCardScore(Card& choice, const PlayerStats& stats, const PlayerStats& oppStats,
                                  const CardList& choices, const CardList& oppChoices, bool chooseRandomly) {
  choice.aiScoreDetails.clear();
  float total = 0;
  float count = 0;
  // Zero means no override. Asking before the random branch lets an override hold even when the
  // pick is random. The value is stored as it is, without being divided by the weights.
  float override = AICardSpecificLogic::OverrideAI(choice, stats, oppStats, choices, oppChoices);
  if (override != 0) {
    choice.aiScoreDetails.push_back("   Overridden");
    choice.aiScore = override;
    return;
  }
  if (chooseRandomly) {
    choice.aiScore = Random::value();
    choice.aiScoreDetails.push_back("   Random");
    return;
  }
  GameEngine* engine = GameEngine::instance;
  float conquestMultiplier = engine ? engine->conquestVPMultiplier : 1;
  for (const DraftTerm& term : kDraftTerms) {
    float weight = aiWeights.*term.weight;
    // The multiplier goes into the weight before ApplyLogic, so it raises the divisor as well as
    // the total and the score remains a weighted mean. Multipliers of 1 or less leave the weight
    // alone.
    if (term.weight == &AIWeights::conquestsWeight && conquestMultiplier > 1) weight *= conquestMultiplier;
    ApplyLogic(weight, term.label, term.term(choice, stats, oppStats, choices, oppChoices), total, count);
  }
  if (choice.GetDiscountedCost() > stats.gold) {
    // The card would be wasted for gold: only the gold term speaks for it.
    total = 0;
    choice.aiScoreDetails.clear();
    // The loop has already counted the gold weight and ApplyLogic adds it again, so it is taken
    // out first. For a positive weight the divisor thus stays that of all the terms: with a count
    // of 20, a gold weight of 2 and a gold value of 0.5, the score is 1 / 20 = 0.05, which ranks
    // the card low against affordable ones.
    count -= aiWeights.goldWeight;
    ApplyLogic(aiWeights.goldWeight, "gold", AIEconomyLogic::ProvidesGold(choice, stats, oppStats, choices, oppChoices),
               total, count);
  }
  // A single NaN or infinite term spoils the whole sum, so the card falls back to 0 and its id is
  // logged.
  if (!std::isfinite(total)) {
    LogError::Log("Error: AI Error: score is NaN or Infinity for " + choice.cardID, false);
    choice.aiScore = 0;
    return;
  }
  choice.aiScore = total / count;
}

}  // namespace korvath
