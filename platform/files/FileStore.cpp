/*
 * Reads, replaces, renames and removes files by name inside one folder. Each method that takes a
 * name first turns it into a path with PathOf, which logs and refuses a name SafePath does not
 * accept. Write goes through a temporary file with a recognisable name, and SweepStaleTemporaries
 * relies on that same pattern to find leftovers, so the two must change together. The persistent
 * store is a single shared object, created on first use or by SetPersistentFolder.
 */
#include "platform/files/FileStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/files/SafePath.h"
#include "platform/files/Settings.h"
#include "platform/runtime/Log.h"

namespace korvath {

namespace {

constexpr const char* kTemporaryMark = ".tmp-";
constexpr size_t kTemporarySuffix = 6;  // the characters mkostemp fills in
constexpr auto kStaleAfter = std::chrono::minutes(1);

// ".NAME.tmp-XXXXXX", as Write names its temporary file.
bool IsTemporaryName(const std::string& file) {
  // ".save.tmp-AbC123" has its mark at 5, and 5 + 5 + 6 is its size of 16, so it matches. A mark
  // at 1 would leave NAME empty.
  size_t mark = file.rfind(kTemporaryMark);
  return file.size() > 1 && file[0] == '.' && mark != std::string::npos && mark > 1 &&
         file.size() == mark + std::strlen(kTemporaryMark) + kTemporarySuffix;
}

std::optional<FileStore>& PersistentStore() {
  static std::optional<FileStore> store;
  return store;
}

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    // write may take only part of the content; the loop goes on with the remainder, and a call
    // interrupted by a signal is repeated.
    ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero-length write sets no errno; without a value here Write could record error 0 and
      // rename an incomplete file into place.
      if (n == 0) errno = EIO;
      return false;
    }
    content.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Makes the rename itself durable.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileStore& FileStore::Persistent() {
  auto& store = PersistentStore();
  if (!store) {
    store.emplace(Settings::FromEnvironment().saveDir);
    store->SweepStaleTemporaries();
  }
  return *store;
}

// When this runs before the first Persistent(), the environment is not consulted for the folder.
void FileStore::SetPersistentFolder(std::filesystem::path folder) { PersistentStore().emplace(std::move(folder)); }

std::optional<std::filesystem::path> FileStore::PathOf(std::string_view name) const {
  auto path = SafePath::Join(folder_, name);
  if (!path) Log::Warning("refused file name \"" + std::string(name) + "\": it must stay inside " + folder_.string());
  return path;
}

std::optional<std::string> FileStore::Read(std::string_view name) const {
  auto path = PathOf(name);
  if (!path) return std::nullopt;
  std::error_code ec;
  // A missing file or a folder gives none without a warning; an empty file gives an empty string.
  if (!std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  std::string content;
  if (in) content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    Log::Warning("could not read " + path->string());
    return std::nullopt;
  }
  return content;
}

bool FileStore::Write(std::string_view name, std::string_view content) const {
  auto path = PathOf(name);
  if (!path) return false;
  std::filesystem::path folder = path->parent_path();
  std::error_code ec;
  // An error here is not examined, because mkostemp then fails in the missing folder and that is
  // reported.
  std::filesystem::create_directories(folder, ec);
  std::string temp = (folder / ("." + path->filename().string() + kTemporaryMark + std::string(kTemporarySuffix, 'X'))).string();
  // mkostemp replaces the X characters inside temp itself, so the rename and unlink below use the
  // real name.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    Log::Warning("could not write " + path->string() + ": " + std::strerror(errno));
    return false;
  }
  int error = 0;
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete content.
  if (!WriteAll(fd, content) || ::fsync(fd) != 0) error = errno;
  // close can report a late write error; the first error found is the one kept.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), path->c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    Log::Warning("could not write " + path->string() + ": " + std::strerror(error));
    return false;
  }
  SyncFolder(folder);
  return true;
}

int FileStore::SweepStaleTemporaries() const {
  std::error_code ec;
  const auto now = std::filesystem::file_time_type::clock::now();
  int removed = 0;
  // Looks at the top level only, not in subfolders; a folder that cannot be opened gives an empty
  // loop.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    if (!entry.is_regular_file(ec) || !IsTemporaryName(entry.path().filename().string())) continue;
    auto written = entry.last_write_time(ec);
    if (ec || now - written < kStaleAfter) continue;
    if (std::filesystem::remove(entry.path(), ec)) ++removed;
  }
  return removed;
}

bool FileStore::Exists(std::string_view name) const {
  auto path = PathOf(name);
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

bool FileStore::Remove(std::string_view name) const {
  auto path = PathOf(name);
  if (!path) return false;
  std::error_code ec;
  std::filesystem::remove(*path, ec);
  // Removing a file that does not exist sets no error, so it counts as success.
  return !ec;
}

bool FileStore::Rename(std::string_view from, std::string_view to) const {
  auto source = PathOf(from);
  auto target = PathOf(to);
  if (!source || !target) return false;
  if (::rename(source->c_str(), target->c_str()) != 0) {
    // A missing source is an expected outcome and stays out of the log.
    if (errno != ENOENT) Log::Warning("could not rename " + source->string() + ": " + std::strerror(errno));
    return false;
  }
  SyncFolder(target->parent_path());
  return true;
}

}  // namespace korvath
