#include "app/HeadlessMatch.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/AutoSeats.h"
#include "cards/GameData.h"
#include "engine/GameEngine.h"
#include "opponents/RoomMatchmaker.h"
#include "platform/runtime/Log.h"
#include "platform/tween/Sequence.h"
#include "scene/LocalMatch.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

constexpr double kFrameSeconds = 60;  // longer than any animation, pause or status message
constexpr double kOnlineFrameSeconds = 1;  // far less than a turn's time
constexpr double kAnimatingFrameSeconds = 0.1;

bool ReadFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::stringstream content;
  content << file.rdbuf();
  text = content.str();
  return !file.bad();
}

}  // namespace

std::optional<MatchTables> MatchTables::Read(const std::filesystem::path& dir, std::string& error) {
  MatchTables tables;
  std::string cards, rivals;
  for (auto [name, text] :
       {std::pair{"cards.csv", &cards}, std::pair{"rivals.csv", &rivals}, std::pair{"botnames.txt", &tables.botNames}})
    if (!ReadFile(dir / name, *text)) {
      error = "cannot read " + (dir / name).string();
      return std::nullopt;
    }
  ReadFile(dir / "wordlist.txt", tables.wordList);
  auto read = std::make_shared<const GameTables>(GameTables::Read(cards, rivals));
  // Refused before any match starts, in the window as well as without one.
  const std::vector<std::string>& problems = read->problems;
  if (!problems.empty()) {
    error = "the tables in " + dir.string() + " are refused: " + problems.front();
    if (problems.size() > 1) error += " (and " + std::to_string(problems.size() - 1) + " more)";
    return std::nullopt;
  }
  tables.cardsAndRivals = std::move(read);
  return tables;
}

HeadlessMatch::HeadlessMatch(const MatchTables& tables) : tables_(tables) {
  IAudioDevice::SetCurrent(&audioDevice_);
  // Errors are debug lines in red; a fatal one has abandoned an operation of the match.
  logCallback_ = Log::AddCallback([this](LogLevel level, const std::string& message, const std::string&) {
    bool failure = level >= LogLevel::Error || message.rfind("<color=red>", 0) == 0;
    if (failure && error_.empty()) error_ = message;
  });
}

HeadlessMatch::~HeadlessMatch() {
  Log::RemoveCallback(logCallback_);
  match_.reset();
  IAudioDevice::SetCurrent(nullptr);
}

void HeadlessMatch::Open(LocalMatch::Options options) {
  options.tables = tables_.cardsAndRivals;
  options.botNamesTable = tables_.botNames;
  options.allCardsUnlocked = allCardsUnlocked && options.kind != LocalMatchKind::Online;
  match_ = std::make_unique<LocalMatch>(host_.runtime(), sprites_, std::move(options));
  online_ = dynamic_cast<WebSocketRoomClient*>(&match_->roomService());
}

bool HeadlessMatch::Play(int32_t seed, const SeatKinds& seats, const std::array<std::string, 2>& rivalIDs) {
  LocalMatch::Options options;
  options.kind = LocalMatchKind::Watch;
  options.seed = seed;
  options.rivalIDs = rivalIDs;
  options.rivalsFromSeed = true;
  Open(std::move(options));
  for (const std::string& id : rivalIDs)
    if (!id.empty() && !GameData::instance->GetRivalByID(id)) {
      rivalRefused_ = true;
      error_ = "unknown rival " + id;
      return false;
    }
  AutoSeats::AddComputerPlayers(match_->engine(), seats);
  match_->menu().gameObject().AddComponent<AutoSeats>();
  return Run();
}

bool HeadlessMatch::PlayLevel(const std::string& levelID, std::optional<int32_t> seed, SeatKind seat0) {
  LocalMatch::Options options;
  options.kind = LocalMatchKind::Watch;
  options.seed = seed;
  options.rivalsFromSeed = true;
  options.campaignLevelID = levelID;
  Open(std::move(options));
  if (!match_->engine().campaignLevel) {
    levelRefused_ = true;
    error_ = "unknown campaign level " + levelID;
    return false;
  }
  AutoSeats::AddComputerPlayers(match_->engine(), {seat0, SeatKind::Random});
  match_->menu().gameObject().AddComponent<AutoSeats>();
  return Run();
}

bool HeadlessMatch::PlayOnline(const ServerAddress& server, std::optional<int32_t> seed,
                               const std::string& friendPassword, const std::string& userID, SeatKind seat,
                               const std::string& matchTicket) {
  LocalMatch::Options options;
  options.kind = LocalMatchKind::Online;
  options.seed = seed;
  options.server = server;
  options.friendPassword = friendPassword;
  options.userID = userID;
  options.matchTicket = matchTicket;
  Open(std::move(options));
  AutoSeats::AddComputerPlayers(match_->engine(), {seat, SeatKind::Random});  // this device's seat is on top
  match_->menu().gameObject().AddComponent<AutoSeats>();
  bool ended = Run();
  if (ended) Linger();
  match_->rooms().LeaveGame();
  return ended;
}

bool HeadlessMatch::Replay(const std::string& recordJson) {
  // The tables are loaded, so the record's cards can be checked.
  LocalMatch::Options options;
  options.kind = LocalMatchKind::Watch;
  Open(std::move(options));
  recordRefused_ = !ReplayLog::LogForSerializing::FromJson(recordJson, error_);
  if (recordRefused_) return false;
  match_->context().storedRecord = recordJson;
  match_->menu().fromReplay = true;
  return Run();
}

bool HeadlessMatch::Run() {
  GameEngine& engine = match_->engine();
  MainMenuManager& menu = match_->menu();
  match_->Start();
  started_ = lastFrame_ = std::chrono::steady_clock::now();
  int maxFrames = online_ ? MAX_FRAMES * 50 : MAX_FRAMES;
  for (frames_ = 0; frames_ < maxFrames && error_.empty(); ++frames_) {
    if (match_->ended()) return true;
    bool recordPlayed = menu.fromReplay && engine.state != StateEnum::STATE_PREGAME &&
                        engine.replayLog.pendingLog.empty() && !engine.inputBlocked();
    if (recordPlayed) {
      error_ = "the record ends before the match does";
      return false;
    }
    double step = FrameSeconds();
    if (online_ && std::chrono::duration<double>(lastFrame_ - started_).count() > MAX_ONLINE_SECONDS) break;
    host_.clock().Advance(step);
    host_.runtime().Tick(step);
  }
  if (error_.empty()) error_ = "the match stalled after " + std::to_string(frames_) + " frames";
  return false;
}

double HeadlessMatch::FrameSeconds() {
  if (!online_) return kFrameSeconds;
  online_->WaitForMessage(1);  // the other device's inputs come over the network
  auto now = std::chrono::steady_clock::now();
  double real = std::chrono::duration<double>(now - lastFrame_).count();
  lastFrame_ = now;
  // Animations run on a fast clock, but the turn timer runs in real time: the other device's
  // input takes real time to come, and no turn may time out while an input is on its way. A
  // frame that starts a turn's timer advances it by at most kOnlineFrameSeconds; one that plays
  // out animations while it runs, by kAnimatingFrameSeconds, what a person watching them loses.
  // The timer runs only while this device's own move is to come; input held back for an input's
  // animations then waits for nothing from the network.
  GameEngine& engine = match_->engine();
  bool searching = !engine.replayLog.Holds(RemoteCallType::TYPE_START_GAME);
  bool timerRunning = engine._timeSequence && engine._timeSequence->IsPlaying();
  bool animating = engine.inputShouldBeQueued() && !engine.catchingUpToServer && !engine.replayLog.awaitingCatchUp;
  if (searching || !match_->menu().connected()) return real;
  if (timerRunning) return animating ? std::max(real, kAnimatingFrameSeconds) : real;
  return kOnlineFrameSeconds;
}

void HeadlessMatch::Linger() {
  // The other device may still be catching up from the master's log.
  if (!online_ || !online_->isMasterClient()) return;
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(LINGER_SECONDS);
  while (online_->inRoom() && online_->roomPlayerCount() > 1 && std::chrono::steady_clock::now() < until) {
    online_->WaitForMessage(10);
    double step = FrameSeconds();
    host_.clock().Advance(step);
    host_.runtime().Tick(step);
  }
}

MatchSummary HeadlessMatch::Summary() const { return MatchSummary::Of(match_->engine(), match_->result()); }

ReplayLog::LogForSerializing HeadlessMatch::Record() const { return match_->engine().replayLog.Record(); }

}  // namespace korvath
