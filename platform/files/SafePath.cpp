/*
 * Checks a name part by part as text, without consulting the disk, before appending it to the
 * folder.
 */
#include "platform/files/SafePath.h"

namespace korvath {

std::optional<std::filesystem::path> SafePath::Join(const std::filesystem::path& folder, std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  std::filesystem::path relative(name);
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return std::nullopt;
  bool any = false;
  for (const auto& part : relative) {
    // Whole parts are compared, so "a..b" passes.
    if (part == ".." || part == ".") return std::nullopt;
    if (!part.empty()) any = true;  // "a//b" and a trailing "/" give empty parts
  }
  // "a/" ends without a file name and is refused.
  if (!any || !relative.has_filename()) return std::nullopt;
  return folder / relative;
}

}  // namespace korvath
