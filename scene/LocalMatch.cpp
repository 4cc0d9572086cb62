#include "scene/LocalMatch.h"

#include "cards/GameData.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/GameStatsDialog.h"
#include "metagame/GameRewardType.h"
#include "opponents/PhotonNetworkManager.h"
#include "platform/network/OfflineRoomService.h"
#include "platform/runtime/Runtime.h"
#include "platform/sprites/SpriteRegistry.h"
#include "platform/ui/EventSystem.h"
#include "presentation/DialogManager.h"
#include "scene/CardTemplates.h"
#include "scene/MatchManagers.h"
#include "scene/MatchSprites.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

constexpr int kSeasonedPlayerGames = 11;  // the profile is no new player: no adjusted first draft
constexpr const char* kSeatNames[2] = {"Player 1", "Player 2"};

}  // namespace

LocalMatch::LocalMatch(Runtime& runtime, SpriteRegistry& sprites, Options options)
    : runtime_(runtime), options_(std::move(options)) {
  MatchManagers::Options managerOptions;
  managerOptions.cardsTable = options_.cardsTable;
  managerOptions.rivalsTable = options_.rivalsTable;
  managerOptions.botNamesTable = options_.botNamesTable;
  managerOptions.seed = options_.seed;
  managerOptions.userID = options_.userID;
  managerOptions.displayName = kSeatNames[0];
  managerOptions.completedSoloGames = kSeasonedPlayerGames;
  managerOptions.makeSound = options_.makeSound;
  MatchManagers managers = MatchManagers::Build(runtime_, sprites, managerOptions);
  context_ = managers.context;
  events_ = managers.events;
  menu_ = managers.menu;
  bool online = options_.kind == LocalMatchKind::Online;
  menu_->isOfflineGame = !online;
  menu_->isLocalFriendGame = options_.kind == LocalMatchKind::PassAndPlay;
  menu_->user.completedMPGames = kSeasonedPlayerGames;  // waits the full time before a disguised game
  GameData* data = managers.data;
  if (online && options_.server) room_ = std::make_unique<WebSocketRoomClient>(runtime_, *options_.server);
  else room_ = std::make_unique<OfflineRoomService>(runtime_);
  rooms_ = Ref<PhotonNetworkManager>(menu_->gameObject().AddComponent<PhotonNetworkManager>());
  rooms_->service = room_.get();
  rooms_->shell = Ref<MainMenuManager>(menu_);
  menu_->photonNetworkManager = rooms_;

  scene_ = MatchScene::Build(runtime_);
  GameEngine::handleGameOver = [this](GameResult result, const std::string& other) { HandleGameOver(result, other); };
  runtime_.Tick(0);  // the managers and the engine start; the engine makes its players

  std::vector<std::string> rivalIDs;
  for (const Rival& rival : data->rivals) rivalIDs.push_back(rival.rivalID);
  MatchSprites::Declare(sprites, rivalIDs);
  for (int location = 0; location < 2; ++location) {
    Player* player = engine().GetPlayerByLocation(location);
    player->SetPlayerName(kSeatNames[location]);
    // Online both devices must deal every seat alike: until the ready exchange carries the
    // rivals into the set-up, both seats take the first one.
    size_t rivalIndex = online ? 0 : location;
    if (rivalIDs.size() <= rivalIndex) continue;
    const Rival& rival = data->rivals[rivalIndex];
    player->rivalID = rival.rivalID;
    // The large rival card shows the seat's rival; the player finds it made and keeps it.
    SceneObject* card = runtime_.Instantiate(player->rivalCardTemplate, player->rivalFaceLargeParent.Get());
    card->SetLocalPosition({0, 0});
    CardTemplates::ShowRival(*card, Rival::RivalIDToSpriteKey(rival.rivalID), rival.rivalName);
  }
}

LocalMatch::~LocalMatch() {
  context_->handleGameOver = nullptr;
  if (rooms_) {
    rooms_->service->RemoveCallbackTarget(rooms_.Get());
    rooms_->service = nullptr;  // the room service goes with the match
  }
}

void LocalMatch::Start() {
  // The master deals the match seed from the context; the automatic choices come out the same too.
  if (options_.seed) GameRandom::SetSeed(*options_.seed, false);
  if (options_.kind != LocalMatchKind::Online) {
    menu_->SetupForOfflineGame();  // the room manager joins the local room with both network players
    return;
  }
  rooms_->privateRoomName = options_.friendPassword;
  menu_->attemptingToPlay = true;
  rooms_->MPPlay();
}

std::string LocalMatch::GameOverTitle(GameResult result, const std::string& otherPlayerName, bool opponentLeft) {
  switch (result) {
    case GameResult::WON: return opponentLeft ? "You Won! (Forfeit)" : "You Won!";
    case GameResult::LOST: return otherPlayerName + " Won";
    case GameResult::TIED: return "Tie Game!";
    case GameResult::FORFEIT: return "You Forfeit";
    case GameResult::OPPONENT_FORFEIT_EARLY: return "Opponent Left Early";
  }
  return "";
}

void LocalMatch::HandleGameOver(GameResult result, const std::string& otherPlayerName) {
  result_ = result;
  Player* opponent = engine().GetRemotePlayer();
  std::string title = GameOverTitle(result, otherPlayerName, opponent && opponent->leftGame);
  DialogManager& dialogs = *DialogManager::instance;
  dialogs.ShowGameStatsDialog(title, "", "Okay", 0, false, result, GameRewardType::LOW);
  statsDialog_ = dialogs.gameDialogsParent->GetComponentInChildren<GameStatsDialog>();
}

}  // namespace korvath
