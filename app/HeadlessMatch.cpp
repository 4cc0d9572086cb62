#include "app/HeadlessMatch.h"

#include <fstream>
#include <sstream>

#include "app/AutoSeats.h"
#include "cards/GameData.h"
#include "engine/GameEngine.h"
#include "platform/runtime/Log.h"
#include "scene/LocalMatch.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

constexpr double kFrameSeconds = 60;  // longer than any animation, pause or status message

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
  for (auto [name, text] : {std::pair{"cards.csv", &tables.cards}, std::pair{"rivals.csv", &tables.rivals},
                            std::pair{"botnames.txt", &tables.botNames}})
    if (!ReadFile(dir / name, *text)) {
      error = "cannot read " + (dir / name).string();
      return std::nullopt;
    }
  ReadFile(dir / "wordlist.txt", tables.wordList);
  // Refused before any match starts, in the window as well as without one.
  std::vector<std::string> problems = GameData::TableProblems(tables.cards, tables.rivals);
  if (!problems.empty()) {
    error = "the tables in " + dir.string() + " are refused: " + problems.front();
    if (problems.size() > 1) error += " (and " + std::to_string(problems.size() - 1) + " more)";
    return std::nullopt;
  }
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

void HeadlessMatch::Open(std::optional<int32_t> seed, const std::array<std::string, 2>& rivalIDs, bool rivalsFromSeed,
                         const std::string& levelID) {
  LocalMatch::Options options;
  options.campaignLevelID = levelID;
  options.rivalIDs = rivalIDs;
  options.rivalsFromSeed = rivalsFromSeed;
  options.kind = LocalMatchKind::Watch;
  options.cardsTable = tables_.cards;
  options.rivalsTable = tables_.rivals;
  options.botNamesTable = tables_.botNames;
  options.seed = seed;
  match_ = std::make_unique<LocalMatch>(host_.runtime(), sprites_, std::move(options));
}

bool HeadlessMatch::Play(int32_t seed, const SeatKinds& seats, const std::array<std::string, 2>& rivalIDs) {
  Open(seed, rivalIDs, true);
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
  Open(seed, {}, true, levelID);
  if (!match_->engine().campaignLevel) {
    levelRefused_ = true;
    error_ = "unknown campaign level " + levelID;
    return false;
  }
  AutoSeats::AddComputerPlayers(match_->engine(), {seat0, SeatKind::Random});
  match_->menu().gameObject().AddComponent<AutoSeats>();
  return Run();
}

bool HeadlessMatch::Replay(const std::string& recordJson) {
  Open(std::nullopt, {}, false);  // the tables are loaded, so the record's cards can be checked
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
  for (frames_ = 0; frames_ < MAX_FRAMES && error_.empty(); ++frames_) {
    if (match_->ended()) return true;
    bool recordPlayed = menu.fromReplay && engine.state != StateEnum::STATE_PREGAME &&
                        engine.replayLog.pendingLog.empty() && !engine.inputBlocked();
    if (recordPlayed) {
      error_ = "the record ends before the match does";
      return false;
    }
    host_.clock().Advance(kFrameSeconds);
    host_.runtime().Tick(kFrameSeconds);
  }
  if (error_.empty()) error_ = "the match stalled after " + std::to_string(frames_) + " frames";
  return false;
}

MatchSummary HeadlessMatch::Summary() const { return MatchSummary::Of(match_->engine(), match_->result()); }

ReplayLog::LogForSerializing HeadlessMatch::Record() const { return match_->engine().replayLog.Record(); }

}  // namespace korvath
