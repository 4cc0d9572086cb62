/*
 * Keeps offline matches and the count of opened packs in one JSON file, which is read tolerantly
 * and rewritten whole.
 */
#include "metagame/OfflineMatches.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/files/FileStore.h"

namespace korvath {

using nlohmann::json;

OfflineMatches OfflineMatches::Read(const FileStore& store) {
  OfflineMatches kept;
  std::optional<std::string> text = store.Read(kFilename);
  if (!text) return kept;
  // With exceptions turned off, broken text yields a discarded value, which is_object then
  // rejects.
  json file = json::parse(*text, nullptr, false);
  if (!file.is_object()) return kept;
  if (auto packs = file.find("packsOpened"); packs != file.end() && packs->is_number_integer())
    kept.packsOpened = std::max(0, packs->get<int>());
  auto list = file.find("matches");
  if (list == file.end() || !list->is_array()) return kept;
  for (const json& entry : *list) {
    // A missing key becomes null and fails the type test, so one bad entry is skipped and the get
    // calls below cannot meet a wrong type.
    if (!entry.is_object() || !entry.value("gameType", json()).is_number_integer() ||
        !entry.value("result", json()).is_string() || !entry.value("record", json()).is_string())
      continue;
    // Going through Add applies the cap: of 45 stored entries the last 40 remain.
    kept.Add({entry["gameType"].get<int>(), entry["result"].get<std::string>(), entry["record"].get<std::string>()});
  }
  return kept;
}

void OfflineMatches::Write(const FileStore& store) const {
  json list = json::array();
  for (const OfflineMatch& match : matches)
    list.push_back({{"gameType", match.gameType}, {"result", match.result}, {"record", match.record}});
  store.Write(kFilename, json{{"matches", list}, {"packsOpened", packsOpened}}.dump());
}

void OfflineMatches::Add(OfflineMatch match) {
  matches.push_back(std::move(match));
  if (matches.size() > kMaxMatches) matches.erase(matches.begin());
}

}  // namespace korvath
