/*
 * Deals the cards of a match from a shared deck. LoadDeck sets up a table of phase weights by turn
 * and fills two views of the same cards, the full list and one bucket per phase, which RemoveCard
 * and AddCard must keep in step. DrawCard tries a forced card, then a pinned rival card, then a
 * weighted random one, and afterwards takes the card out of the deck and lowers its phase's
 * weight. The random pickers themselves remove nothing, so a caller that uses them directly must
 * call RemoveCard.
 */
#include "cards/DeckManager.h"

#include <algorithm>

#include "cards/Card.h"
#include "cards/GameData.h"
#include "cards/IDeckPlayer.h"
#include "cards/Player.h"
#include "cards/Rival.h"
#include "engine/GameEngine.h"
#include "engine/GameRandom.h"
#include "engine/LogError.h"
#include "engine/MatchCampaign.h"
#include "engine/MatchMetagame.h"
#include "platform/runtime/Log.h"
#include "presentation/CardEffects.h"

namespace korvath {
namespace {

// The phases that can be rolled, in the order GetNextPhaseToDraw adds up their weights. PHASE_NONE
// is left out.
constexpr PhaseEnum kPhases[] = {PhaseEnum::PHASE_ANY, PhaseEnum::PHASE_EARLY, PhaseEnum::PHASE_MEDIUM,
                                 PhaseEnum::PHASE_LATE};
// Bounds the search for a guaranteed type. When the tries run out, DrawCard uses the last id it
// rolled, whatever its type.
constexpr int kMaxRandomTries = 1001;

// UnlockedCards returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<std::string> kNoCards;

// Null for a null player or one that is not a deck player.
const IDeckPlayer* DeckSide(Player* player) { return dynamic_cast<const IDeckPlayer*>(player); }

// Null outside a campaign level, which callers take as a normal match.
const MatchLevel* Level() { return GameEngine::instance ? GameEngine::instance->campaignLevel : nullptr; }

const std::vector<std::string>& UnlockedCards(Player* player) {
  const IDeckPlayer* side = DeckSide(player);
  return side ? side->GetUnlockedCards() : kNoCards;
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// A pinned card arrives face down: the rival's portrait in its border, until the pool reveals it.
void ShowRivalCardBack(Card& card, const Player& player) {
  CardEffects* effects = card.GetComponent<CardEffects>();
  if (!effects) return;
  const Rival* rival = GameData::instance->GetRivalByID(player.rivalID);
  // Stays unset for an unknown rival; the portrait key is still passed.
  std::optional<std::string> border;
  if (rival) border = "rivalCardBorder" + MatchMetagame::RarityToString(rival->rarity);
  effects->SetCardBackImageActive(true, Rival::RivalIDToSpriteKey(player.rivalID), border);
}

// A card the side may be dealt: one it owns, or a starter card where starters are allowed.
bool MayDraw(const GameData& data, const std::vector<std::string>& owned, bool starters, const std::string& id) {
  return Contains(owned, id) || (starters && data.GetCardRarity(id) == RarityEnum::RARITY_STARTER_CARD);
}

void EraseFirst(std::vector<std::string>& list, const std::string& id) {
  // One copy goes and duplicates stay; an id that is not in the list is ignored.
  auto it = std::find(list.begin(), list.end(), id);
  if (it != list.end()) list.erase(it);
}

}  // namespace

DeckManager::DeckManager() { instance = this; }

DeckManager::~DeckManager() {
  // A newer manager may have taken over the instance, and it must not be cleared by the older
  // one's end.
  if (instance == this) instance = nullptr;
}

// Eight rows, each serving two values of turnsTaken. The weights of a row add up to 8, such as 1 +
// 1 + 6 + 0, and move from early to late cards.
void DeckManager::LoadDeck() {
  phaseCountsByTurn.clear();
  AddPhaseCounts(1, 7, 0, 0);
  AddPhaseCounts(1, 7, 0, 0);
  AddPhaseCounts(1, 1, 6, 0);
  AddPhaseCounts(1, 1, 6, 0);
  AddPhaseCounts(1, 0, 7, 0);
  AddPhaseCounts(1, 0, 7, 0);
  AddPhaseCounts(1, 0, 3, 4);
  AddPhaseCounts(1, 0, 3, 4);
  forceDrawDeck.clear();
  InitDrawDeck(false);
}

void DeckManager::InitDrawDeck(bool isAReshuffle) {
  const GameData& data = *GameData::instance;
  fullDeck = data.allDraftableCardIDs;
  decksByPhase.clear();
  // Creates the empty buckets up front, because RemoveCard and AddCard look a bucket up without
  // creating it.
  for (PhaseEnum phase : kPhases) decksByPhase[phase];
  // A card whose phase is not in kPhases gets a bucket that is never rolled; it can still be drawn
  // through the full deck.
  for (const std::string& id : fullDeck) decksByPhase[data.GetCardPhase(id)].push_back(id);
  // Pinned rival cards come only on their pinned turns.
  if (GameEngine::instance)
    for (Player* player : GameEngine::instance->orderedPlayers())
      if (const IDeckPlayer* side = DeckSide(player))
        for (const std::string& id : side->GetPinnedRivalCards()) RemoveCard(id);
  // A campaign level's scripted, excluded and start cards (one copy each; a missing one is skipped).
  if (const MatchLevel* level = Level())
    for (const std::string& id : level->GetAllCardsToRemoveFromFullDeck(isAReshuffle)) RemoveCard(id);
}

// Two turns share a row: turnsTaken 5 gives row 2. With LoadDeck's eight rows, 16 or more gives
// null. The pointer leads into the table, so DrawCard's countdown is lasting.
DeckManager::PhaseCounts* DeckManager::GetCurrentPhaseCounts() {
  size_t row = GameEngine::instance ? static_cast<size_t>(std::max(0, GameEngine::instance->turnsTaken) / 2) : 0;
  return row < phaseCountsByTurn.size() ? &phaseCountsByTurn[row] : nullptr;
}

// Weighted roll over the row. With weights 1, 7, 0, 0 the sum is 8: r = 0 gives PHASE_ANY and r =
// 1 to 7 gives PHASE_EARLY. A phase with weight 0 is passed over because the total does not rise.
PhaseEnum DeckManager::GetNextPhaseToDraw() {
  PhaseCounts* row = GetCurrentPhaseCounts();
  int sum = 0;
  if (row)
    for (PhaseEnum phase : kPhases) sum += (*row)[phase];
  int r = GameRandom::Range(0, sum, true);
  int total = 0;
  if (row)
    for (PhaseEnum phase : kPhases) {
      total += (*row)[phase];
      if (r < total) return phase;
    }
  // Reached when there is no row or its weights are all used up.
  LogError::Log("phaseCounts config error", false);
  return PhaseEnum::PHASE_ANY;
}

Card* DeckManager::DrawCard(Player* player, const std::string& guaranteeType) {
  const GameData& data = *GameData::instance;
  PhaseCounts* row = GetCurrentPhaseCounts();
  Card* card = nullptr;
  std::string id;
  if (!forceDrawDeck.empty()) {
    id = forceDrawDeck.front();
    // The entry is used up even when it is empty; an empty one lets the draw go on to the next
    // sources.
    forceDrawDeck.erase(forceDrawDeck.begin());
    if (!id.empty()) card = data.CreateCard(id);
  }
  // A guaranteed type skips the pinned card, which might be of another type.
  if (!card && guaranteeType.empty()) {
    if (IDeckPlayer* side = dynamic_cast<IDeckPlayer*>(player)) {
      id = side->TurnHasRivalCard();
      if (!id.empty()) {
        card = data.CreateCard(id);
        card->drawnAsPinnedCard = true;
        card->destroyIfDiscardedFromDrawPool = true;
        ShowRivalCardBack(*card, *player);
        card->RefreshUI(nullptr);
      }
    }
  }
  if (!card) {
    for (int attempt = 0; attempt < kMaxRandomTries; ++attempt) {
      // The phase is rolled anew on each try, so a type missing from one phase can still turn up
      // in another.
      id = GetRandomCardIDOfPhase(GetNextPhaseToDraw(), player);
      if (guaranteeType.empty() || data.GetCardType(id) == guaranteeType) break;
    }
    card = data.CreateCard(id);
  }
  // Applies to all three sources. A pinned card has usually left the deck in InitDrawDeck already,
  // and then this does nothing for it.
  RemoveCard(id);
  if (row) {
    // Charges the phase of the card actually drawn, which can differ from the rolled one after a
    // fallback. An early card turns 1, 7, 0, 0 into 1, 6, 0, 0; a count stops at 0.
    auto count = row->find(card->phase);
    if (count != row->end() && count->second > 0) --count->second;
  }
  return card;
}

std::string DeckManager::GetRandomCardIDOfPhase(PhaseEnum phase, Player* player) {
  if (phase == PhaseEnum::PHASE_NONE) phase = PhaseEnum::PHASE_ANY;
  std::string id = GetRandomCardFromListForPlayer(decksByPhase[phase], player);
  // A bucket with nothing for this player falls back to the whole deck, so the phase is a
  // preference and not a promise.
  return id.empty() ? GetRandomCardID(player) : id;
}

std::string DeckManager::GetRandomCardID(Player* player) {
  std::string id = GetRandomCardFromListForPlayer(fullDeck, player);
  // A campaign match rebuilds its deck while that gives it more cards.
  while (id.empty() && Level()) {
    Log::Debug("ran out of cards in campaign game, reshuffling");
    size_t before = fullDeck.size();
    InitDrawDeck(true);
    // Without growth another rebuild would give the same result and loop forever. If 3 unusable
    // cards become 60, the pick is retried; if that fails too, the next rebuild gives 60 again and
    // the loop ends. The result is then empty.
    if (fullDeck.size() <= before) break;
    id = GetRandomCardFromListForPlayer(fullDeck, player);
  }
  if (id.empty()) LogError::Log("Ran out of cards!!!", true);
  return id;
}

std::string DeckManager::GetRandomCardIDOfType(const std::string& type, Player* player) {
  const GameData& data = *GameData::instance;
  std::vector<std::string> deck = fullDeck;
  // Shuffling a copy makes the first match a random one and leaves the deck's order alone.
  GameEngine::Shuffle(deck, true);
  const std::vector<std::string>& owned = UnlockedCards(player);
  for (const std::string& id : deck)
    if (data.GetCardType(id) == type &&
        (Contains(owned, id) || data.GetCardRarity(id) == RarityEnum::RARITY_STARTER_CARD))
      return id;
  LogError::Log("Ran out of cards of that type!!! " + type, false);
  return GetRandomCardID(player);
}

// Outside a campaign both sides may get starters. In a campaign the level decides per side, and a
// player who is neither local nor remote gets none.
bool DeckManager::StartersAllowed(Player* player) const {
  const MatchLevel* level = Level();
  if (!level) return true;
  GameEngine& engine = *GameEngine::instance;
  if (player == engine.GetRemotePlayer()) return level->aiHasStarterCards;
  return player == engine.GetLocalPlayer() && level->humanHasStarterCards;
}

// Picks at random and drops refused cards until one fits, so duplicates raise a card's chance.
// Each refusal shortens the list, so it ends, with an empty string if nothing fits.
std::string DeckManager::GetRandomCardFromListForPlayer(const std::vector<std::string>& choices, Player* player) {
  const GameData& data = *GameData::instance;
  bool starters = StartersAllowed(player);
  const std::vector<std::string>& owned = UnlockedCards(player);
  // The candidates left, as pointers into choices: a refused id leaves with its first copy.
  std::vector<const std::string*> left;
  left.reserve(choices.size());
  for (const std::string& id : choices) left.push_back(&id);
  while (!left.empty()) {
    const std::string& id = *left[static_cast<size_t>(GameRandom::Range(0, static_cast<int>(left.size()), true))];
    if (MayDraw(data, owned, starters, id)) return id;
    // The id refers to the string in choices, not to the list of pointers, so it stays valid
    // during the erase.
    left.erase(std::find_if(left.begin(), left.end(), [&id](const std::string* other) { return *other == id; }));
  }
  return "";
}

// Uses the same test as the random pick but rolls nothing. It looks at the deck as it stands,
// without the rebuild a campaign draw may do.
bool DeckManager::HasCardForPlayer(Player* player) const {
  const GameData& data = *GameData::instance;
  bool starters = StartersAllowed(player);
  const std::vector<std::string>& owned = UnlockedCards(player);
  return std::any_of(fullDeck.begin(), fullDeck.end(),
                     [&](const std::string& id) { return MayDraw(data, owned, starters, id); });
}

// Takes one copy from the bucket and one from the full deck.
void DeckManager::RemoveCard(const std::string& cardID) {
  auto bucket = decksByPhase.find(GameData::instance->GetCardPhase(cardID));
  if (bucket != decksByPhase.end()) EraseFirst(bucket->second, cardID);
  EraseFirst(fullDeck, cardID);
}

void DeckManager::AddCard(const std::string& cardID) {
  auto bucket = decksByPhase.find(GameData::instance->GetCardPhase(cardID));
  // Adding a card that is already there changes nothing, so a returned card does not create a
  // second copy.
  if (bucket != decksByPhase.end() && !Contains(bucket->second, cardID)) bucket->second.push_back(cardID);
  if (!Contains(fullDeck, cardID)) fullDeck.push_back(cardID);
}

void DeckManager::AddPhaseCounts(int anyCount, int earlyCount, int mediumCount, int lateCount) {
  phaseCountsByTurn.push_back({{PhaseEnum::PHASE_ANY, anyCount},
                               {PhaseEnum::PHASE_EARLY, earlyCount},
                               {PhaseEnum::PHASE_MEDIUM, mediumCount},
                               {PhaseEnum::PHASE_LATE, lateCount}});
}

// Lists a row's first turn once per remaining count and picks from that list. For PHASE_MEDIUM on
// a fresh table, turns 4 and 6 appear 6 times each, 8 and 10 7 times, 12 and 14 3 times: 32
// entries, so turn 8 has a chance of 7 in 32. Draws already made lower these weights. Gives -1
// when no count is left.
int DeckManager::GetRandomTurnForPhaseWithWeighting(PhaseEnum phase) {
  std::vector<int> turns;
  for (size_t r = 0; r < phaseCountsByTurn.size(); ++r) {
    auto count = phaseCountsByTurn[r].find(phase);
    if (count != phaseCountsByTurn[r].end()) turns.insert(turns.end(), std::max(0, count->second), static_cast<int>(2 * r));
  }
  if (turns.empty()) return -1;
  return turns[GameRandom::Range(0, static_cast<int>(turns.size()), true)];
}

// Matches exactly, including case; other text gives PHASE_NONE.
PhaseEnum DeckManager::StringToPhaseEnum(const std::string& phase) {
  if (phase == "Any") return PhaseEnum::PHASE_ANY;
  if (phase == "Early") return PhaseEnum::PHASE_EARLY;
  if (phase == "Medium") return PhaseEnum::PHASE_MEDIUM;
  if (phase == "Late") return PhaseEnum::PHASE_LATE;
  return PhaseEnum::PHASE_NONE;
}

// The same mapping for one-letter codes; full names are not accepted here.
PhaseEnum DeckManager::StringCodeToPhaseEnum(const std::string& phase) {
  if (phase == "A") return PhaseEnum::PHASE_ANY;
  if (phase == "E") return PhaseEnum::PHASE_EARLY;
  if (phase == "M") return PhaseEnum::PHASE_MEDIUM;
  if (phase == "L") return PhaseEnum::PHASE_LATE;
  return PhaseEnum::PHASE_NONE;
}

// Inverse of StringToPhaseEnum: PHASE_NONE becomes an empty string, which reads back as
// PHASE_NONE.
std::string DeckManager::PhaseEnumToString(PhaseEnum phaseEnum) {
  switch (phaseEnum) {
    case PhaseEnum::PHASE_ANY: return "Any";
    case PhaseEnum::PHASE_EARLY: return "Early";
    case PhaseEnum::PHASE_MEDIUM: return "Medium";
    case PhaseEnum::PHASE_LATE: return "Late";
    default: return "";
  }
}

}  // namespace korvath
