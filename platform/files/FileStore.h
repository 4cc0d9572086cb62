#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvath {

// Whole files in one folder, by names that cannot leave it (see SafePath). Writes replace the
// file atomically (temporary file in the same folder, flushed to disk, renamed over the old one),
// so a crash leaves the old file or the new one, never a torn one. The folder is created on the
// first write. Failures are warning lines and a false or empty result.
class FileStore {
 public:
  explicit FileStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The app's persistent data folder (the save file lives here); Settings::FromEnvironment()'s
  // saveDir until set.
  static FileStore& Persistent();
  static void SetPersistentFolder(std::filesystem::path folder);

  const std::filesystem::path& folder() const { return folder_; }
  std::optional<std::string> Read(std::string_view name) const;  // none when missing or refused
  bool Write(std::string_view name, std::string_view content) const;
  bool Exists(std::string_view name) const;
  bool Remove(std::string_view name) const;  // true when the file is gone afterwards
  bool Rename(std::string_view from, std::string_view to) const;  // replaces `to`; false when `from` is missing
  // Removes the temporary files that writes of this kind left in the folder when their process
  // was killed mid-write (older than a minute, so that a write under way keeps its own); run when
  // a store is opened at start-up. The number removed.
  int SweepStaleTemporaries() const;

 private:
  std::optional<std::filesystem::path> PathOf(std::string_view name) const;

  std::filesystem::path folder_;
};

}  // namespace korvath
