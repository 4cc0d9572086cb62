/*
 * Measures how well a draft choice fits the computer's cards and how strongly the opponent's cards
 * counter it. The six terms follow one pattern: count matches between card types and the
 * combosWith or worksAgainst lists, then scale the count to at most 1. They differ in where the
 * cards are taken from, which is the district, the deck or the draft pools. The draft terms also
 * ask the engine whether the pools are about to change hands, and the term for the opponent's
 * district looks into single abilities through AIAbilityQuery.
 */
#include "opponents/AICombosLogic.h"

#include <algorithm>

#include "cards/Card.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "opponents/AIAbilityQuery.h"

namespace korvath {
namespace {

// Three matches give 0.75, and from four on the term stays at 1.
float Scaled(float count) { return std::min(1.0f, count / AICombosLogic::ASSUMED_MAX); }

bool Contains(const std::vector<std::string>& list, const std::string& entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

bool Attacks(const Card& card) { return card.GetCurrentAttack(false) > 0; }

// Not knocked out, not blocked and with an ability still to come this round.
bool StillActing(const Card& card) {
  return !card.discardedPreResolution && !card.abilitiesBlockedForRound && !card.AbilitiesAreDoneThisRound(false);
}

// These kinds take a card away, so CounteredByOpponentDistrictCards gives them twice the weight of
// other abilities.
bool RemovesCards(AIAbilityKind kind) {
  return kind == AIAbilityKind::DESTROY_CARD || kind == AIAbilityKind::DISCARD_CARD ||
         kind == AIAbilityKind::REPLACE_CARD;
}

}  // namespace

bool AICombosLogic::Names(const std::vector<std::string>& list, const Card& card) {
  // One answer per card: a list that holds both the card's type and the attacker tag still counts
  // as a single match.
  return Contains(list, card.type) || (Contains(list, ATTACKER) && Attacks(card));
}

bool AICombosLogic::Fits(const Card& card, const std::string& tag) {
  return card.type == tag || (tag == ATTACKER && Attacks(card));
}

int AICombosLogic::CountOf(const std::map<std::string, int>& typeCounts, const std::string& tag) {
  // Uses find because the map is const, and a tag without an entry has to read as 0.
  auto it = typeCounts.find(tag);
  return it == typeCounts.end() ? 0 : it->second;
}

bool AICombosLogic::IsPassingTurn() {
  GameEngine* engine = GameEngine::instance;
  // Without an engine, in a full city or outside a drafting turn the answer is false, which leaves
  // the pass-dependent parts of the draft terms out.
  return engine && !engine->cityFull && engine->IsDraftingTurn();
}

float AICombosLogic::CombosWithDistrictCards(const Card& choice, const Stats& stats, const Stats& oppStats,
                                             const CardList&, const CardList&) {
  if (stats.districtCards.empty()) return 0;
  float s = 0;
  for (const std::string& tag : choice.combosWith) s += static_cast<float>(CountOf(stats.districtTypeCounts, tag));
  for (const Card* card : stats.districtCards) {
    if (!StillActing(*card)) continue;
    // The two tests add up, unlike in Names: a district card that lists both the choice's type and
    // the attacker tag adds 3 for an attacking choice.
    if (Contains(card->combosWith, choice.type)) s += 2;
    if (Contains(card->combosWith, ATTACKER) && Attacks(choice)) s += 1;
  }
  for (const std::string& tag : choice.worksAgainst)
    s += static_cast<float>(CountOf(oppStats.districtTypeCounts, tag));
  return Scaled(s);
}

float AICombosLogic::CombosWithDeckCards(const Card& choice, const Stats& stats, const Stats& oppStats,
                                         const CardList&, const CardList&) {
  // An empty own deck ends the term here, so matches against the opponent's deck are not counted
  // either.
  if (stats.deckCards.empty()) return 0;
  float s = 0;
  for (const std::string& tag : choice.combosWith) s += static_cast<float>(CountOf(stats.deckTypeCounts, tag));
  // Fit is counted in both directions, so a deck card and a choice that name each other add at
  // least 2 together.
  for (const Card* card : stats.deckCards)
    if (Names(card->combosWith, choice)) s += 1;
  for (const std::string& tag : choice.worksAgainst) s += static_cast<float>(CountOf(oppStats.deckTypeCounts, tag));
  return Scaled(s);
}

float AICombosLogic::CombosWithDraftCards(const Card& choice, const Stats&, const Stats&, const CardList&,
                                          const CardList& oppChoices) {
  float s = 0;
  // The opponent's pool can feed the computer's own combos only if it is handed over after this
  // turn. The worksAgainst part below counts in either case, since the opponent may pick from that
  // pool now.
  if (IsPassingTurn()) {
    for (const std::string& tag : choice.combosWith)
      for (const Card* card : oppChoices)
        if (Fits(*card, tag)) s += 1;
    for (const Card* card : oppChoices)
      if (Names(card->combosWith, choice)) s += 1;
  }
  for (const std::string& tag : choice.worksAgainst)
    for (const Card* card : oppChoices)
      if (Fits(*card, tag)) s += 1;
  return Scaled(s);
}

float AICombosLogic::CounteredByOpponentDistrictCards(const Card& choice, const Stats& stats, const Stats& oppStats,
                                                      const CardList&, const CardList&) {
  if (oppStats.districtCards.empty()) return 0;
  // Lets the choice pose as a card of the computer's player, so that each enemy ability can be
  // asked whether its condition would hold for it. The const_cast serves the triggerer's reference
  // type; the query itself does not change the card.
  AbilityTriggerer triggerer{Ref<Card>(const_cast<Card*>(&choice)), Ref<Player>(stats.player)};
  float s = 0;
  for (const Card* card : oppStats.districtCards) {
    if (!StillActing(*card) || !Names(card->worksAgainst, choice)) continue;
    for (const AIAbilityFacts& ability : AIAbilityQuery::ReadAll(*card, &triggerer)) {
      // Abilities that are finished or cannot fire again this round are no threat any more and add
      // nothing.
      if (ability.complete || !ability.canStillTriggerThisRound) continue;
      if (RemovesCards(ability.kind))
        s += ability.conditionExists ? 4 : 2;
      else
        s += ability.conditionExists ? 2 : 1;
    }
  }
  return Scaled(s);
}

float AICombosLogic::CounteredByOpponentDeckCards(const Card& choice, const Stats&, const Stats& oppStats,
                                                  const CardList&, const CardList&) {
  if (oppStats.deckCards.empty()) return 0;
  float s = 0;
  // Deck cards are matched by their lists alone, one point each, without a look at their
  // abilities.
  for (const Card* card : oppStats.deckCards)
    if (Names(card->worksAgainst, choice)) s += 1;
  return Scaled(s);
}

float AICombosLogic::CounteredByOpponentDraftCards(const Card& choice, const Stats&, const Stats&,
                                                   const CardList& choices, const CardList& oppChoices) {
  float s = 0;
  for (const Card* card : oppChoices)
    if (Names(card->worksAgainst, choice)) s += 1;
  // When the pools are passed, what the computer leaves behind goes to the opponent, so its own
  // pool counts as a threat too. The choice is skipped by address, as it is being picked and will
  // not be left in that pool.
  if (IsPassingTurn())
    for (const Card* card : choices)
      if (card != &choice && Names(card->worksAgainst, choice)) s += 1;
  return Scaled(s);
}

}  // namespace korvath
