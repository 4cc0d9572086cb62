// The points at which a campaign match consults its level, in the order a match meets them: the
// deck's exclusions, the start state, the scripted draft and purchase of a turn, the city's
// redraw order, the ruin candidates and the end of the match.
#include <algorithm>

#include "cards/Card.h"
#include "cards/Counter.h"
#include "cards/DeckManager.h"
#include "cards/District.h"
#include "cards/GameData.h"
#include "cards/Player.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/NetworkPlayer.h"
#include "opponents/EmoticonManager.h"
#include "platform/runtime/Log.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "scripted/CampaignManager.h"
#include "services/BackendClient.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

constexpr size_t kPoolSize = 4;

void Append(std::vector<std::string>& list, const std::optional<std::vector<std::string>>& more) {
  if (more) list.insert(list.end(), more->begin(), more->end());
}

// A pool's forced entries: the cards, then none entries up to a full pool, in a replayable order.
std::vector<std::string> ForcedPool(std::vector<std::string> cards) {
  while (cards.size() < kPoolSize) cards.emplace_back();
  GameEngine::Shuffle(cards, true);
  return cards;
}

// The counter of a start value, replaced at once without animation.
void SetCounter(Stat* stat, std::optional<int> value) {
  if (value && stat && stat->counter) stat->counter->Set(*value);
}

// The level's start cards stand in the player's district as if bought before the first round.
void PlaceStartCards(Player* player, const std::optional<std::vector<std::string>>& cardIDs) {
  District* district = player ? player->district.Get() : nullptr;
  if (!cardIDs || !district) return;
  for (size_t i = 0; i < cardIDs->size(); ++i) {
    Card* card = GameData::instance->CreateCard((*cardIDs)[i]);
    SceneObject& object = card->gameObject();
    object.SetParent(&district->gameObject(), false);
    object.localScale = {1, 1};
    object.SetLocalPosition(district->GetPosForSlot(static_cast<int>(i)));
    object.SetActive(true);
    card->SetPlaced(true);
    card->roundsPlaced = {0};
    card->turnBought = static_cast<int>(i);
    card->SetPlayer(player);
    card->originalOwner = player;
    card->RefreshUI(nullptr);
    // Once more when its widgets have started, which sets them up afresh.
    Ref<Card> started(card);
    card->NextFrame([started] {
      if (started) started->RefreshUI(nullptr);
    });
  }
  district->UpdateCardPositions();
}

// Takes the first card with the id out of cards; none when there is no such card.
Card* TakeFirst(std::vector<Card*>& cards, const std::string& cardID) {
  auto found = std::find_if(cards.begin(), cards.end(), [&cardID](const Card* card) { return card->cardID == cardID; });
  if (found == cards.end()) return nullptr;
  Card* card = *found;
  cards.erase(found);
  return card;
}

// The computer says the text in its speech bubble.
void Say(const std::string& text) {
  GameEngine* engine = GameEngine::instance;
  Player* computer = engine ? engine->netPlayer1() : nullptr;
  Log::Debug("emote from " + (computer ? computer->playerName() : std::string("the computer")) + ": " + text);
  if (EmoticonManager::instance) EmoticonManager::instance->EmitEmote(text, computer);
}

// Books the level as beaten: through the backend client when there is one, else in the profile.
void SaveCompletedLevel(const std::string& campaignID, int levelIndex, std::function<void(bool)> onSaved) {
  if (BackendClient* backend = BackendClient::instance) {
    backend->SetCompletedCampaignLevel(campaignID, levelIndex, std::move(onSaved));
    return;
  }
  MainMenuManager* menu = MainMenuManager::instance;
  if (menu) menu->user.GetOwnedCampaignDataByID(campaignID, true)->levelCompleted = levelIndex;
  onSaved(menu != nullptr);
}

}  // namespace

CampaignLevel::CardIDs CampaignLevel::GetAllCardsToRemoveFromFullDeck(bool isAReshuffle) const {
  CardIDs ids;
  Append(ids, deckExcludedCards);
  Append(ids, aiStartDistrictCards);
  Append(ids, humanStartDistrictCards);
  for (const auto& [turn, scripted] : scriptedTurns) {
    if (!scripted.aiBuyCardID.empty()) ids.push_back(scripted.aiBuyCardID);
    if (isAReshuffle) continue;
    ids.insert(ids.end(), scripted.aiDraftCards.begin(), scripted.aiDraftCards.end());
    ids.insert(ids.end(), scripted.humanDraftCards.begin(), scripted.humanDraftCards.end());
  }
  return ids;
}

void CampaignLevel::SetupGameStartState() const {
  GameEngine& engine = *GameEngine::instance;
  Player* human = engine.netPlayer0();
  Player* computer = engine.netPlayer1();
  if (!human || !computer) return;
  PlaceStartCards(human, humanStartDistrictCards);
  PlaceStartCards(computer, aiStartDistrictCards);
  engine.turnsTaken = computer->district ? static_cast<int>(computer->district->GetCards().size()) : 0;

  SetCounter(human->gold.Get(), humanStartGold);
  SetCounter(computer->vp.Get(), aiStartVP);
  if (aiStartVP) engine.stats.AddStat(GameStats::STAT_OTHER_VP, computer, *aiStartVP);  // so the statistics add up
  SetCounter(computer->gold.Get(), aiStartGold);
  SetCounter(human->resourcePool ? human->resourcePool->GetIncomeStat() : nullptr, humanStartIncome);
  SetCounter(computer->resourcePool ? computer->resourcePool->GetIncomeStat() : nullptr, aiStartIncome);
  for (auto [player, resources] : {std::pair{human, &humanStartResources}, std::pair{computer, &aiStartResources}})
    if (*resources && player->resourcePool)
      for (const std::string& resource : **resources) player->resourcePool->AddResource(resource);

  if (vpPerKnockout) engine.vpPerKnockout = static_cast<float>(*vpPerKnockout);
  if (conquestVPMultiplier) engine.conquestVPMultiplier = static_cast<float>(*conquestVPMultiplier);
  if (extraAttackerCost) engine.extraAttackerCost = *extraAttackerCost;
  if (vpPerMil) engine.vpPerMil = *vpPerMil;
  for (Player* player : {human, computer}) player->RefreshUI();
}

void CampaignLevel::SetupDraftForTurn(int turn) const {
  auto found = scriptedTurns.find(turn);
  if (found == scriptedTurns.end()) return;
  const ScriptedTurn& scripted = found->second;
  // The human's pool is dealt first, so the first four entries are its own.
  std::vector<std::string> human = ForcedPool(scripted.humanDraftCards);
  std::vector<std::string> computerCards;
  if (!scripted.aiBuyCardID.empty()) computerCards.push_back(scripted.aiBuyCardID);
  computerCards.insert(computerCards.end(), scripted.aiDraftCards.begin(), scripted.aiDraftCards.end());
  std::vector<std::string> computer = ForcedPool(std::move(computerCards));
  std::vector<std::string>& forced = DeckManager::instance->forceDrawDeck;
  forced.insert(forced.end(), human.begin(), human.end());
  forced.insert(forced.end(), computer.begin(), computer.end());
  if (!scripted.emote.empty()) Say(scripted.emote);
}

bool CampaignLevel::BuyAICardForTurn(int turn) const {
  auto found = scriptedTurns.find(turn);
  if (found == scriptedTurns.end() || found->second.aiBuyCardID.empty()) return false;
  GameEngine* engine = GameEngine::instance;
  Player* computer = engine ? engine->netPlayer1() : nullptr;
  DrawPool* pool = computer ? computer->currentDrawPool.Get() : nullptr;
  Card* card = pool ? pool->FindCardByCardID(found->second.aiBuyCardID) : nullptr;
  if (!card || !card->CanAfford() || card->undraftable) return false;
  NetworkPlayer* networkPlayer = computer->GetNetworkPlayer();
  if (!networkPlayer) return false;
  networkPlayer->SendData(
      NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_SWIPE, pool->GetDirectionOfCard(card), 0), true);
  return true;
}

std::vector<Card*> CampaignLevel::ReorderCityRedrawCards(const std::vector<Card*>& orderedDraws) const {
  std::vector<Card*> rest = orderedDraws;
  std::vector<Card*> reordered;
  for (const std::string& cardID : aiTryToRedrawCards)
    if (Card* favourite = TakeFirst(rest, cardID)) reordered.push_back(favourite);
  GameEngine::Shuffle(reordered, true);
  reordered.insert(reordered.end(), rest.begin(), rest.end());
  if (reordered.size() >= kPoolSize) {
    std::vector<Card*> firstFour(reordered.begin(), reordered.begin() + kPoolSize);
    GameEngine::Shuffle(firstFour, true);
    std::copy(firstFour.begin(), firstFour.end(), reordered.begin());
  }
  return reordered;
}

std::vector<Card*> CampaignLevel::FilterRuinableCards(const std::vector<Card*>& possibilities) const {
  std::vector<Card*> left = possibilities;
  for (size_t next = 0; left.size() >= 2 && next < aiTryNotToRuinCards.size(); ++next)
    TakeFirst(left, aiTryNotToRuinCards[next]);
  return left;
}

void CampaignLevel::HandleGameOver(GameResult result, std::function<void()> onComplete) const {
  if (result == GameResult::LOST && !winEmote.empty()) Say(winEmote);
  if (result != GameResult::WON) {
    onComplete();
    return;
  }
  if (!lossEmote.empty()) Say(lossEmote);
  const Campaign* held = campaign();
  int index = levelIndex();
  MainMenuManager* menu = MainMenuManager::instance;
  // No record reads as nothing completed; the save makes one.
  const Progress* record = held && menu ? menu->user.GetOwnedCampaignDataByID(held->campaignID, false) : nullptr;
  if (!held || (record && record->levelCompleted >= index)) {
    onComplete();
    return;
  }
  Ref<Dialog> saving(DialogManager::instance ? DialogManager::instance->ShowSavingDialog(false, false) : nullptr);
  std::string id = levelID();
  SaveCompletedLevel(held->campaignID, index, [saving, id, onComplete = std::move(onComplete)](bool saved) {
    if (saving) saving->ManualClose();
    if (!saved) Log::Warning("the first win of " + id + " could not be saved");
    onComplete();
  });
}

}  // namespace korvath
