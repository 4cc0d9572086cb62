#include "app/HeadlessMatch.h"

#include <fstream>
#include <sstream>

#include "app/AutoSeats.h"
#include "cards/GameData.h"
#include "cards/Player.h"
#include "engine/AnimationManager2.h"
#include "engine/GameEngine.h"
#include "engine/GameRandom.h"
#include "engine/NetworkPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/network/NetworkView.h"
#include "platform/network/OfflineRoomService.h"
#include "platform/runtime/Log.h"
#include "presentation/AudioManager.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/ObjectPoolManager.h"
#include "presentation/SpriteReferences.h"
#include "scene/CardTemplates.h"
#include "scene/MatchScene.h"
#include "scripted/TutorialManager.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

constexpr double kFrameSeconds = 60;  // longer than any animation, pause or status message
constexpr const char* kNetworkPlayerTemplate = "NetworkPlayer";
constexpr int kSeasonedPlayerGames = 11;  // the local profile is no new player: no adjusted first draft

// Nothing is drawn without a window, so no sprite set is loaded: the sprite lookups that find
// nothing are expected there.
bool IsSpriteMiss(const std::string& line) { return line.rfind("<color=red>sprite reference ", 0) == 0; }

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
  return tables;
}

HeadlessMatch::HeadlessMatch(const MatchTables& tables) {
  NetworkPlayer::Init();
  IAudioDevice::SetCurrent(&audioDevice_);
  logCallback_ = Log::AddCallback([this](LogLevel level, const std::string& message, const std::string&) {
    bool failure = level == LogLevel::Error || (message.rfind("<color=red>", 0) == 0 && !IsSpriteMiss(message));
    if (failure && error_.empty()) error_ = message;
  });
  Runtime& rt = host_.runtime();
  rt.RegisterTemplate(kNetworkPlayerTemplate, [](SceneObject& root) {
    root.AddComponent<NetworkView>();
    root.AddComponent<NetworkPlayer>();
  });

  SceneObject* managers = rt.CreateObject("Managers");
  menu_ = managers->AddComponent<MainMenuManager>();
  menu_->isOfflineGame = true;
  menu_->user.userID = "player";
  menu_->user.displayName = "Player";
  menu_->user.completedSoloGames = kSeasonedPlayerGames;
  managers->AddComponent<TutorialManager>();
  managers->AddComponent<MetricsManager>();
  managers->AddComponent<AnimationManager2>();
  auto* pools = managers->AddComponent<ObjectPoolManager>();
  pools->cardTemplate = CardTemplates::CARD;
  pools->statTemplate = CardTemplates::STAT;
  pools->floatingTextTemplate = CardTemplates::FLOATING_TEXT;
  managers->AddComponent<SpriteReferences>()->registry = &sprites_;
  managers->AddComponent<FlyingIconManager>();
  auto* data = managers->AddComponent<GameData>();
  data->cardsData = tables.cards;
  data->rivalsData = tables.rivals;
  data->usernamesData = tables.botNames;
  auto* audio = managers->AddComponent<AudioManager>();
  audio->effectsSource = managers->AddComponent<AudioSource>();

  engine_ = MatchScene::Build(rt).engine;
  GameEngine::handleGameOver = [this](GameResult result, const std::string&) { result_ = result; };
  host_.RunFrame();  // the engine starts and makes its players
  // The default rival and the default second rival of the table.
  const char* names[2] = {"Player 1", "Player 2"};
  for (int location = 0; location < 2; ++location) {
    Player* player = engine_->GetPlayerByLocation(location);
    player->SetPlayerName(names[location]);
    if (static_cast<int>(data->rivals.size()) > location) player->rivalID = data->rivals[location].rivalID;
  }
}

HeadlessMatch::~HeadlessMatch() {
  Log::RemoveCallback(logCallback_);
  GameEngine::handleGameOver = nullptr;
  GameRandom::fixedMatchSeed.reset();
  IAudioDevice::SetCurrent(nullptr);
  AnimationManager2::speedMultiplier = 1;
  AnimationManager2::CATCHING_UP = AnimationManager2::FORFEITING = AnimationManager2::MULTI_ANIMATION = false;
  NetworkPlayer::Init();
}

bool HeadlessMatch::Play(int32_t seed) {
  GameRandom::fixedMatchSeed = seed;
  GameRandom::SetSeed(seed, false);  // the automatic choices too come out the same every time
  menu_->gameObject().AddComponent<AutoSeats>();
  bool ended = Run();
  GameRandom::fixedMatchSeed.reset();
  return ended;
}

bool HeadlessMatch::Replay(const std::string& recordJson) {
  if (!ReplayLog::LogForSerializing::FromJson(recordJson, error_)) return false;
  std::string builtIn = ReplayLog::storedRecord;
  ReplayLog::storedRecord = recordJson;
  menu_->fromReplay = true;
  bool ended = Run();
  ReplayLog::storedRecord = builtIn;
  return ended;
}

bool HeadlessMatch::Run() {
  room_ = std::make_unique<OfflineRoomService>(host_.runtime());
  room_->SetOfflineMode(true);
  room_->JoinRandomRoom(2, {}, "");
  room_->Instantiate(kNetworkPlayerTemplate, {}, 0);
  room_->Instantiate(kNetworkPlayerTemplate, {}, 0);
  for (frames_ = 0; frames_ < MAX_FRAMES && error_.empty(); ++frames_) {
    if (engine_->state == StateEnum::STATE_POSTGAME) return true;
    bool recordPlayed = menu_->fromReplay && engine_->state != StateEnum::STATE_PREGAME &&
                        engine_->replayLog.pendingLog.empty() && !engine_->inputBlocked();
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

MatchSummary HeadlessMatch::Summary() const { return MatchSummary::Of(*engine_, result_); }

ReplayLog::LogForSerializing HeadlessMatch::Record() const { return engine_->replayLog.Record(); }

}  // namespace korvath
