/*
 * Settles the data folder on first use or through SetFolder, and reads each asset through a new
 * FileStore on it, so a changed folder applies from the next Load.
 */
#include "platform/files/TextAssets.h"

#include "platform/files/FileStore.h"
#include "platform/files/Settings.h"

namespace korvath {

namespace {
std::optional<std::filesystem::path>& Folder() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}
}  // namespace

const std::filesystem::path& TextAssets::folder() {
  auto& folder = Folder();
  if (!folder) folder = Settings::FromEnvironment().dataDir;
  return *folder;
}

void TextAssets::SetFolder(std::filesystem::path folder) { Folder() = std::move(folder); }

std::optional<std::string> TextAssets::Load(std::string_view name) { return FileStore(folder()).Read(name); }

}  // namespace korvath
