/*
 * Boils a match's engine down to a small summary and prints that as JSON or as one line of text.
 * The summary's hash is taken over a plain text of both players' stats, resources and cards, so
 * two matches can be compared by one number. The printers read the finished summary and not the
 * engine. Changing the wording or order of the state text changes every hash, even for the same
 * match.
 */
#include "app/MatchSummary.h"

#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/GameEngine.h"

namespace korvath {
namespace {

int Amount(const Ref<Stat>& stat) { return stat ? stat->amount() : 0; }

// Base and current values stand side by side, so an effect on a card shows in the text and thus in
// the hash. A card of base 2/1/3 with 1 damage starts its numbers with "base 2/1/3 now" and ends
// with "damage 1".
void AppendCard(std::string& text, const Card& card) {
  text += "  " + card.cardID + " " + card.type + " base " + std::to_string(card.attack) + "/" +
          std::to_string(card.culture) + "/" + std::to_string(card.durability) + " now " +
          std::to_string(card.GetCurrentAttack(true)) + "/" + std::to_string(card.GetCurrentCulture()) + "/" +
          std::to_string(card.GetCurrentDurability(true)) + " damage " + std::to_string(card.damage) +
          (card.discardedPreResolution ? " out" : "") + "\n";
}

// Sixteen digits and the terminator fill the buffer exactly. Leading zeros are kept, so 255
// becomes 00000000000000ff.
std::string Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

const char* GameResultName(GameResult result) {
  switch (result) {
    case GameResult::WON: return "WON";
    case GameResult::LOST: return "LOST";
    case GameResult::TIED: return "TIED";
    case GameResult::FORFEIT: return "FORFEIT";
    case GameResult::OPPONENT_FORFEIT_EARLY: return "OPPONENT_FORFEIT_EARLY";
  }
  // Reached only by a value outside the cases above.
  return "UNKNOWN";
}

std::string MatchSummary::StateText(const GameEngine& engine) {
  std::string text;
  for (int netID = 0; netID < 2; ++netID) {
    // Net id 0 comes before 1 to keep the order fixed; an absent player adds no text.
    const Player* player = engine.GetPlayerByPlayerNetID(netID);
    if (!player) continue;
    const ResourcePool* pool = player->resourcePool.Get();
    text += "player " + std::to_string(netID) + " gold " + std::to_string(Amount(player->gold)) + " vp " +
            std::to_string(Amount(player->vp)) + " income " + std::to_string(pool ? pool->GetIncome() : 0) +
            " resources";
    if (pool)
      for (const std::string& resource : pool->resources) text += " " + resource;
    text += "\ndistrict\n";
    if (player->district)
      for (const Card* card : player->district->GetCards()) AppendCard(text, *card);
    text += "city\n";
    for (const Card* card : player->GetDeckCards()) AppendCard(text, *card);
  }
  return text;
}

uint64_t MatchSummary::StateHash(const GameEngine& engine) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a offset basis
  // Bytes are read as unsigned so that one above 127 is not sign-extended before the xor. The
  // multiplication wraps modulo 2^64, as the hash expects.
  for (unsigned char byte : StateText(engine)) {
    hash ^= byte;
    hash *= 1099511628211ull;  // FNV prime
  }
  return hash;
}

MatchSummary MatchSummary::Of(const GameEngine& engine, std::optional<GameResult> result) {
  MatchSummary summary;
  const std::vector<ReplayLog::LogEntry>& log = engine.replayLog.log;
  // The seed is known only when the log opens with a seed entry; otherwise the summary keeps its
  // initial value.
  if (!log.empty() && log.front().d.t == RemoteCallType::TYPE_SEED) summary.seed = log.front().d.iv;
  summary.result = result;
  for (int netID = 0; netID < 2; ++netID)
    if (const Player* player = engine.GetPlayerByPlayerNetID(netID)) {
      summary.vp[netID] = Amount(player->vp);
      summary.gold[netID] = Amount(player->gold);
    }
  summary.inputs = engine.replayLog.Count();
  // A current round of 4 is reported as 5 rounds.
  summary.rounds = engine.currentRound + 1;
  summary.stateHash = StateHash(engine);
  return summary;
}

std::string MatchSummary::ToJson() const {
  nlohmann::ordered_json json;
  json["seed"] = seed;
  // An unfinished match still has the key, with null as its value.
  if (result)
    json["result"] = GameResultName(*result);
  else
    json["result"] = nullptr;
  json["vp"] = vp;
  json["gold"] = gold;
  json["inputs"] = inputs;
  json["rounds"] = rounds;
  // Written as a string, because many JSON readers hold numbers as doubles and would round a
  // 64-bit hash.
  json["state_hash"] = Hex(stateHash);
  if (seats) json["seats"] = *seats;
  return json.dump();
}

std::string MatchSummary::ToText() const {
  return "seed " + std::to_string(seed) + ": " + (result ? GameResultName(*result) : "unfinished") + ", points " +
         std::to_string(vp[0]) + "-" + std::to_string(vp[1]) + ", gold " + std::to_string(gold[0]) + "-" +
         std::to_string(gold[1]) + ", " + std::to_string(inputs) + " inputs, " + std::to_string(rounds) +
         " rounds, state " + Hex(stateHash);
}

}  // namespace korvath
