#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "scene/LocalMatch.h"

namespace korvath {

class DesktopHost;
struct MatchTables;

// A match in the desktop host's window: its sounds synthesised by the host, its
// sprites drawn from the host's registry, and, for watching, both seats driven by the automatic
// choices. The runtime quits once the statistics dialog at the end has been closed.
class WindowMatch {
 public:
  // Online (kind Online) the match is found on server, or in the friend room of friendPassword.
  WindowMatch(DesktopHost& host, const MatchTables& tables, LocalMatchKind kind, std::optional<int32_t> seed,
              std::optional<RoomServerAddress> server = std::nullopt, const std::string& friendPassword = "");
  ~WindowMatch();
  WindowMatch(const WindowMatch&) = delete;
  WindowMatch& operator=(const WindowMatch&) = delete;

  LocalMatch& match() { return *match_; }

 private:
  std::unique_ptr<LocalMatch> match_;
};

}  // namespace korvath
