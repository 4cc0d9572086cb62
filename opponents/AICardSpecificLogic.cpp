/*
 * Holds the draft rules that are tied to single card ids. OverrideAI answers with a veto of -1 or
 * with 0, while the two Specific functions wrap the private Good and Bad tables and cap their sums
 * at 1. Both tables are chains of id tests in which the first match returns, and an id without an
 * entry ends at 0. Several cards have an entry in both tables, so a change to a threshold in one
 * usually needs a look at the other. Apart from the arguments, the rules read the engine's
 * cityFull flag.
 */
#include "opponents/AICardSpecificLogic.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "cards/Card.h"
#include "engine/GameEngine.h"
#include "opponents/AIAbilityQuery.h"
#include "opponents/AIStatsLogic.h"

namespace korvath {
namespace {

using Stats = AIPlayer::PlayerStats;
using CardList = AIPlayer::CardList;

bool Out(const Card* card) { return card->discardedPreResolution; }
// Without a running engine the city counts as not full.
bool CityFull() { return GameEngine::instance && GameEngine::instance->cityFull; }
int Size(const CardList& cards) { return static_cast<int>(cards.size()); }

// Tests for the key alone: a type stored with a count of 0 would still be found.
bool Has(const std::map<std::string, int>& typeCounts, const char* type) { return typeCounts.count(type) != 0; }

bool AnyLive(const CardList& cards, const std::function<bool(const Card&)>& test) {
  return std::any_of(cards.begin(), cards.end(), [&](const Card* card) { return !Out(card) && test(*card); });
}

// The sum is not capped here. Six matching cards at 0.2 give 1.2, which the public wrapper cuts to
// 1.
float PerLive(const CardList& cards, float each, const std::function<bool(const Card&)>& test) {
  float sum = 0;
  for (const Card* card : cards)
    if (!Out(card) && test(*card)) sum += each;
  return sum;
}

bool HasUnderworld(const Stats& stats) {
  return AnyLive(stats.districtCards, [](const Card& card) { return card.type == Card::TYPE_UNDERWORLD; });
}

bool HasCultureSevenTarget(const Stats& oppStats) {
  return AnyLive(oppStats.districtCards, [](const Card& card) { return card.GetCurrentCulture() >= 7; });
}

// Stricter than a plain Out test, as a card whose abilities are blocked for the round does not
// count either.
bool Active(const Card& card) { return !card.discardedPreResolution && !card.abilitiesBlockedForRound; }

bool Attacks(const Card& card) { return card.GetCurrentAttack(false) > 0; }

// Returns how much speaks for the choice, as a value of 0 or more that may exceed 1 until
// SpecificGoodCardLogic caps it.
float Good(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& oppChoices) {
  const std::string& id = choice.cardID;
  if (id == "masterthief") return HasUnderworld(stats) ? 1 : 0;
  if (id == "goodtradedeal") {
    // In a full city with more than three own cards the deal is worth nothing, even with a
    // generator in the district.
    if (CityFull() && Size(stats.districtCards) > 3) return 0;
    return AnyLive(stats.districtCards, [](const Card& card) { return card.type == Card::TYPE_GENERATOR; }) ? 1 : 0;
  }
  if (id == "valkyries") {
    if (oppStats.districtCards.empty()) return 0;
    const Card* first = oppStats.districtCards.front();
    // Looks at the front card alone; if that one is knocked out, the next card does not take its
    // place.
    return !Out(first) && first->GetCurrentDurability(false) <= 3 ? 0.5f : 0;
  }
  if (id == "plaguebearer") {
    // The opponent must be strictly weaker in total durability. With totals of 10 against 12 and
    // three live enemy cards at durability 2 or less, the result is 0.3.
    if (oppStats.totalDurability >= stats.totalDurability) return 0;
    return PerLive(oppStats.districtCards, 0.1f, [](const Card& card) { return card.GetCurrentDurability(false) <= 2; });
  }
  if (id == "onagers") {
    if (Has(oppStats.districtTypeCounts, Card::TYPE_FORTIFIED)) return 0;
    // Starting from 0 keeps negative culture from lowering the term.
    int highest = 0;
    for (const Card* card : oppStats.districtCards)
      if (!Out(card)) highest = std::max(highest, card->GetCurrentCulture());
    float x = 0.1f * static_cast<float>(highest);
    // Each Fortified card the opponent can pay for halves the value. A highest culture of 8 gives
    // 0.8, and two such cards bring it down to 0.2.
    for (const Card* card : oppChoices)
      if (card->type == Card::TYPE_FORTIFIED && card->GetDiscountedCost() <= oppStats.gold) x *= 0.5f;
    return x;
  }
  if (id == "theoracle") {
    float sum = 0;
    // Bad counts the cards at culture 0 or less, so those from 1 to 3 weigh on neither side.
    for (const Card* card : oppChoices)
      if (card->GetCurrentCulture() >= 4) sum += 0.05f;
    return sum;
  }
  if (id == "artfulartificer") {
    // With no card in the own district there is nothing to compare with.
    if (stats.districtCards.empty()) return 0;
    // The last card of the own district is the measure, and the choice must cost strictly less
    // than that card's total value.
    return choice.GetDiscountedCost() < stats.districtCards.back()->totalValue ? 0.5f : 0;
  }
  if (id == "moneylender") return Size(stats.districtCards) < 7 && stats.gold < 5 ? 0.5f : 0;
  if (id == "gleefuldestroyer") return HasCultureSevenTarget(oppStats) ? 0.5f : 0;
  if (id == "dansemacabre") return Has(stats.districtTypeCounts, Card::TYPE_UNDERWORLD) ? 0.33f : 0;
  if (id == "doomsdaymachine") return Has(stats.districtTypeCounts, Card::TYPE_HOLY) ? 0.33f : 0;
  if (id == "unholypractitioner")
    return Has(stats.districtTypeCounts, Card::TYPE_UNDERWORLD) && Has(stats.districtTypeCounts, Card::TYPE_RUINS)
               ? 0.75f
               : 0;
  if (id == "blesseddefenders") {
    // Needs a Fortified card as well as attackers. Three attackers give 0.75, and from four on the
    // capped result is 1.
    auto attackers = stats.districtTypeCounts.find("Attacker");
    if (!Has(stats.districtTypeCounts, Card::TYPE_FORTIFIED) || attackers == stats.districtTypeCounts.end()) return 0;
    return 0.25f * static_cast<float>(attackers->second);
  }
  if (id == "lordofdecay") return Has(stats.districtTypeCounts, Card::TYPE_RUINS) ? 0.33f : 0;
  if (id == "acidspitters") {
    float sum = 0;
    for (const Card* card : oppStats.districtCards)
      if (card->shieldedStat) sum += 0.35f;
    for (const Card* card : oppChoices) {
      // A card in the opponent's pool adds 0.15 once, however many of its abilities give a shield.
      // Two shielded district cards and one such pool card make 0.85.
      std::vector<AIAbilityFacts> abilities = AIAbilityQuery::ReadAll(*card);
      if (std::any_of(abilities.begin(), abilities.end(), [](const AIAbilityFacts& ability) {
            return ability.kind == AIAbilityKind::GIVE_SHIELD && ability.giveShield;
          }))
        sum += 0.15f;
    }
    return sum;
  }
  if (id == "stonetablebroken")
    return std::any_of(stats.districtCards.begin(), stats.districtCards.end(),
                       [](const Card* card) { return Active(*card) && card->cardID == "shocktroops"; })
               ? 0.5f
               : 0;
  if (id == "princessofthieves") {
    float sum = 0;
    // Weighs by the depth of the negative culture: a card at -3 adds 0.75.
    for (const Card* card : stats.districtCards)
      if (!Out(card) && card->GetCurrentCulture() < 0) sum += 0.25f * static_cast<float>(std::abs(card->GetCurrentCulture()));
    return sum;
  }
  if (id == "exoticexpedition" || id == "costlycathedral") return CityFull() ? 1 : 0;
  if (id == "graverobberbaron") {
    if (!CityFull()) return 0.25f;
    // In a full city a smaller own district is better: up to two cards give 0.75, three or four
    // give 0.5, and more give 0.
    int own = Size(stats.districtCards);
    return own < 3 ? 0.75f : own <= 4 ? 0.5f : 0;
  }
  if (id == "openborders") {
    float oppAttack = 0;
    float ownDurability = 0;
    if (!AIStatsLogic::ScaledAttackAndDurability(stats, oppStats, oppAttack, ownDurability)) return 0;
    // With a durability of 30, an attack below 6 gives 0.75 and one below 10 gives 0.5. Bad
    // answers 1 above 15, so the range from 10 to 15 is neutral in both tables.
    return oppAttack < ownDurability / 5 ? 0.75f : oppAttack < ownDurability / 3 ? 0.5f : 0;
  }
  return 0;
}

// The counterpart of Good: a higher value speaks against the choice. It is also 0 or more and is
// capped by its wrapper.
float Bad(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& oppChoices) {
  const std::string& id = choice.cardID;
  if (id == "plaguebearer") {
    // Being behind in total durability gives the full penalty at once. At equal totals Good
    // returns 0, while this branch still counts the own fragile cards.
    if (stats.totalDurability < oppStats.totalDurability) return 1;
    return PerLive(stats.districtCards, 0.2f, [](const Card& card) { return card.GetCurrentDurability(false) <= 2; });
  }
  if (id == "onagers") return Has(oppStats.districtTypeCounts, Card::TYPE_FORTIFIED) ? 1 : 0;
  if (id == "theoracle") {
    float sum = 0;
    for (const Card* card : oppChoices)
      if (card->GetCurrentCulture() <= 0) sum += 0.2f;
    return sum;
  }
  if (id == "moneylender" || id == "scouts") return Size(stats.districtCards) == 7 ? 0.5f : 0;
  // The same test as in Good with the answers reversed, so exactly one of the two tables is
  // nonzero for this card.
  if (id == "gleefuldestroyer") return HasCultureSevenTarget(oppStats) ? 0 : 1;
  if (id == "stonetablebroken") {
    bool destroyer = std::any_of(stats.districtCards.begin(), stats.districtCards.end(), [](const Card* card) {
      // Shocktroops are passed over here because Good counts them in favour of this choice;
      // another active card that destroys cards brings the penalty.
      if (!Active(*card) || card->cardID == "shocktroops") return false;
      std::vector<AIAbilityFacts> abilities = AIAbilityQuery::ReadAll(*card);
      return std::any_of(abilities.begin(), abilities.end(),
                         [](const AIAbilityFacts& ability) { return ability.kind == AIAbilityKind::DESTROY_CARD; });
    });
    return destroyer ? 0.75f : 0;
  }
  if (id == "openborders") {
    float oppAttack = 0;
    float ownDurability = 0;
    if (!AIStatsLogic::ScaledAttackAndDurability(stats, oppStats, oppAttack, ownDurability)) return 0;
    return oppAttack > ownDurability * 0.5f ? 1 : 0;
  }
  if (id == "hallowedground")
    return PerLive(stats.districtCards, 0.2f, [](const Card& card) {
      return card.type == Card::TYPE_RANGED && !card.AbilitiesAreDoneThisRound(true);
    });
  if (id == "infernalfireworks")
    return PerLive(stats.districtCards, 0.2f, [](const Card& card) {
      // A card that attacks and also has durability 1 still adds 0.2 just once.
      return (card.type == Card::TYPE_INFANTRY || card.type == Card::TYPE_MOUNTED) &&
             (Attacks(card) || card.GetCurrentDurability(false) == 1);
    });
  if (id == "muralofpeace" || id == "tavern") return PerLive(stats.districtCards, 0.2f, Attacks);
  if (id == "gamblinghall") return CityFull() ? 0.5f : 0;
  // The penalty falls away from a lead of 10 points. With 30 points against 21 the result is 1,
  // against 20 it is 0.
  if (id == "martiallaw") return stats.vp < oppStats.vp + 10 ? 1 : 0;
  return 0;
}

}  // namespace

float AICardSpecificLogic::OverrideAI(const Card& choice, const Stats& stats, const Stats&, const CardList&,
                                      const CardList&) {
  // Tested before the undraftable flag, so a Ruins card gets 0 even when it is marked undraftable.
  if (choice.type == Card::TYPE_RUINS) return 0;
  if (choice.undraftable) return -1;
  const std::string& id = choice.cardID;
  if (id == "brillianttactic" || id == "denofthieves" || id == "spy" || id == "burningrubble") return -1;
  // Works with the entry in Good: without a live Underworld card the choice is vetoed, and with
  // one it earns the full good-card term.
  if (id == "masterthief") return HasUnderworld(stats) ? 0 : -1;
  return 0;
}

float AICardSpecificLogic::SpecificGoodCardLogic(const Card& choice, const Stats& stats, const Stats& oppStats,
                                                 const CardList&, const CardList& oppChoices) {
  if (choice.type == Card::TYPE_RUINS) return 0;
  // A lower bound is not needed, since no branch of Good returns a negative value.
  return std::min(1.0f, Good(choice, stats, oppStats, oppChoices));
}

float AICardSpecificLogic::SpecificBadCardLogic(const Card& choice, const Stats& stats, const Stats& oppStats,
                                                const CardList&, const CardList& oppChoices) {
  if (choice.type == Card::TYPE_RUINS) return 0;
  return std::min(1.0f, Bad(choice, stats, oppStats, oppChoices));
}

}  // namespace korvath
