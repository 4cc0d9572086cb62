#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace korvath {

// Joins a name that may come from outside (a file name, a console argument) to a folder, so the
// result always lies inside it.
class SafePath {
 public:
  // Refuses (none) the empty name, absolute names, any ".." or "." part, and NUL characters.
  // Subfolders ("Database/app.db") are fine.
  static std::optional<std::filesystem::path> Join(const std::filesystem::path& folder, std::string_view name);
};

}  // namespace korvath
