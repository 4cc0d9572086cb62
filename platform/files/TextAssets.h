#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvath {

// Text assets that ship with the game (tables, word list), read from the data folder.
class TextAssets {
 public:
  // The data folder; Settings::FromEnvironment()'s dataDir until set.
  static const std::filesystem::path& folder();
  static void SetFolder(std::filesystem::path folder);
  // The whole text of a file in the data folder ("cards.csv", "sprites/x.txt"); none when it is
  // missing or the name would leave the folder.
  static std::optional<std::string> Load(std::string_view name);
};

}  // namespace korvath
