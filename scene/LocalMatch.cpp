#include "scene/LocalMatch.h"

#include "cards/GameData.h"
#include "cards/Player.h"
#include "engine/AnimationManager2.h"
#include "engine/GameEngine.h"
#include "engine/GameStatsDialog.h"
#include "engine/NetworkPlayer.h"
#include "metagame/GameRewardType.h"
#include "opponents/PhotonNetworkManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/network/NetworkView.h"
#include "platform/network/OfflineRoomService.h"
#include "platform/runtime/Runtime.h"
#include "platform/sprites/SpriteRegistry.h"
#include "platform/ui/EventSystem.h"
#include "presentation/AudioManager.h"
#include "presentation/DialogManager.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/FocusManager.h"
#include "presentation/ObjectPoolManager.h"
#include "presentation/SpriteReferences.h"
#include "presentation/TooltipManager.h"
#include "scene/CardTemplates.h"
#include "scene/MatchSounds.h"
#include "scene/MatchSprites.h"
#include "scripted/TutorialManager.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

constexpr const char* kNetworkPlayerTemplate = "NetworkPlayer";
constexpr int kSeasonedPlayerGames = 11;  // the profile is no new player: no adjusted first draft
constexpr const char* kSeatNames[2] = {"Player 1", "Player 2"};

AudioClipPtr SilentClip(const std::string& key) { return std::make_shared<const AudioClip>(AudioClip{key, 0}); }

}  // namespace

LocalMatch::LocalMatch(Runtime& runtime, SpriteRegistry& sprites, Options options)
    : runtime_(runtime), options_(std::move(options)) {
  NetworkPlayer::Init();
  runtime_.RegisterTemplate(kNetworkPlayerTemplate, [](SceneObject& root) {
    root.AddComponent<NetworkView>();
    root.AddComponent<NetworkPlayer>();
  });

  SceneObject* managers = runtime_.CreateObject("Managers");
  events_ = managers->AddComponent<EventSystem>();
  menu_ = managers->AddComponent<MainMenuManager>();
  bool online = options_.kind == LocalMatchKind::Online;
  menu_->isOfflineGame = !online;
  menu_->isLocalFriendGame = options_.kind == LocalMatchKind::PassAndPlay;
  menu_->user.userID = options_.userID;
  menu_->user.displayName = kSeatNames[0];
  menu_->user.completedSoloGames = kSeasonedPlayerGames;
  menu_->user.completedMPGames = kSeasonedPlayerGames;
  if (online && options_.server) room_ = std::make_unique<WebSocketRoomClient>(runtime_, *options_.server);
  else room_ = std::make_unique<OfflineRoomService>(runtime_);
  rooms_ = Ref<PhotonNetworkManager>(managers->AddComponent<PhotonNetworkManager>());
  rooms_->service = room_.get();
  rooms_->shell = Ref<MainMenuManager>(menu_);
  menu_->photonNetworkManager = rooms_;
  managers->AddComponent<TutorialManager>();
  managers->AddComponent<MetricsManager>();
  managers->AddComponent<AnimationManager2>();
  auto* pools = managers->AddComponent<ObjectPoolManager>();
  pools->cardTemplate = CardTemplates::CARD;
  pools->statTemplate = CardTemplates::STAT;
  pools->floatingTextTemplate = CardTemplates::FLOATING_TEXT;
  managers->AddComponent<SpriteReferences>()->registry = &sprites;
  managers->AddComponent<FlyingIconManager>();
  managers->AddComponent<FocusManager>();
  managers->AddComponent<TooltipManager>();
  managers->AddComponent<DialogManager>();
  auto* data = managers->AddComponent<GameData>();
  data->cardsData = options_.cardsTable;
  data->rivalsData = options_.rivalsTable;
  data->usernamesData = options_.botNamesTable;

  SceneObject* audioObject = managers->CreateChild("Audio");
  auto* audio = audioObject->AddComponent<AudioManager>();
  audio->effectsSource = audioObject->AddComponent<AudioSource>();
  audio->warningSource = audioObject->AddComponent<AudioSource>();
  MatchSounds::Assign(*audio, options_.makeSound ? options_.makeSound : SilentClip);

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
    // rivals, both seats take the first one.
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
  if (rooms_) {
    rooms_->service->RemoveCallbackTarget(rooms_.Get());
    rooms_->service = nullptr;  // the room service goes with the match
  }
  GameEngine::handleGameOver = nullptr;
  GameRandom::fixedMatchSeed.reset();
  AnimationManager2::speedMultiplier = 1;
  AnimationManager2::CATCHING_UP = AnimationManager2::FORFEITING = AnimationManager2::MULTI_ANIMATION = false;
  NetworkPlayer::Init();
}

void LocalMatch::Start() {
  if (options_.seed) {
    GameRandom::fixedMatchSeed = *options_.seed;
    GameRandom::SetSeed(*options_.seed, false);  // the automatic choices come out the same too
  }
  if (options_.kind != LocalMatchKind::Online) {
    menu_->SetupForOfflineGame();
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
