/*
 * Gathers metrics about the player and the running match, and decides when they are uploaded. User
 * events go out at once and are mirrored to the analytics client, while game events wait in a
 * queue until it passes its limit. Logging either kind also keeps the session alive: after a long
 * enough pause, the next event first reports the player as returned and starts a new session.
 * Replays log nothing.
 */
#include "services/MetricsManager.h"

#include "abilities/Ability.h"
#include "cards/Card.h"
#include "cards/DeckManager.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/NetworkPlayer.h"
#include "metagame/LocalStorageManager.h"
#include "opponents/AIPlayer.h"
#include "opponents/RoomMatchmaker.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneObject.h"
#include "scripted/CampaignLevel.h"
#include "scripted/TutorialManager.h"
#include "services/AnalyticsClient.h"
#include "services/BackendClient.h"
#include "shell/MainMenuManager.h"

namespace korvath {

namespace {

bool FromReplay() { return MainMenuManager::instance && MainMenuManager::instance->fromReplay; }
bool InTutorial() { return TutorialManager::instance && TutorialManager::instance->inTutorial(); }

// The fields every metric carries.
void FillCommon(MetricsEvent& event, const std::string& userID, const std::string& category, int value) {
  event.version = MainMenuManager::GAME_VERSION;
  event.timestamp = static_cast<int32_t>(GameEngine::UnixTimestamp(true));
  event.userID = userID;
  event.category = category;
  event.value = value;
  // Outside a visible match the ID stays absent and is uploaded as null.
  if (MainMenuManager::instance && MainMenuManager::instance->gameCanvasVisible() && GameEngine::instance)
    event.gameID = GameEngine::instance->gameID;
}

}  // namespace

MetricsManager::MetricsManager() {
  instance = this;
  MatchMetrics::instance = this;
  Restart();
}

MetricsManager::~MetricsManager() {
  // Cleared only while it still points here, so destroying an old manager does not unregister a
  // newer one.
  if (instance == this) instance = nullptr;
  if (MatchMetrics::instance == this) MatchMetrics::instance = nullptr;
}

/* LOGGING */

void MetricsManager::LogUserMetric(const std::string& category, int value, const std::string& sc,
                                   const std::string& ssc) {
  if (FromReplay()) return;
  MainMenuManager* menu = MainMenuManager::instance;
  UserMetricsEvent event;
  FillCommon(event, menu ? menu->user.userID : "", category, value);
  event.sc = sc;
  event.ssc = ssc;
  // This event skips the upload queue but still reaches the analytics client below.
  if (category != USER_EVENT_AppLoaded) userEvents.push_back(event);
  if (!userEvents.empty()) SaveMetricsToDatastore(true, false);
  AnalyticsClient::logEvent(category, sc, ssc, value, event.version);
  // A return is logged before its session starts, so continuing the session here would find the
  // old pause again and recurse without end.
  if (category != USER_EVENT_Return && category != USER_EVENT_Register) ContinueSession();
  if (category == USER_EVENT_FinishedGame && menu) {
    // sc is compared as a game type number in text form, the way LogUserGameMetric passes it.
    // Types not listed here raise neither counter.
    if (sc == "3" || sc == "2") {
      ++menu->user.completedMPGames;
    } else if (sc == "1" || sc == "5") {
      ++menu->user.completedSoloGames;
      if (LocalStorageManager::instance) LocalStorageManager::instance->SaveUser(menu->user);
    }
  }
  Log::Debug("LogUserMetric " + category + " " + sc + " " + std::to_string(value));
}

void MetricsManager::LogUserGameMetric(const std::string& category) {
  if (InTutorial() || FromReplay() || !GameEngine::instance) return;
  LogUserMetric(category, GameEngine::instance->GameTimeInSeconds(), std::to_string(GetGameType()),
                GetGameLevelID());
}

void MetricsManager::LogGameMetric(const std::string& userID, const std::string& category, int value, Card* card,
                                   Ability* ability, const std::string& overrideCardID) {
  MainMenuManager* menu = MainMenuManager::instance;
  GameEngine* engine = GameEngine::instance;
  if (!menu || !engine || menu->isOffline || menu->fromReplay || InTutorial()) return;
  Player* local = engine->GetLocalPlayer();
  NetworkPlayer* network = local ? local->networkPlayer.Get() : nullptr;
  // Online only the room master logs; an offline match logs on its one device.
  if (!network || (!network->isServer() && !network->isPlayingOffline())) return;

  GameMetricsEvent event;
  FillCommon(event, userID, category, value);
  event.gameType = GetGameType();
  // Outside the campaign the level is an empty string; leaving the field unset sends null instead.
  if (std::string level = GetGameLevelID(); !level.empty()) event.gameLevelID = level;
  event.round = engine->currentRound;
  event.turn = engine->turnsTaken;
  if (card) {
    event.cardID = card->cardID;
    event.cardType = card->type;
    event.cardPhase = DeckManager::PhaseEnumToString(card->phase);
    event.cardCulture = card->GetCurrentCulture();
    event.cardAttack = card->GetCurrentAttack();
    event.cardDurability = card->GetCurrentDurability();
    if (ability) {
      // abilityID is the ability's position in the card's list, so the third one is sent as 2. It
      // stays 0 when no ability is given.
      for (size_t i = 0; i < card->abilities.size(); ++i)
        if (card->abilities[i].Get() == ability) event.abilityID = static_cast<int>(i);
    }
  }
  // Comes after the card's fields so that the override wins; it also supplies an ID when no card
  // was passed.
  if (!overrideCardID.empty()) event.cardID = overrideCardID;
  gameEvents.push_back(std::move(event));
  if (gameEvents.size() > MAX_QUEUED_GAME_EVENTS) SaveMetricsToDatastore(false, true);
  ContinueSession();
}

// The queues go whether or not the backend client sends them.
void MetricsManager::SaveMetricsToDatastore(bool user, bool game) {
  auto upload = [](MetricsEventsForSerializing body) {
    if (BackendClient::instance) BackendClient::instance->SaveGameMetrics(body.ToJson(), nullptr);
  };
  if (user && !userEvents.empty()) {
    MetricsEventsForSerializing body;
    body.userEvents = std::move(userEvents);
    // A moved-from vector has unspecified contents, so the queue is reset explicitly, and before
    // the upload, so that anything logged meanwhile lands in a fresh queue.
    userEvents = {};
    upload(std::move(body));
  }
  if (game && !gameEvents.empty()) {
    MetricsEventsForSerializing body;
    body.gameEvents = std::move(gameEvents);
    gameEvents = {};
    upload(std::move(body));
  }
}

void MetricsManager::Restart() {
  gameEvents = {};
  userEvents = {};
}

/* THE MATCH */

int MetricsManager::GetGameType() const {
  // The order of the tests decides, since several flags can hold at once. A fake multiplayer game
  // that is also marked offline still counts as GAME_TYPE_FAKE_MP, and a tutorial wins over
  // everything.
  if (InTutorial()) return GAME_TYPE_TUTORIAL;
  const MainMenuManager* menu = MainMenuManager::instance;
  if (menu && menu->isLocalFriendGame) return GAME_TYPE_FRIEND_MP_LOCAL;
  if (menu && (!menu->isOfflineGame || menu->isFakeMPGame)) {
    if (menu->isFakeMPGame) return GAME_TYPE_FAKE_MP;
    bool privateRoom = menu->roomMatchmaker && !menu->roomMatchmaker->privateRoomName.empty();
    return privateRoom ? GAME_TYPE_FRIEND_MP : GAME_TYPE_MATCH_MP;
  }
  GameEngine* engine = GameEngine::instance;
  if (engine && engine->campaignLevel) return GAME_TYPE_CAMPAIGN;
  Player* second = engine ? engine->netPlayer1() : nullptr;
  AIPlayer* ai = second ? second->GetComponent<AIPlayer>() : nullptr;
  // An exact float comparison: only 0.4f counts as normal. Any other difficulty, or a second
  // player without an AI, gives GAME_TYPE_SOLO_HARD.
  return ai && ai->difficulty == 0.4f ? GAME_TYPE_SOLO_NORMAL : GAME_TYPE_SOLO_HARD;
}

std::string MetricsManager::GetGameLevelID() const {
  if (GetGameType() != GAME_TYPE_CAMPAIGN) return "";
  // The campaign type is returned only when the engine and its campaign level exist, so neither is
  // tested again.
  return GameEngine::instance->campaignLevel->levelID();
}

/* SESSION */

void MetricsManager::LogUserRegistration() {
  LogUserMetric(USER_EVENT_Register, 1, MainMenuManager::GetVendor(), "");
  StartSession();
}

void MetricsManager::LogUserReturn(bool updateUserProperty) {
  const auto idle = std::chrono::minutes(NEW_SESSION_MINUTES);
  // Within a running session a short pause is no return. With no session there is no time to
  // compare, so the return is always logged.
  if (timeOfLastUserEventInSession && GameEngine::Now(true) - *timeOfLastUserEventInSession < idle) return;
  int64_t today = GameEngine::UnixTimestampAtStartOfDay(0);
  int64_t created = MainMenuManager::instance ? MainMenuManager::instance->user.created : 0;
  int64_t createdDay = GameEngine::StartOfDay(created);
  // Whole days; a creation day in the future (a wrong clock) floors below 0 as well.
  int64_t difference = today - createdDay;
  // Integer division rounds toward zero, so negatives are handled apart: 172800 gives 2, while
  // -3600 gives -(89999 / 86400) = -1 instead of 0.
  int day = static_cast<int>(difference >= 0 ? difference / 86400 : -((-difference + 86399) / 86400));
  Log::Debug("LogUserReturn today " + std::to_string(today) + " created " + std::to_string(createdDay));
  if (updateUserProperty) AnalyticsClient::setUserPropertyInt("returnDay", day);
  LogUserMetric(USER_EVENT_Return, day, MainMenuManager::GetVendor(), "");
  StartSession();
}

void MetricsManager::StartSession() { timeOfLastUserEventInSession = GameEngine::Now(true); }

// Does nothing until a session has been started. A pause of exactly the limit still extends the
// session; only a longer one becomes a return.
void MetricsManager::ContinueSession() {
  if (!timeOfLastUserEventInSession) return;
  if (GameEngine::Now(true) - *timeOfLastUserEventInSession > std::chrono::minutes(NEW_SESSION_MINUTES))
    LogUserReturn(true);
  else
    timeOfLastUserEventInSession = GameEngine::Now(true);
}

// With the time cleared, later events no longer extend a session, and the next LogUserReturn logs
// without an idle check.
void MetricsManager::StopSession() { timeOfLastUserEventInSession.reset(); }

}  // namespace korvath
