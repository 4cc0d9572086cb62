/*
 * Builds what a match needs before its screen exists and connects it. Build installs a fresh
 * context in the runtime, puts the managers on one object, copies the caller's options into them
 * and returns borrowed pointers to those that later code reaches for. It then fills the function
 * slots of PresentationSeams and CardSeams, through which those parts call the rest.
 * MatchScene::Build must follow, because it gives templates and layers only to managers that
 * already exist.
 */
#include "scene/MatchManagers.h"

#include <memory>

#include "cards/Card.h"
#include "cards/CardSeams.h"
#include "cards/GameData.h"
#include "cards/RarityEnum.h"
#include "cards/Rival.h"
#include "engine/AnimationManager.h"
#include "engine/MatchContext.h"
#include "engine/NetworkPlayer.h"
#include "metagame/LocalStorageManager.h"
#include "metagame/MetagameManager.h"
#include "metagame/QuestManager.h"
#include "opponents/ComputerPlayers.h"
#include "opponents/EmoticonManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/network/NetworkView.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/EventSystem.h"
#include "presentation/AudioManager.h"
#include "presentation/DialogManager.h"
#include "presentation/FPSDisplay.h"
#include "presentation/FloatAnimate.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/FocusManager.h"
#include "presentation/InputHelper.h"
#include "presentation/ObjectPoolManager.h"
#include "presentation/PresentationSeams.h"
#include "presentation/SpriteReferences.h"
#include "presentation/TooltipManager.h"
#include "scene/CardTemplates.h"
#include "scene/MatchSounds.h"
#include "scripted/CampaignManager.h"
#include "scripted/TutorialManager.h"
#include "services/ExceptionLogger.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "services/UserStatsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

// Returns a new clip for each key rather than null, so the audio manager's slots are filled even
// in a run without sound.
AudioClipPtr SilentClip(const std::string& key) { return std::make_shared<const AudioClip>(AudioClip{key, 0}); }

}  // namespace

MatchManagers MatchManagers::Build(Runtime& runtime, SpriteRegistry& sprites, const Options& options) {
  MatchManagers made;
  auto context = std::make_unique<MatchContext>(MatchContext::Setup{options.seed, options.allCardsUnlocked});
  // The raw pointer is taken before the move, which leaves the local unique_ptr empty; after that
  // the runtime owns the context and made.context only borrows it.
  made.context = context.get();
  runtime.SetContext(std::move(context));
  runtime.RegisterTemplate(NETWORK_PLAYER_TEMPLATE, [](SceneObject& root) {
    root.AddComponent<NetworkView>();
    root.AddComponent<NetworkPlayer>();
  });

  SceneObject* managers = runtime.CreateObject("Managers");
  made.events = managers->AddComponent<EventSystem>();
  made.menu = managers->AddComponent<MainMenuManager>();
  // Online sets both flags false, OneDevice sets offline alone, and PassAndPlay sets both, so a
  // pass-and-play match also counts as offline.
  made.menu->isOfflineGame = options.seats != MatchSeats::Online;
  made.menu->isLocalFriendGame = options.seats == MatchSeats::PassAndPlay;
  // A given profile wins as a whole: the userID, displayName and completedSoloGames of the options
  // are then ignored.
  if (options.profile) {
    made.menu->user = *options.profile;
  } else {
    made.menu->user.userID = options.userID;
    made.menu->user.displayName = options.displayName;
    made.menu->user.completedSoloGames = options.completedSoloGames;
  }
  managers->AddComponent<EmoticonManager>();
  managers->AddComponent<ComputerPlayers>();
  managers->AddComponent<TutorialManager>();
  managers->AddComponent<CampaignManager>();
  managers->AddComponent<MetricsManager>();
  managers->AddComponent<ExceptionLogger>();  // the runtime's errors reach the error log each frame
  managers->AddComponent<AnimationManager>();
  made.pools = managers->AddComponent<ObjectPoolManager>();
  made.pools->cardTemplate = CardTemplates::CARD;
  made.pools->statTemplate = CardTemplates::STAT;
  made.pools->floatingTextTemplate = CardTemplates::FLOATING_TEXT;
  managers->AddComponent<SpriteReferences>()->registry = &sprites;
  managers->AddComponent<FlyingIconManager>();
  managers->AddComponent<FocusManager>();
  managers->AddComponent<TooltipManager>()->hoverShows = true;  // the mouse shows tips by resting on a thing
  managers->AddComponent<DialogManager>();
  managers->AddComponent<FPSDisplay>();
  managers->AddComponent<InputHelper>();
  made.data = managers->AddComponent<GameData>();
  made.data->tables = options.tables;
  made.data->usernamesData = options.botNamesTable;
  if (options.metagame) {
    managers->AddComponent<LocalStorageManager>();
    managers->AddComponent<MetagameManager>();
    managers->AddComponent<QuestManager>();
    managers->AddComponent<UserStatsManager>();
  }

  SceneObject* audioObject = managers->CreateChild("Audio");
  made.audio = audioObject->AddComponent<AudioManager>();
  // Effects, warnings and music each get their own source, so the music volume set below leaves
  // the other two alone.
  made.audio->effectsSource = audioObject->AddComponent<AudioSource>();
  made.audio->warningSource = audioObject->AddComponent<AudioSource>();
  made.audio->musicSource = audioObject->AddComponent<AudioSource>();
  made.audio->musicSource->SetVolume(MatchSounds::MUSIC_VOLUME);
  // A missing sound maker falls back to silent clips, so Assign has a function it can call; a
  // missing music maker instead leaves the playlist untouched.
  MatchSounds::Assign(*made.audio, options.makeSound ? options.makeSound : SilentClip);
  if (options.makeMusic) MatchSounds::AssignMusic(*made.audio, options.makeMusic);

  // What the presentation asks of the other parts, in every scene.
  PresentationSeams::startFloatAnimation = [](SceneObject& object) {
    if (FloatAnimate* rise = object.GetComponent<FloatAnimate>()) rise->Animate();
  };
  // These slots are static and outlive this call, so the lambdas capture nothing: they look up
  // components and managers when called, and a second Build simply replaces them.
  PresentationSeams::stopFloatAnimation = [](SceneObject& object) {
    if (FloatAnimate* rise = object.GetComponent<FloatAnimate>()) rise->Stop();
  };
  PresentationSeams::showRivalCard = [](SceneObject& card, const Rival& rival) {
    CardTemplates::ShowRival(card, Rival::RivalIDToSpriteKey(rival.rivalID), rival.rivalName);
  };
  // The science a card of a rarity costs to craft, which ".sN." codes show; starters cost none.
  PresentationSeams::scienceCostOfRarity = [](RarityEnum rarity) -> std::optional<int> {
    // Costs are stored from rarity value 1 upward: value 1 reads entry 0, and with three entries
    // value 3 reads entry 2 while 4 gives nullopt. Value 0 is stopped before the subtraction,
    // which would wrap the unsigned index. The table is static, so this works without a
    // MetagameManager component.
    const size_t index = static_cast<size_t>(rarity);
    if (index < 1 || index > MetagameManager::scienceCostPerRarity.size()) return std::nullopt;
    return MetagameManager::scienceCostPerRarity[index - 1];
  };
  // Crafting goes to the backend client, which books it in the save while offline.
  CardSeams::craftCard = [](int science, const std::string& cardID, std::function<void(bool)> onComplete) {
    // With no backend client the answer is false at once, so the caller's callback must be ready
    // to run before craftCard returns.
    if (BackendClient* backend = BackendClient::instance) backend->CraftCard(science, cardID, std::move(onComplete));
    else onComplete(false);
  };
  CardSeams::unlockedCardCount = [] {
    return MainMenuManager::instance ? static_cast<int>(MainMenuManager::instance->user.unlockedCards().size()) : 0;
  };
  PresentationSeams::abilityHighlightOf = [](Card& card) { return card.gameObject().FindChild(CardTemplates::ABILITY_HIGHLIGHT); };
  PresentationSeams::canGoOffline = [] { return MainMenuManager::CanGoOffline(); };
  PresentationSeams::goOnline = [] {
    if (MainMenuManager::instance) MainMenuManager::instance->GoOnline();
  };
  return made;
}

}  // namespace korvath
