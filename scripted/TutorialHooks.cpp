#include "scripted/TutorialHooks.h"

#include "cards/Card.h"
#include "cards/District.h"
#include "cards/GameData.h"
#include "cards/Player.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/GameEngine.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Text.h"
#include "scripted/TutorialData.h"

namespace korvath::TutorialHooks {
namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

int Points(const Player* player) { return player && player->vp ? player->vp->amount() : 0; }

}  // namespace

void SetRivals(int localRivalIndex, int opponentRivalIndex) {
  GameEngine* engine = GameEngine::instance;
  GameData* data = GameData::instance;
  if (!engine || !data) return;
  const int count = static_cast<int>(data->rivals.size());
  for (auto [netID, index] : {std::pair{0, localRivalIndex}, std::pair{1, opponentRivalIndex}}) {
    Player* player = engine->GetPlayerByPlayerNetID(netID);
    if (!player || index >= count) continue;
    player->rivalID = data->rivals[static_cast<size_t>(index)].rivalID;
    player->RefreshUI();
  }
}

void PlacePresetCards(Player& player, const std::vector<std::string>& cardIDs) {
  GameEngine* engine = GameEngine::instance;
  GameData* data = GameData::instance;
  if (!engine || !data || !player.district) return;
  for (const std::string& cardID : cardIDs) {
    Card* card = data->CreateCard(cardID);
    if (!card) continue;
    card->gameObject().SetParent(&player.district->gameObject(), false);
    card->SetPlaced(true);
    card->roundsPlaced.push_back(engine->currentRound);
    card->SetPlayer(&player);
    card->originalOwner = &player;
    card->RefreshUI(nullptr);
  }
}

void LayOutDistricts() {
  if (GameEngine* engine = GameEngine::instance)
    for (Player* player : engine->orderedPlayers())
      if (player->district) player->district->UpdateCardPositions();
}

void ResetPlayers() {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return;
  for (Player* player : engine->orderedPlayers()) {
    if (player->vp) player->vp->Set(nullptr, 0);
    if (player->gold) player->gold->Set(nullptr, 20);
    if (player->district) player->district->Restart();
    player->ResetSelection();
  }
}

void ShowResourcePools(bool shown) {
  if (GameEngine* engine = GameEngine::instance)
    for (Player* player : engine->orderedPlayers())
      if (player->resourcePool) player->resourcePool->gameObject().SetActive(shown);
}

void ShowPlayerAreas(bool shown) {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return;
  for (Player* player : engine->orderedPlayers()) player->gameObject().SetActive(shown);
  if (engine->turnsText) engine->turnsText->gameObject().SetActive(shown);
}

std::string ScoreVerdict(int localVP, int opponentVP, const std::string& roundName) {
  std::string verdict = localVP < opponentVP   ? "Looks like your opponent won " + roundName + " {1vp} to {0vp}, but that's okay."
                        : localVP == opponentVP ? std::string("Looks like a tie score so far!")
                                                : "Congratulations, you won " + roundName + " {0vp} to {1vp}!";
  ReplaceAll(verdict, "{0vp}", std::to_string(localVP));
  ReplaceAll(verdict, "{1vp}", std::to_string(opponentVP));
  return verdict;
}

void FillScoreVerdict(TutorialStep& step, const std::string& roundName) {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return;
  step.content = step.originalContent;
  ReplaceAll(step.content, "{result}",
             ScoreVerdict(Points(engine->netPlayer0()), Points(engine->netPlayer1()), roundName));
}

}  // namespace korvath::TutorialHooks
