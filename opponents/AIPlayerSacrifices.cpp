// The computer's sacrifices at war: random trial orders spread over frames, each scored by the
// keep-alive value of the cards that survive it; the best order is sent as swipes.
#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>
#include <memory>
#include <string_view>
#include <utility>

#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/GameRandom.h"
#include "engine/LogError.h"
#include "engine/NetworkPlayer.h"
#include "opponents/AICombosLogic.h"
#include "opponents/AIPlayer.h"
#include "opponents/AISacrificeLogic.h"
#include "platform/runtime/Random.h"

namespace korvath {
namespace {

using Term = float (*)(const Card&, const AIPlayer::PlayerStats&, const AIPlayer::PlayerStats&,
                       const AIPlayer::CardList&, const AIPlayer::CardList&);

struct SacrificeTerm {
  float AIWeights::*weight;
  std::string_view label;
  Term term;
  bool readsTrialDamage;  // the term changes as a trial order assigns damage
};

const SacrificeTerm kSacrificeTerms[] = {
    {&AIWeights::sacBuffingCultureWeight, "buffingCulture", AISacrificeLogic::TemporarilyBuffingCulture, false},
    {&AIWeights::sacIsWasteOrRuins, "wasteOrRuins", AISacrificeLogic::IsWasteOrRuins, false},
    {&AIWeights::sacCulture, "culture", AISacrificeLogic::SacCulture, false},
    {&AIWeights::sacArmor, "armor", AISacrificeLogic::SacArmor, true},
    {&AIWeights::sacValue, "value", AISacrificeLogic::SacValue, false},
    {&AIWeights::sacGenerator, "generator", AISacrificeLogic::SacGenerator, false},
    {&AIWeights::sacPostCombatAbility, "postCombatAbility", AISacrificeLogic::SacPostCombatAbility, false},
    {&AIWeights::sacSpecialCardKeepAlive, "specialCardKeepAlive", AISacrificeLogic::SacSpecialCardKeepAliveValue,
     true},
    {&AIWeights::sacSpecialCardLetItDie, "specialCardLetItDie", AISacrificeLogic::SacSpecialCardLetItDieValue, false},
    {&AIWeights::sacDistrictCombosWeight, "districtCombos", AICombosLogic::CombosWithDistrictCards, false},
    {&AIWeights::sacDeckCombosWeight, "deckCombos", AICombosLogic::CombosWithDeckCards, false},
};
constexpr size_t kSacrificeTermCount = std::size(kSacrificeTerms);
static_assert(kSacrificeTermCount == AIPlayer::SACRIFICE_TERMS);

// One card's term values. The trial orders of one batch move only pending damage, so the terms
// that do not read it are taken once per batch and the others again for every order.
struct SacrificeTermValues {
  Card* card = nullptr;
  std::array<float, kSacrificeTermCount> values{};

  SacrificeTermValues(Card& choice, const AIPlayer::PlayerStats& stats, const AIPlayer::PlayerStats& oppStats)
      : card(&choice) {
    Read(stats, oppStats, false);
  }
  // Reads the terms that follow the trial damage, or with all every term.
  void Read(const AIPlayer::PlayerStats& stats, const AIPlayer::PlayerStats& oppStats, bool trialOnly) {
    static const AIPlayer::CardList none;
    for (size_t i = 0; i < kSacrificeTermCount; ++i)
      if (!trialOnly || kSacrificeTerms[i].readsTrialDamage)
        values[i] = kSacrificeTerms[i].term(*card, stats, oppStats, none, none);
  }
};

bool Contains(const std::vector<Ref<Card>>& cards, const Card* card) {
  return std::find(cards.begin(), cards.end(), card) != cards.end();
}

int Left(const Card& card) { return card.GetCurrentDurability(false) - card.pendingDamage; }

// The sacrifices a side has really made when a batch begins; every trial is undone back to
// them, so a sacrifice that arrives between two batches (a replay's, a time-out's) is kept.
struct TrialStart {
  std::vector<int> damageValues;
  int damageIndex = 0;
  std::vector<Ref<Card>> cardsSacrificed;
  std::vector<std::pair<Card*, std::pair<int, int>>> pending;  // pendingDamage, pendingDamageInstances

  explicit TrialStart(const Player& player, const std::vector<Card*>& cards)
      : damageValues(player.damageValues), damageIndex(player.damageIndex), cardsSacrificed(player.cardsSacrificed) {
    for (Card* card : cards) pending.push_back({card, {card->pendingDamage, card->pendingDamageInstances}});
  }
  bool Untouched() const {
    return damageIndex == 0 && cardsSacrificed.empty() &&
           std::all_of(pending.begin(), pending.end(), [](const auto& entry) { return entry.second.first == 0; });
  }
  void Restore(Player& player) const {
    if (Untouched()) {
      player.AIResetSacrifices();
      return;
    }
    player.damageValues = damageValues;
    player.damageIndex = damageIndex;
    player.cardsSacrificed = cardsSacrificed;
    for (const auto& [card, values] : pending) {
      card->pendingDamage = values.first;
      card->pendingDamageInstances = values.second;
    }
  }
};

}  // namespace

// One running search: what it has found so far and what is left to try.
struct SacrificeSearch {
  float delay = 0;
  float highestScore = -100;
  std::vector<Ref<Card>> bestSacrificeOrder;
  Ref<Player> player;
  AIPlayer::PlayerStats stats;
  AIPlayer::PlayerStats oppStats;
  int totalCalculations = AIPlayer::SACRIFICE_TRIALS;

  // The match this search belongs to is still at war, and neither side has left.
  bool MatchGoesOn() const {
    GameEngine* engine = GameEngine::instance;
    if (!player || !engine || engine->state != StateEnum::STATE_COMBAT || player->leftGame) return false;
    Player* opponent = engine->GetOtherPlayer(player.Get());
    return opponent && !opponent->leftGame;
  }
};

void AIPlayer::StartSacrificeCalculations(bool randomDelay) {
  TrySacrificePossibilities(randomDelay ? Random::Range(2.0f, 8.0f) : 0.0f);
}

void AIPlayer::TrySacrificePossibilities(float delay) {
  Player* own = OwnPlayer();
  GameEngine* engine = GameEngine::instance;
  Player* opponent = own && engine ? engine->GetOtherPlayer(own) : nullptr;
  if (!own || !opponent) return;
  auto search = std::make_shared<SacrificeSearch>();
  search->delay = delay;
  search->player = Ref<Player>(own);
  search->stats = GetPlayerStats(*own, {});
  search->oppStats = GetPlayerStats(*opponent, {});
  RunSacrificeBatch(search);
}

void AIPlayer::RunSacrificeBatch(const std::shared_ptr<SacrificeSearch>& search) {
  if (!search->MatchGoesOn()) return;
  Player& player = *search->player;
  std::vector<Card*> cards = player.district ? player.district->GetCards() : std::vector<Card*>{};
  const TrialStart start(player, cards);
  std::vector<SacrificeTermValues> terms;
  for (Card* card : cards)
    if (!card->discardedPreResolution) terms.emplace_back(*card, search->stats, search->oppStats);
  for (int i = 0; i < SACRIFICE_TRIALS_PER_FRAME && search->totalCalculations > 0; ++i) {
    std::vector<Card*> candidates;
    for (Card* card : cards)
      // Durability after what it already took: at a batch's start that is all of it, unless a
      // real sacrifice came in between.
      if (!Contains(player.cardsSacrificed, card) && Left(*card) >= 1 && !card->discardedPreResolution)
        candidates.push_back(card);
    std::vector<Ref<Card>> order;
    while (!candidates.empty() && !player.DoneWithCombat()) {
      GameEngine::Shuffle(candidates, false);
      Card* card = candidates.front();
      order.emplace_back(card);
      player.TrySacrificeCard(Direction::NONE, card, true);
      if (Left(*card) <= 0) candidates.erase(candidates.begin());
    }
    float sum = 0;
    for (SacrificeTermValues& card : terms) {
      if (Left(*card.card) <= 0 && !card.card->shieldedStat) continue;
      card.Read(search->stats, search->oppStats, true);
      sum += SacrificeScore(*card.card, card.values);
    }
    if (sum > search->highestScore) {  // among equal sums the earliest order stays
      search->bestSacrificeOrder = std::move(order);
      search->highestScore = sum;
    }
    start.Restore(player);
    --search->totalCalculations;
  }
  if (search->totalCalculations > 0)
    NextFrame([this, search] { RunSacrificeBatch(search); });
  else
    Invoke(search->delay, [this, search] { PlaySacrifices(search); });
}

void AIPlayer::PlaySacrifices(const std::shared_ptr<SacrificeSearch>& search) {
  if (!search->MatchGoesOn()) return;
  Player& player = *search->player;
  while (!search->bestSacrificeOrder.empty() && !player.DoneWithCombat()) {
    NetworkPlayer* networkPlayer = player.GetNetworkPlayer();
    // Online one input is on its way at a time: the next sacrifice waits until it has come back.
    if (networkPlayer && networkPlayer->_currentSendData) {
      NextFrame([this, search] { PlaySacrifices(search); });
      return;
    }
    Ref<Card> card = search->bestSacrificeOrder.front();
    search->bestSacrificeOrder.erase(search->bestSacrificeOrder.begin());
    if (networkPlayer && card && player.district)
      networkPlayer->SendData(NetworkPlayer::CreateRemoteCallData(
                                  RemoteCallType::TYPE_SWIPE, player.district->GetDirectionForCombatCard(card.Get()), 0),
                              false);
    if (search->delay > 0) {
      Invoke(Random::Range(0.5f, 3.0f), [this, search] { PlaySacrifices(search); });
      return;
    }
  }
  if (GameEngine::instance) GameEngine::instance->HandlePlayerCombatDone();
}

float AIPlayer::GetSacrificeScore(Card& choice, const PlayerStats& stats, const PlayerStats& oppStats) {
  return SacrificeScore(choice, SacrificeTermValues(choice, stats, oppStats).values);
}

float AIPlayer::SacrificeScore(Card& choice, const std::array<float, SACRIFICE_TERMS>& values) {
  choice.aiScoreDetails.clear();
  float total = 0;
  float count = 0;
  for (size_t i = 0; i < kSacrificeTermCount; ++i)
    ApplyLogic(aiWeights.*kSacrificeTerms[i].weight, kSacrificeTerms[i].label, values[i], total, count);
  if (!std::isfinite(total)) {
    LogError::Log("Error: AI Error: score is NaN or Infinity for " + choice.cardID, false);
    choice.aiScore = 0;
    return 0;
  }
  choice.aiScore = total / count;
  return choice.aiScore;
}

void AIPlayer::GetSacrificeScores() {
  Player* own = OwnPlayer();
  GameEngine* engine = GameEngine::instance;
  Player* opponent = own && engine ? engine->GetOtherPlayer(own) : nullptr;
  if (!own || !opponent || !own->district) return;
  PlayerStats stats = GetPlayerStats(*own, {});
  PlayerStats oppStats = GetPlayerStats(*opponent, {});
  for (Card* card : own->district->GetCards())
    if (!card->discardedPreResolution && Left(*card) > 0) GetSacrificeScore(*card, stats, oppStats);
}

}  // namespace korvath
