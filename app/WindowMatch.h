#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/AutoSeats.h"
#include "scene/LocalMatch.h"

namespace korvath {

class DesktopHost;
struct MatchTables;

// A one-device or online match in the desktop host's window: its sounds synthesised by the host,
// its sprites drawn from the host's registry, the computer player on the seats that ask for it
// and, for watching, the automatic choices on the others. Once the statistics dialog at the end
// has been closed, afterStatistics runs (none: the runtime quits); with the shell's profile the
// metagame takes the end instead and goes back to the menus itself.
class WindowMatch {
 public:
  // With a campaign level id (see LocalMatch::Options) the level's computer plays the seat below.
  // Online (kind Online) the match is found on server, or in the friend room of friendPassword.
  // A match ticket of the backend is presented in the room, whose inputs then book the match.
  WindowMatch(DesktopHost& host, const MatchTables& tables, LocalMatchKind kind, std::optional<int32_t> seed,
              const SeatKinds& seats = {SeatKind::Random, SeatKind::Random}, std::function<void()> afterStatistics = {},
              const std::string& campaignLevelID = "", const std::array<std::string, 2>& rivalIDs = {},
              std::optional<ServerAddress> server = std::nullopt, const std::string& friendPassword = "",
              const User* profile = nullptr, const std::optional<AllianceData>& alliance = std::nullopt,
              const std::string& matchTicket = "");
  ~WindowMatch();
  WindowMatch(const WindowMatch&) = delete;
  WindowMatch& operator=(const WindowMatch&) = delete;

  LocalMatch& match() { return *match_; }

 private:
  std::unique_ptr<LocalMatch> match_;
};

}  // namespace korvath
