#include "scene/LocalMatch.h"

#include "cards/GameData.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/GameRewardType.h"
#include "engine/GameStatsDialog.h"
#include "engine/SubtractiveRandom.h"
#include "metagame/AllianceManager.h"
#include "opponents/RoomMatchmaker.h"
#include "platform/network/OfflineRoomService.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/sprites/SpriteRegistry.h"
#include "platform/ui/EventSystem.h"
#include "presentation/AudioManager.h"
#include "presentation/DialogManager.h"
#include "scene/MatchManagers.h"
#include "scene/MatchSprites.h"
#include "scene/MatchmakingPanel.h"
#include "scripted/CampaignLevel.h"
#include "scripted/CampaignManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

constexpr int kSeasonedPlayerGames = 11;  // the profile is no new player: no adjusted first draft

}  // namespace

LocalMatch::LocalMatch(Runtime& runtime, SpriteRegistry& sprites, Options options)
    : runtime_(runtime), options_(std::move(options)) {
  MatchManagers::Options managerOptions;
  managerOptions.tables = options_.tables;
  managerOptions.botNamesTable = options_.botNamesTable;
  managerOptions.seed = options_.seed;
  managerOptions.allCardsUnlocked = options_.allCardsUnlocked;
  managerOptions.seats = options_.kind == LocalMatchKind::PassAndPlay ? MatchSeats::PassAndPlay
                         : options_.kind == LocalMatchKind::Online    ? MatchSeats::Online
                                                                      : MatchSeats::OneDevice;
  managerOptions.userID = options_.userID;
  managerOptions.displayName = "Player 1";
  managerOptions.completedSoloGames = kSeasonedPlayerGames;
  managerOptions.makeSound = options_.makeSound;
  managerOptions.makeMusic = options_.makeMusic;
  managerOptions.metagame = options_.profile != nullptr;
  managerOptions.profile = options_.profile;
  MatchManagers managers = MatchManagers::Build(runtime_, sprites, managerOptions);
  context_ = managers.context;
  events_ = managers.events;
  menu_ = managers.menu;
  if (options_.profile) {
    // The match books its win for the alliance, as the menus' manager would.
    auto* alliances = menu_->gameObject().AddComponent<AllianceManager>();
    alliances->allianceData = options_.alliance;
  }
  bool online = options_.kind == LocalMatchKind::Online;
  // Waits the full time before a disguised game; a profile keeps its own count.
  if (!options_.profile) menu_->user.completedMPGames = kSeasonedPlayerGames;
  GameData* data = managers.data;
  if (online && options_.server) {
    auto client = std::make_unique<WebSocketRoomClient>(runtime_, *options_.server);
    client->SetMatchTicket(options_.matchTicket);
    room_ = std::move(client);
  } else
    room_ = std::make_unique<OfflineRoomService>(runtime_);
  rooms_ = Ref<RoomMatchmaker>(menu_->gameObject().AddComponent<RoomMatchmaker>());
  rooms_->service = room_.get();
  rooms_->shell = Ref<MainMenuManager>(menu_);
  menu_->roomMatchmaker = rooms_;

  scene_ = MatchScene::Build(runtime_);
  if (online) MatchmakingPanel::Build(*scene_.dialogLayer, *menu_);
  // With a profile the engine hands the end to the metagame.
  if (!options_.profile)
    GameEngine::handleGameOver = [this](GameResult result, const std::string& other) { HandleGameOver(result, other); };
  runtime_.Tick(0);  // the managers and the engine start; the engine makes its players

  std::vector<std::string> rivalIDs;
  for (const Rival& rival : data->rivals) rivalIDs.push_back(rival.rivalID);
  MatchSprites::Declare(sprites, rivalIDs);
  // A campaign level: its computer player, at the level's strength, plays its rival.
  if (CampaignLevel* level = CampaignManager::instance->GetCampaignLevelByID(options_.campaignLevelID)) {
    engine().campaignLevel = level;
    options_.rivalIDs[1] = level->aiRivalID;
    engine().GetPlayerByLocation(1)->AddAI(level->aiDifficulty, std::nullopt);
  }
  // The seats' rivals as the shell's loadout hands them to the match set-up.
  if (options_.profile && options_.rivalIDs[0].empty()) options_.rivalIDs[0] = menu_->user.rivalID();
  const std::array<std::string, 2> seated = SeatRivals(options_, rivalIDs);
  menu_->user.SetRivalIDWithoutSavingLocally(seated[0]);
  menu_->secondSeatRivalID = seated[1];
}

LocalMatch::~LocalMatch() {
  context_->handleGameOver = nullptr;
  if (rooms_) {
    rooms_->service->RemoveCallbackTarget(rooms_.Get());
    rooms_->service = nullptr;  // the room service goes with the match
  }
}

void LocalMatch::Start() {
  if (AudioManager::instance) AudioManager::instance->CheckAndStartOrStopMusic();  // on unless switched off
  // The master deals the match seed from the context; the automatic choices come out the same
  // too, and so do the computer player's.
  if (options_.seed) {
    GameRandom::SetSeed(*options_.seed, false);
    Random::InitState(static_cast<uint32_t>(*options_.seed));
  }
  if (options_.kind != LocalMatchKind::Online) {
    // The room manager joins the local room with both network players; offline that is done at
    // once. The shell's offline set-up (a running tutorial stopped) happened before this scene.
    menu_->attemptingToPlay = true;
    rooms_->ConnectOffline();
    room_->Pump();
    return;
  }
  rooms_->privateRoomName = options_.friendPassword;
  menu_->attemptingToPlay = true;
  rooms_->MPPlay();
}

GameStatsDialog* LocalMatch::statsDialog() const {
  SceneObject* layer = DialogManager::instance ? DialogManager::instance->gameDialogsParent.Get() : nullptr;
  return layer ? layer->GetComponentInChildren<GameStatsDialog>() : nullptr;
}

std::array<std::string, 2> LocalMatch::SeatRivals(const Options& options, const std::vector<std::string>& tableIDs) {
  std::array<std::string, 2> seated = options.rivalIDs;
  const int n = static_cast<int>(tableIDs.size());
  // A generator of its own: the match's replayable draws and the automatic choices stay as they are.
  SubtractiveRandom fromSeed(options.seed.value_or(0));
  // Without a seed to draw from the seat below stays open: the match set-up draws the computer's
  // rival, and pass and play takes the table's second.
  std::array<int, 2> drawn{0, n};
  if (options.rivalsFromSeed && options.seed && n > 1) {
    drawn[0] = fromSeed.Range(0, n);
    drawn[1] = fromSeed.Range(0, n - 1);
    if (drawn[1] >= drawn[0]) ++drawn[1];  // two different rivals
  }
  for (int location = 0; location < 2; ++location)
    if (seated[location].empty() && drawn[location] < n) seated[location] = tableIDs[drawn[location]];
  return seated;
}

std::string LocalMatch::GameOverTitle(GameResult result, const std::string& topPlayerName, const std::string& otherPlayerName,
                                      bool opponentLeft) {
  switch (result) {
    case GameResult::WON: return topPlayerName + (opponentLeft ? " wins (" + otherPlayerName + " forfeit)" : " wins");
    case GameResult::LOST: return otherPlayerName + " wins";
    case GameResult::TIED: return "Tie Game!";
    case GameResult::FORFEIT: return otherPlayerName + " wins (" + topPlayerName + " forfeit)";
    case GameResult::OPPONENT_FORFEIT_EARLY: return otherPlayerName + " Left Early";
  }
  return "";
}

void LocalMatch::HandleGameOver(GameResult result, const std::string& otherPlayerName) {
  // A campaign level books its outcome before the results are shown (a replay books nothing).
  const MatchLevel* level = engine().campaignLevel;
  if (level && !menu_->fromReplay) {
    level->HandleGameOver(result, [this, result, otherPlayerName] { ShowResults(result, otherPlayerName); });
    return;
  }
  ShowResults(result, otherPlayerName);
}

void LocalMatch::ShowResults(GameResult result, const std::string& otherPlayerName) {
  result_ = result;
  Player* opponent = engine().GetRemotePlayer();
  std::string title = GameOverTitle(result, engine().GetLocalPlayer()->playerName(), otherPlayerName,
                                    opponent && opponent->leftGame);
  DialogManager::instance->ShowGameStatsDialog(title, "", "Okay", 0, false, result, GameRewardType::LOW);
  engine().LogEndOfRound();  // a one-device match has no reward to wait for
}

}  // namespace korvath
