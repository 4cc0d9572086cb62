/*
 * Translates the constructor's arguments into the options of a LocalMatch, builds that match on
 * the window host's runtime and sprites, fills the computer seats and starts it. A helper object
 * named "Seats" on the same runtime carries whatever must act while the match runs: the automatic
 * choices when it is watched, and a check for its end when no profile was given. The match is
 * started last, when seats and components are already in place.
 */
#include "app/WindowMatch.h"

#include <random>

#include "app/AutoSeats.h"
#include "app/HeadlessMatch.h"
#include "engine/GameStatsDialog.h"
#include "platform/desktop/DesktopHost.h"

namespace korvath {
namespace {

// Runs the end of the window's match once it is over and its statistics dialog has been closed.
class AfterStatistics : public Component {
 public:
  const LocalMatch* match = nullptr;
  std::function<void()> then;
  void Update() override {
    // An ended match is not enough: the dialog must also be gone, so the callback waits for the
    // player to close it.
    if (!match || !match->ended() || match->statsDialog() || done_) return;
    // Set before the callback, so that further updates cannot run the end a second time.
    done_ = true;
    if (then) then();
    else runtime().Quit();
  }

 private:
  bool done_ = false;
};

}  // namespace

WindowMatch::WindowMatch(DesktopHost& host, const MatchTables& tables, LocalMatchKind kind,
                         std::optional<int32_t> seed, const SeatKinds& seats, std::function<void()> afterStatistics,
                         const std::string& campaignLevelID, const std::array<std::string, 2>& rivalIDs,
                         std::optional<ServerAddress> server, const std::string& friendPassword, const User* profile,
                         const std::optional<AllianceData>& alliance, const std::string& matchTicket) {
  LocalMatch::Options options;
  options.profile = profile;
  options.alliance = alliance;
  options.campaignLevelID = campaignLevelID;
  options.rivalIDs = rivalIDs;
  options.kind = kind;
  options.tables = tables.cardsAndRivals;
  options.botNamesTable = tables.botNames;
  options.seed = seed;
  options.server = std::move(server);
  options.friendPassword = friendPassword;
  options.matchTicket = matchTicket;
  if (kind == LocalMatchKind::Online) options.userID = "player-" + std::to_string(std::random_device()());
  // Both factories keep a reference to the host, which therefore has to outlive their use by the
  // match.
  options.makeSound = [&host](const std::string& key) { return host.AddSound(key); };
  options.makeMusic = [&host](const std::string& key) { return host.AddSound(key, true); };
  match_ = std::make_unique<LocalMatch>(host.runtime(), host.sprites(), std::move(options));
  AutoSeats::AddComputerPlayers(match_->engine(), seats);
  SceneObject* driver = host.runtime().CreateObject("Seats");
  if (kind == LocalMatchKind::Watch) driver->AddComponent<AutoSeats>();
  if (!profile) {
    auto* after = driver->AddComponent<AfterStatistics>();
    // The component borrows the match through a raw pointer and polls it on each update; ownership
    // stays with match_.
    after->match = match_.get();
    after->then = std::move(afterStatistics);
  }
  match_->Start();
}

WindowMatch::~WindowMatch() = default;

}  // namespace korvath
