/*
 * Carries out the match-side work that tutorial scripts ask for by hook key: staging players and
 * districts, starting the round, and filling step texts from the live board. The functions keep no
 * state of their own; they work on the GameEngine and GameData singletons and on the step or box
 * handed to them. Those that fill text begin from originalContent, so a step shown again gets
 * fresh values. Staging has an order: reset the players, place the cards, lay out the districts,
 * then start the animations.
 */
#include "scripted/TutorialHooks.h"

#include <algorithm>

#include "cards/Card.h"
#include "cards/District.h"
#include "cards/GameData.h"
#include "cards/Player.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/GameEngine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Text.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "platform/ui/Image.h"
#include "presentation/DialogManager.h"
#include "scripted/TutorialData.h"
#include "scripted/TutorialScreen.h"

namespace korvath::TutorialHooks {
namespace {

// Searching resumes behind the inserted text, so a replacement that contains the placeholder is
// not expanded again. The searched text must not be empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A missing player or points stat counts as 0, so a verdict can still be worded.
int Points(const Player* player) { return player && player->vp ? player->vp->amount() : 0; }

constexpr Color kGreyBackground{100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1};

void ShowGoldWidgets(bool shown) {
  if (GameEngine* engine = GameEngine::instance)
    for (Player* player : engine->orderedPlayers())
      if (player->goldParent) player->goldParent->SetActive(shown);
}

}  // namespace

// Indexes must not be negative, as only the upper bound is checked. The sides are handled
// separately: an index past the table leaves that side's rival as it was while the other is still
// set.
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

// IDs for which no card can be made are skipped. The cards are not positioned here, so callers
// place both sides first and then call LayOutDistricts once.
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

// The winner's points come first: 3 against 5 for "the round" gives "your opponent won the round 5
// to 3". A tie mentions neither the points nor the round.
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
  // Starting from the scripted text brings the placeholder back, so a second run replaces the
  // earlier verdict.
  step.content = step.originalContent;
  ReplaceAll(step.content, "{result}",
             ScoreVerdict(Points(engine->netPlayer0()), Points(engine->netPlayer1()), roundName));
}

void PresetupBasics() {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return;
  if (engine->gameBG) engine->gameBG->color = kGreyBackground;
  ShowPlayerAreas(false);
}

// Undoes PresetupBasics and prepares the table before the round starts, so that StartRound already
// finds the rivals seated and the chest count set.
void SetupBasics(int localRivalIndex, int opponentRivalIndex) {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return;
  if (engine->gameBG) engine->gameBG->color = Color::White();
  ShowPlayerAreas(true);
  SetRivals(localRivalIndex, opponentRivalIndex);
  ShowResourcePools(false);
  // ShowGold later reverses this line only; the resource pools stay hidden until ShowResourcePools
  // is called with true.
  ShowGoldWidgets(false);
  engine->numConquestChests = 1;
  engine->StartRound(AnimationManager::GetNewRootAction(), true, false);
}

void ShowGold() { ShowGoldWidgets(true); }

// Picks a resource, looks in the local player's pool for a card costing it, fills the text and
// then moves the rings. FIRST and SECOND search in the same way and differ only in the icon
// prefix. A GameEngine must exist, which the tutorial's hook checks before calling.
void FillDiscount(TutorialStep& step, Discount kind, bool bracketed) {
  GameEngine& engine = *GameEngine::instance;
  Player* local = engine.netPlayer0();
  Player* opponent = engine.netPlayer1();
  const std::vector<std::string> none;
  const std::vector<std::string>& mine = local && local->resourcePool ? local->resourcePool->resources : none;
  const std::vector<std::string>& theirs = opponent && opponent->resourcePool ? opponent->resourcePool->resources : none;

  // The resource the box speaks of, and for the opponent's its index in their list.
  std::string resource;
  int theirIndex = -1;
  if (kind != Discount::OPPONENT) {
    if (!mine.empty()) resource = mine.front();
  } else {
    // Takes the first of the opponent's resources that the local player lacks. With wood held
    // locally, and wood and stone held by the opponent, this yields stone and index 1.
    for (size_t i = 0; i < theirs.size() && resource.empty(); ++i)
      if (std::find(mine.begin(), mine.end(), theirs[i]) == mine.end()) {
        resource = theirs[i];
        theirIndex = static_cast<int>(i);
      }
  }
  // Receives which of the card's costs matched, and later becomes the child position of the cost
  // ring.
  int costIndex = 0;
  DrawPool* pool = local ? local->currentDrawPool.Get() : nullptr;
  Card* card = resource.empty() || !pool ? nullptr : pool->FindCardWithDiscount(resource, costIndex);
  step.content = step.originalContent;
  // Reached when there is no suitable resource, no pool, no matching card, or no ring to move.
  if (!card || step.focusTargets.empty()) {
    // Nothing on the board to point at: a plain word on discounts, and no ring.
    step.content = kind == Discount::OPPONENT ? NO_TAX_TEXT : NO_DISCOUNT_TEXT;
    // Left in place, the rings would point at positions that were never filled in.
    step.focusTargets.clear();
    return;
  }
  auto markup = [bracketed](const std::string& icon) { return bracketed ? "[" + icon + "]" : icon; };
  // Icons are told apart by the resource's first letter: one beginning with w gives .rw. for
  // FIRST, .Hw. for SECOND and .Ew. for OPPONENT, or [.rw.] when bracketed.
  const std::string letter = resource.substr(0, 1);
  if (kind == Discount::OPPONENT) {
    ReplaceAll(step.content, "{resource}", ResourcePool::GetStatDisplayName(resource, false) + "  " + markup(".E" + letter + "."));
  } else {
    ReplaceAll(step.content, "{resource}", markup((kind == Discount::FIRST ? ".r" : ".H") + letter + "."));
    ReplaceAll(step.content, "{resourceName}", ResourcePool::GetStatDisplayName(resource, false));
    // A cost of 5 is written as .g5. and a card without a cost stat as .g0.
    ReplaceAll(step.content, "{cost}", ".g" + std::to_string(card->costStat ? card->costStat->amount() : 0) + ".");
  }
  ReplaceAll(step.content, "{cardName}", card->cardName);
  // The step holds shared targets, so the change also reaches other steps that refer to the same
  // one.
  TutorialFocusTarget& onCost = *step.focusTargets[0];
  onCost.draftDirection = pool->GetDirectionOfCard(card);
  onCost.childPos = costIndex;
  // Child positions run opposite to the list: with three resources, index 0 gives child 2 and
  // index 2 gives child 0.
  if (kind == Discount::OPPONENT && step.focusTargets.size() > 1)
    step.focusTargets[1]->childPos = static_cast<int>(theirs.size()) - theirIndex - 1;
}

// Does not clear the board itself, so cards from earlier rounds would take part unless
// ResetPlayers has run.
void StageThreeCityConquest() {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return;
  if (Player* local = engine->netPlayer0()) PlacePresetCards(*local, {"pikemen", "ballistas", "mountedguard"});
  if (Player* opponent = engine->netPlayer1()) PlacePresetCards(*opponent, {"phalanx", "phalanx"});
  // Positions are settled after both sides are placed and before the conquest animations begin.
  LayOutDistricts();
  engine->HandleConquests(AnimationManager::GetNewRootAction());
}

void ExplainOpponentAbility(TutorialStep& step) {
  GameEngine* engine = GameEngine::instance;
  Player* opponent = engine ? engine->netPlayer1() : nullptr;
  std::vector<Card*> cards = opponent && opponent->district ? opponent->district->GetCards() : std::vector<Card*>{};
  // Only the second card of the district decides. Any other card there, or fewer than two cards,
  // selects the Angry Mob text.
  bool arena = cards.size() > 1 && cards[1]->cardID == "arena";
  step.content = step.originalContent;
  ReplaceAll(step.content, "{ability}",
             arena ? "\\n\\nThe Arena gives the Angry Mob  .c2.  bonus Culture."
                   : "\\n\\nThe Angry Mob allows the Phalanx to have  .a2.  bonus Attack.");
  Log::Debug(step.content);
}

// Rings are appended to the step's targets, not replaced, so running this twice on one step
// doubles them. The slot is the card's index in its district's list.
void RingKnockedOutCards(TutorialStep& step) {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return;
  for (Player* player : engine->orderedPlayers()) {
    if (!player->district) continue;
    std::vector<Card*> cards = player->district->GetCards();
    for (size_t slot = 0; slot < cards.size(); ++slot)
      if (cards[slot]->discardedPreResolution)
        step.AddFocusTarget(TutorialFocusTargetEnum::CARD, engine->GetPlayerLocation(cards[slot]->GetCurrentPlayer()),
                            Direction::NONE, static_cast<int>(slot));
  }
}

void HidePictureChildren(TutorialScreen& screen, std::initializer_list<int> children) {
  if (!screen.extraObject) return;
  // Child indexes that the picture does not have are skipped.
  for (int child : children)
    if (SceneObject* object = screen.extraObject->GetChild(child)) object->SetActive(false);
}

void ShowRules(TutorialScreen& screen) {
  // This is a toggle, so a sheet that is already open gets closed.
  if (DialogManager::instance) DialogManager::instance->ToggleReferenceSheet();
  screen.RemoveScreen();
}

}  // namespace korvath::TutorialHooks
