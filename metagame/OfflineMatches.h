#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace korvath {

class FileStore;

// A match played offline that may earn a reward: the server checks its record at the next merge
// and books what it earned by its own tables.
struct OfflineMatch {
  int gameType = 0;
  std::string result;  // the claim's word for the player's result ("Won", "Lost", ...)
  std::string record;  // the replay record as JSON
};

// What offline play leaves for the merge beside the save: the records of its matches and the
// number of packs opened, kept as JSON in "matches.json" next to the save file.
struct OfflineMatches {
  static constexpr const char* kFilename = "matches.json";
  static constexpr size_t kMaxMatches = 40;  // the oldest goes when a match more is kept

  std::vector<OfflineMatch> matches;
  int packsOpened = 0;

  // Empty when the file is missing or is not such a list.
  static OfflineMatches Read(const FileStore& store);
  void Write(const FileStore& store) const;
  void Add(OfflineMatch match);
};

}  // namespace korvath
