/*
 * Keeps the match's inputs as an ordered log and saves, loads, replays and resends them. FromJson
 * vets a whole record before LoadFromData copies it to the log and the players, so a refused
 * record changes neither. StartReplay then moves the log into the pending queue, and CatchUp hands
 * over one queued entry per call, through the same ReceiveData that live inputs use. A replay
 * therefore needs a load first, then StartReplay, then further CatchUp calls for the entries after
 * the first two.
 */
#include "engine/ReplayLog.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "cards/GameData.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/IInputPlayer.h"
#include "engine/LogError.h"
#include "engine/MatchCampaign.h"
#include "engine/NetworkPlayer.h"
#include "engine/ReadyMessage.h"
#include "platform/runtime/Log.h"

namespace korvath {
namespace {

using Json = nlohmann::ordered_json;
using Saved = ReplayLog::LogForSerializing;

// ToJson and FromJson pair these keys with their card lists by index, so all three orders must
// agree.
constexpr const char* kCardKeys[4] = {"netPlayer0Cards", "netPlayer1Cards", "netPlayer0RivalCards",
                                      "netPlayer1RivalCards"};

// Where the record keeps each side's set-up, by net id.
struct SideFields {
  std::vector<std::string> Saved::*cards;
  std::vector<std::string> Saved::*pinned;
  std::string Saved::*name;
  std::string Saved::*rival;
};
// Indexed by net id. The member pointers let LoadFromData and Record run one loop for both sides,
// and keep what is saved in step with what is restored.
constexpr SideFields kSides[2] = {
    {&Saved::netPlayer0Cards, &Saved::netPlayer0RivalCards, &Saved::netPlayer0Name, &Saved::netPlayer0Rival},
    {&Saved::netPlayer1Cards, &Saved::netPlayer1RivalCards, &Saved::netPlayer1Name, &Saved::netPlayer1Rival}};

// A plain id, and a card of the table once the tables are loaded.
bool KnownCardID(const std::string& id) {
  const GameData* data = GameData::instance;
  // Until the tables are loaded, a card passes on its shape alone.
  return ReadyMessage::PlainID(id, ReadyMessage::MAX_ID_BYTES) &&
         (!data || data->cardDataByCardID.empty() || data->IsValidCardID(id));
}

// How a value that is refused is named in a message: never the value itself, which may be huge.
std::string Describe(const Json& value) {
  if (!value.is_string()) return std::string("a ") + value.type_name();
  return "\"" + ReadyMessage::CleanName(value.get_ref<const std::string&>(), ReadyMessage::MAX_NAME_LENGTH) + "\"";
}

bool ReadCards(const Json& json, const char* key, std::vector<std::string>& out, std::string& error) {
  auto it = json.find(key);
  // The comma expression stores the message and then returns false; the same form is used in the
  // readers below.
  if (it == json.end() || !it->is_array()) return error = std::string(key) + " is not a list", false;
  if (it->size() > ReadyMessage::MAX_CARDS) return error = std::string(key) + " is too long", false;
  for (const Json& id : *it) {
    if (!id.is_string() || !KnownCardID(id.get<std::string>()))
      return error = std::string(key) + " holds an unknown card " + Describe(id), false;
    // Duplicates are kept. After a failure the list holds the cards read so far, which is harmless
    // because FromJson drops the whole record.
    out.push_back(id.get<std::string>());
  }
  return true;
}

// A short string; a missing one is accepted only where it is not required.
bool ReadText(const Json& json, const char* key, bool required, std::string& out, std::string& error) {
  auto it = json.find(key);
  // A missing optional text leaves the output as it was, which is empty in a fresh record.
  if (it == json.end() && !required) return true;
  if (it == json.end() || !it->is_string() || it->get_ref<const std::string&>().size() > ReadyMessage::MAX_PREFIX_BYTES)
    return error = std::string(key) + " is not a short text", false;
  out = it->get<std::string>();
  return true;
}

bool ReadInt(const Json& json, const char* key, int64_t min, int64_t max, int32_t& out) {
  auto it = json.find(key);
  // A number written as 1.0 is parsed as floating point and refused.
  if (it == json.end() || !it->is_number_integer()) return false;
  int64_t value = it->get<int64_t>();
  // The range is tested in 64 bits before narrowing: 4294967296 would become 0 as an int32_t, but
  // is refused here.
  if (value < min || value > max) return false;
  out = static_cast<int32_t>(value);
  return true;
}

bool ReadEntry(const Json& json, size_t index, ReplayLog::LogEntry& entry, std::string& error) {
  // Set in advance for the early returns below; later checks replace it with a closer reason.
  error = "log entry " + std::to_string(index) + " is malformed";
  if (!json.is_object()) return false;
  auto d = json.find("d");
  int32_t t = 0, direction = 0;
  // An entry applied after waiting in the queue keeps the id it arrived with, so ids may lag.
  if (!ReadInt(json, "id", 0, static_cast<int64_t>(index), entry.id) || !ReadInt(json, "pnid", 0, 1, entry.pnid) ||
      d == json.end() || !d->is_object() || !ReadInt(*d, "t", 0, 3, t) || !ReadInt(*d, "d", -1, 10, direction) ||
      !ReadInt(*d, "iv", INT32_MIN, INT32_MAX, entry.d.iv))
    return false;
  entry.d.t = static_cast<RemoteCallType>(t);
  entry.d.d = static_cast<Direction>(direction);
  bool starting = entry.d.t == RemoteCallType::TYPE_SEED || entry.d.t == RemoteCallType::TYPE_START_GAME;
  RemoteCallType expected = index == 0 ? RemoteCallType::TYPE_SEED : RemoteCallType::TYPE_START_GAME;
  // Entry 0 must be the seed and entry 1 the start; from entry 2 on, neither kind may appear
  // again.
  if (index < 2 ? entry.d.t != expected : starting) {
    error = "the log must start with the seed and the start of the match, once";
    return false;
  }
  // Leaves seeds from 1 to 2147483646. For the other kinds iv may be any 32-bit value.
  if (entry.d.t == RemoteCallType::TYPE_SEED && (entry.d.iv < 1 || entry.d.iv == INT32_MAX)) {
    error = "the seed " + std::to_string(entry.d.iv) + " is out of range";
    return false;
  }
  return true;
}

// A tutorial's steps or taps: log counts in order, none beyond the log, bounded like the log.
bool ReadCounts(const Json& json, const char* key, size_t entries, std::vector<int32_t>& out, std::string& error) {
  auto it = json.find(key);
  // A record without this list is accepted and leaves the output empty.
  if (it == json.end()) return true;
  error = std::string(key) + " is not a list of counts in order within the log";
  if (!it->is_array() || it->size() > Saved::MAX_LOG_ENTRIES) return false;
  int32_t last = 0;
  for (const Json& tap : *it) {
    // Equal neighbours are allowed: with 4 entries, [2,2,4] passes while [3,2] and [5] are
    // refused. DueBy's binary search depends on this order.
    if (!tap.is_number_integer() || tap.get<int64_t>() < last || tap.get<int64_t>() > static_cast<int64_t>(entries))
      return false;
    last = tap.get<int32_t>();
    out.push_back(last);
  }
  return true;
}

}  // namespace

// Holds the shortest log FromJson takes: seed 1, then the start. It names no rivals, so loading it
// leaves the players' rivals as they are.
const char* const ReplayLog::BUILT_IN_RECORD =
    R"({"netPlayer0Cards":[],"netPlayer1Cards":[],"netPlayer0RivalCards":[],"netPlayer1RivalCards":[],)"
    R"("netPlayer0Name":"Player 1","netPlayer1Name":"Player 2","log":[)"
    R"({"id":0,"pnid":0,"d":{"t":1,"d":-1,"iv":1}},{"id":1,"pnid":0,"d":{"t":2,"d":-1,"iv":0}}]})";

// Fields at their default are left out, and FromJson fills in the same defaults. Strings must be
// valid UTF-8, since dump throws on ill-formed text.
std::string Saved::ToJson() const {
  Json json;
  const std::vector<std::string>* cards[4] = {&netPlayer0Cards, &netPlayer1Cards, &netPlayer0RivalCards,
                                              &netPlayer1RivalCards};
  for (int i = 0; i < 4; ++i) json[kCardKeys[i]] = *cards[i];
  json["netPlayer0Name"] = netPlayer0Name;
  json["netPlayer1Name"] = netPlayer1Name;
  json["netPlayer0Rival"] = netPlayer0Rival;
  json["netPlayer1Rival"] = netPlayer1Rival;
  if (!levelID.empty()) json["levelID"] = levelID;
  if (firstDraft) json["firstDraft"] = true;
  if (!tutorialSteps.empty()) json["tutorialSteps"] = tutorialSteps;
  if (!tutorialTaps.empty()) json["tutorialTaps"] = tutorialTaps;
  Json entries = Json::array();
  for (const LogEntry& entry : log) {
    Json d;
    d["t"] = static_cast<int>(entry.d.t);
    d["d"] = static_cast<int>(entry.d.d);
    d["iv"] = entry.d.iv;
    Json e;
    e["id"] = entry.id;
    e["pnid"] = entry.pnid;
    e["d"] = std::move(d);
    entries.push_back(std::move(e));
  }
  json["log"] = std::move(entries);
  return json.dump();
}

std::optional<Saved> Saved::FromJson(const std::string& text, std::string& error) {
  if (text.size() > MAX_RECORD_BYTES) {
    error = "larger than " + std::to_string(MAX_RECORD_BYTES) + " bytes";
    return std::nullopt;
  }
  // The nesting is bounded while parsing, before a deep value is ever built.
  bool tooDeep = false;
  // Returning false would only discard the value and let parsing go on, so the guard throws to
  // stop at once. The flag, not the exception, tells the code below what happened.
  Json::parser_callback_t depthGuard = [&tooDeep](int depth, Json::parse_event_t, Json&) {
    if (depth > MAX_DEPTH) {
      tooDeep = true;
      throw std::length_error("too deep");
    }
    return true;
  };
  Json json;
  try {
    // With exceptions turned off by the last argument, a syntax error gives a discarded value,
    // which is caught below together with valid JSON that is not an object.
    json = Json::parse(text, depthGuard, false);
  } catch (const std::length_error&) {
  }
  if (tooDeep) {
    error = "nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
    return std::nullopt;
  }
  if (json.is_discarded() || !json.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  Saved record;
  std::vector<std::string>* cards[4] = {&record.netPlayer0Cards, &record.netPlayer1Cards,
                                        &record.netPlayer0RivalCards, &record.netPlayer1RivalCards};
  for (int i = 0; i < 4; ++i)
    if (!ReadCards(json, kCardKeys[i], *cards[i], error)) return std::nullopt;
  if (!ReadText(json, "netPlayer0Name", true, record.netPlayer0Name, error) ||
      !ReadText(json, "netPlayer1Name", true, record.netPlayer1Name, error) ||
      !ReadText(json, "netPlayer0Rival", false, record.netPlayer0Rival, error) ||
      !ReadText(json, "netPlayer1Rival", false, record.netPlayer1Rival, error) ||
      !ReadText(json, "levelID", false, record.levelID, error))
    return std::nullopt;
  if (auto draft = json.find("firstDraft"); draft != json.end()) {
    if (!draft->is_boolean()) {
      error = "firstDraft is not true or false";
      return std::nullopt;
    }
    record.firstDraft = draft->get<bool>();
  }
  // An empty level id means no campaign level and needs no lookup.
  if (!record.levelID.empty() && !MatchCampaign::Level(record.levelID)) {
    error = "unknown campaign level " + record.levelID;
    return std::nullopt;
  }
  const GameData* data = GameData::instance;
  for (const std::string* rival : {&record.netPlayer0Rival, &record.netPlayer1Rival})
    if (!rival->empty() && (!ReadyMessage::PlainID(*rival, ReadyMessage::MAX_ID_BYTES) ||
                            (data && !data->rivals.empty() && !data->GetRivalByID(*rival)))) {
      error = "unknown rival " + *rival;
      return std::nullopt;
    }
  // A name within the byte limit but over 15 characters is shortened here, not refused.
  record.netPlayer0Name = ReadyMessage::CleanName(record.netPlayer0Name, ReadyMessage::MAX_NAME_LENGTH);
  record.netPlayer1Name = ReadyMessage::CleanName(record.netPlayer1Name, ReadyMessage::MAX_NAME_LENGTH);
  auto log = json.find("log");
  if (log == json.end() || !log->is_array() || log->size() < 2 || log->size() > MAX_LOG_ENTRIES) {
    error = "the log is not a list of 2 to " + std::to_string(MAX_LOG_ENTRIES) + " entries";
    return std::nullopt;
  }
  for (size_t i = 0; i < log->size(); ++i) {
    LogEntry entry;
    if (!ReadEntry((*log)[i], i, entry, error)) return std::nullopt;
    record.log.push_back(entry);
  }
  // Read after the log, because its size is the upper limit of the counts.
  if (!ReadCounts(json, "tutorialSteps", record.log.size(), record.tutorialSteps, error) ||
      !ReadCounts(json, "tutorialTaps", record.log.size(), record.tutorialTaps, error))
    return std::nullopt;
  // ReadEntry and ReadCounts leave their prepared message behind even when they succeed.
  error.clear();
  return record;
}

// Nothing is waited for: the stored record is loaded in this call, so onSuccess runs before it
// returns. The key is just a fixed label.
void ReplayLog::DownloadFromDatastore(const OnLoaded& onSuccess) { LoadFromData("blah", storedRecord, onSuccess); }

void ReplayLog::LoadFromData(const std::string& key, const std::string& data, const OnLoaded& onSuccess) {
  std::string error;
  std::optional<Saved> record = Saved::FromJson(data, error);
  if (!record) {
    LogError::Log("refused the replay " + key + ": " + error, false);
    // The callback is not run for a refused record, so the log, the engine and the players stay as
    // they were.
    return;
  }
  const Saved& saved = *record;
  // The entries are only stored here, not applied; that begins with StartReplay.
  log = saved.log;
  firstDraft = saved.firstDraft;
  recordedSteps = saved.tutorialSteps;
  recordedTaps = saved.tutorialTaps;
  GameEngine* engine = GameEngine::instance;
  if (engine && MatchCampaign::instance)
    engine->campaignLevel = MatchCampaign::instance->GetCampaignLevelByID(saved.levelID);
  if (engine)
    for (int netID = 0; netID < 2; ++netID) {
      Player* player = engine->GetPlayerByPlayerNetID(netID);
      if (!player) continue;
      const SideFields& side = kSides[netID];
      player->unlockedCards = saved.*side.cards;
      player->pinnedRivalCards = saved.*side.pinned;
      player->SetPlayerName(saved.*side.name);
      // A record without a rival keeps the one the player already has, unlike the cards and the
      // name, which are replaced even by empty values.
      if (!(saved.*side.rival).empty()) player->rivalID = saved.*side.rival;
    }
  if (onSuccess) onSuccess(key);
}

// Empties the log because the entries go through the input path again and are recorded as they are
// applied; left in place, they would be held twice. Whatever was pending before is overwritten.
void ReplayLog::StartReplay() {
  pendingLog.assign(log.begin(), log.end());
  log.clear();
  CatchUp();  // the seed
  CatchUp();  // the start of the match
}

// Takes the set-up from the players as they are now, and leaves it empty for a side that has no
// player. Entries still pending are not part of the record.
ReplayLog::LogForSerializing ReplayLog::Record() const {
  LogForSerializing record;
  if (GameEngine* engine = GameEngine::instance)
    for (int netID = 0; netID < 2; ++netID) {
      const Player* player = engine->GetPlayerByPlayerNetID(netID);
      if (!player) continue;
      const SideFields& side = kSides[netID];
      record.*side.cards = player->unlockedCards;
      record.*side.pinned = player->pinnedRivalCards;
      record.*side.name = player->playerName();
      record.*side.rival = player->rivalID;
    }
  if (GameEngine* engine = GameEngine::instance; engine && engine->campaignLevel)
    record.levelID = engine->campaignLevel->levelID();
  record.firstDraft = firstDraft;
  // The steps and taps made in this run, not the recordedSteps and recordedTaps of a loaded
  // record.
  record.tutorialSteps = tutorialSteps;
  record.tutorialTaps = tutorialTaps;
  record.log = log;
  return record;
}

// The entry keeps the id it arrived with in either list, so an id can be lower than the entry's
// final place in the log.
void ReplayLog::RecordData(RemoteCallData data, int playerNetID, int replayID, bool pending) {
  LogEntry entry{replayID, playerNetID, data};
  if (pending)
    pendingLog.push_back(entry);
  else
    log.push_back(entry);
}

namespace {

// How many of the recorded counts are at most count: the steps or taps due before entry count.
size_t DueBy(const std::vector<int32_t>& recorded, int count) {
  // Needs a sorted list. For {2, 2, 5}, a count of 2 or 4 gives 2, and a count of 5 gives 3.
  return static_cast<size_t>(std::upper_bound(recorded.begin(), recorded.end(), count) - recorded.begin());
}

}  // namespace

// True while this run has made fewer steps or taps than the record had by this log count. With
// recordedTaps {2}, the entry at index 2 waits until one tap has been made. Without recorded
// counts nothing is held.
bool ReplayLog::Held() const {
  return tutorialSteps.size() < DueBy(recordedSteps, Count()) || tutorialTaps.size() < DueBy(recordedTaps, Count());
}

// The tap half of Held: when only a step is missing, Held is true and this is false.
bool ReplayLog::TapDue() const { return tutorialTaps.size() < DueBy(recordedTaps, Count()); }

// Returns true when an entry was taken from the queue, even if no player could receive it, and
// false when the queue is empty or the next entry is held.
bool ReplayLog::CatchUp() {
  if (pendingLog.empty()) return false;
  if (Held()) {
    // Tells a held entry apart from an empty queue, as both return false. An empty queue leaves
    // the flag unchanged.
    heldBack = true;
    return false;
  }
  heldBack = false;
  LogEntry entry = pendingLog.front();
  // Copied and removed before delivery, so code that comes back to this log while the entry is
  // applied does not meet it again at the front.
  pendingLog.pop_front();
  Player* player = GameEngine::instance ? GameEngine::instance->GetPlayerByPlayerNetID(entry.pnid) : nullptr;
  // A cast from null gives null, so a missing player and one that takes no inputs both end here,
  // with the entry dropped.
  auto* side = dynamic_cast<IInputPlayer*>(player);
  if (!side) return true;
  if (NetworkPlayer* networkPlayer = side->GetNetworkPlayer())
    networkPlayer->ReceiveData(entry.d, entry.id, Count());
  else if (entry.d.t == RemoteCallType::TYPE_LEFT_GAME)
    side->HandleLeaveGame();  // the player is gone, but its leaving still ends the match
  return true;
}

// Sends one logged entry again to the other devices only, through the network player of the side
// that made it, so a device that lags can fill its log.
void ReplayLog::ReplayFromServerToClient(int index) {
  // Tested before the log is indexed, since the operator itself does no range check.
  if (index < 0 || index >= Count()) {
    LogError::Log("refused to replay entry " + std::to_string(index) + " of " + std::to_string(Count()), false);
    return;
  }
  const LogEntry& entry = log[index];
  Log::Debug("replaying " + std::to_string(entry.pnid) + " " + RemoteCallTypeName(entry.d.t));
  Player* player = GameEngine::instance ? GameEngine::instance->GetPlayerByPlayerNetID(entry.pnid) : nullptr;
  auto* side = dynamic_cast<IInputPlayer*>(player);
  NetworkPlayer* networkPlayer = side ? side->GetNetworkPlayer() : nullptr;
  if (!networkPlayer) {
    Log::Debug("Can't replay, networkPlayer is null");
    return;
  }
  // Numbered by its place in this log: entries queued together share the id they arrived with.
  networkPlayer->DoSendData(entry.d, index, Count(), true);
}

// Searches the queue as well, so an input that has arrived but is not yet applied counts as held.
bool ReplayLog::Holds(RemoteCallType type) const {
  auto is = [type](const LogEntry& e) { return e.d.t == type; };
  return std::any_of(log.begin(), log.end(), is) || std::any_of(pendingLog.begin(), pendingLog.end(), is);
}

}  // namespace korvath
