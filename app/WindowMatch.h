#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/AutoSeats.h"
#include "scene/LocalMatch.h"

namespace korvath {

class DesktopHost;
struct MatchTables;

// A match in the desktop host's window: its sounds synthesised by the host, its sprites drawn
// from the host's registry, the computer player on the seats that ask for it and, for watching,
// the automatic choices on the others. The runtime quits once the statistics dialog at the end
// has been closed.
class WindowMatch {
 public:
  // Online (kind Online) the match is found on server, or in the friend room of friendPassword.
  WindowMatch(DesktopHost& host, const MatchTables& tables, LocalMatchKind kind, std::optional<int32_t> seed,
              const SeatKinds& seats = {SeatKind::Random, SeatKind::Random},
              std::optional<ServerAddress> server = std::nullopt, const std::string& friendPassword = "");
  ~WindowMatch();
  WindowMatch(const WindowMatch&) = delete;
  WindowMatch& operator=(const WindowMatch&) = delete;

  LocalMatch& match() { return *match_; }

 private:
  std::unique_ptr<LocalMatch> match_;
};

}  // namespace korvath
