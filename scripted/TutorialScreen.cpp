/*
 * Puts one tutorial step on the screen and takes it down again. Show works through the step in a
 * fixed order, from the setup hook through text, anchors, highlights and scripted draft to input
 * suspension, pause and the post-setup hook. RemoveScreen releases what Show held, destroys the
 * box and hands the follow-up step to the manager. Arrows live in the manager's shared list, since
 * some outlast their box, while rings belong to the box itself.
 */
#include "scripted/TutorialScreen.h"

#include <algorithm>

#include "cards/Card.h"
#include "cards/DeckManager.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/NetworkPlayer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "presentation/ConquestChests.h"
#include "presentation/FocusArrow.h"
#include "presentation/FocusRing.h"
#include "presentation/IconInText.h"
#include "presentation/InputFieldKeyboardHandler.h"
#include "scripted/TutorialLocation.h"
#include "scripted/TutorialManager.h"

namespace korvath {
namespace {

constexpr float kDoneArrowDelay = 2;
constexpr float kTargetArrowDelay = 0.5f;

bool IsDraftTapTrigger(TutorialTrigger trigger) {
  return trigger == TutorialTrigger::LEFT_DRAFT_CARD_TAPPED || trigger == TutorialTrigger::RIGHT_DRAFT_CARD_TAPPED ||
         trigger == TutorialTrigger::TOP_DRAFT_CARD_TAPPED || trigger == TutorialTrigger::BOTTOM_DRAFT_CARD_TAPPED;
}

// Script texts spell a break as a backslash followed by an n. Each replacement shortens the text
// by one character, so resuming at the next index still catches adjacent breaks: in a\n\nb the
// first is found at 1 and the second, moved up by one, at 2.
std::string WithLineBreaks(std::string text) {
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
  return text;
}

// Turns an empty reference into null, so the cases of GetFocusObject can pass on stats a card or
// player lacks.
template <class T>
SceneObject* ObjectOf(const Ref<T>& component) {
  return component ? &component->gameObject() : nullptr;
}

}  // namespace

// A draft direction takes precedence: a target that has one never falls back to the district, even
// when the pool is missing.
Card* TutorialScreen::GetFocusCard(const TutorialFocusTarget& target) {
  GameEngine* engine = GameEngine::instance;
  Player* player = engine ? engine->GetPlayerByLocation(target.playerLocation) : nullptr;
  if (!player) return nullptr;
  if (target.draftDirection != Direction::NONE)
    return player->currentDrawPool ? player->currentDrawPool->GetCardByDirection(target.draftDirection) : nullptr;
  if (target.districtPos >= 0 && player->district) {
    std::vector<Card*> cards = player->district->GetCards();
    // A script may name more slots than the district holds. With four cards, positions 4 and 5
    // give none, and Show skips those targets.
    if (target.districtPos < static_cast<int>(cards.size())) return cards[static_cast<size_t>(target.districtPos)];
  }
  return nullptr;
}

// Player and card are looked up once for all cases, and either may be null. A null result is
// normal: it means there is nothing to highlight now, and Show passes over the target.
SceneObject* TutorialScreen::GetFocusObject(const TutorialFocusTarget& target) const {
  GameEngine* engine = GameEngine::instance;
  Player* player = engine ? engine->GetPlayerByLocation(target.playerLocation) : nullptr;
  Card* card = GetFocusCard(target);
  using E = TutorialFocusTargetEnum;
  switch (target.targetEnum) {
    case E::VP: return player ? ObjectOf(player->vp) : nullptr;
    case E::GOLD: return player ? ObjectOf(player->gold) : nullptr;
    case E::COMBAT_DAMAGE: return player ? player->damagePos.Get() : nullptr;
    case E::DRAWPOOL: return player ? ObjectOf(player->currentDrawPool) : nullptr;
    case E::RESOURCE: {
      Stat* stat = player && player->resourcePool ? player->resourcePool->GetStatAtPos(target.childPos) : nullptr;
      return stat ? &stat->gameObject() : nullptr;
    }
    case E::INCOME: {
      Stat* stat = player && player->resourcePool ? player->resourcePool->GetIncomeStat() : nullptr;
      return stat ? &stat->gameObject() : nullptr;
    }
    case E::CARD: return card ? &card->gameObject() : nullptr;
    case E::DURABILITY: return card ? ObjectOf(card->durStat) : nullptr;
    case E::ATTACK: return card ? ObjectOf(card->attStat) : nullptr;
    case E::CULTURE: return card ? ObjectOf(card->culStat) : nullptr;
    case E::TYPE: return card ? ObjectOf(card->typeStat) : nullptr;
    case E::ABILITIES: return card ? ObjectOf(card->specialText) : nullptr;
    case E::CARD_GOLD_COST: return card ? ObjectOf(card->costStat) : nullptr;
    case E::GENERATOR_STATS: return card && card->generatorGrid ? card->generatorGrid->GetChild(target.childPos) : nullptr;
    // The stats are indexed directly here, so the position is checked first: with two stats,
    // childPos 2 gives none.
    case E::CARD_DISCOUNTS: {
      if (!card || target.childPos < 0 || target.childPos >= static_cast<int>(card->currentCostStats.size()))
        return nullptr;
      return ObjectOf(card->currentCostStats[static_cast<size_t>(target.childPos)]);
    }
    // Works only once Show has instantiated the step's picture, which is why Show creates it
    // before walking the focus targets.
    case E::REFERENCE_CHILD: return extraObject ? extraObject->GetChild(target.childPos) : nullptr;
    case E::MENU_BUTTON: return engine ? engine->menuButton.Get() : nullptr;
    case E::CONQUEST_ATTACKS: {
      ConquestChests* panel = engine && engine->conquestChests ? engine->conquestChests->GetComponent<ConquestChests>() : nullptr;
      if (!panel) return nullptr;
      return target.playerLocation == 0 ? panel->player0Attackers.Get() : panel->player1Attackers.Get();
    }
    case E::CHEST:  // the reward chests are not part of the match screen
    case E::TAB:
    case E::PLAY_BUTTON:
    case E::LEARN_BUTTON: return nullptr;
  }
  return nullptr;
}

// Needs step set and a current tutorial in the manager; otherwise it returns before changing the
// box.
void TutorialScreen::Show() {
  TutorialManager& manager = *TutorialManager::instance;
  Tutorial* tutorial = manager.GetCurrentTutorial();
  if (!step || !tutorial) return;
  // Runs before the text and the focus targets are read, so the hook may still change them;
  // TutorialWar's "damage" hook writes the number into step->content here.
  if (!step->runtimeStepSetupKey.empty()) tutorial->RuntimeStepSetup(*step, step->runtimeStepSetupKey, *this);

  // A box with nothing to say (one that only runs a hook) is not drawn.
  if (step->title.empty() && step->content.empty()) gameObject().SetActive(false);
  if (titleText) titleText->text = step->title;
  if (contentText) contentText->text = WithLineBreaks(step->content);
  // The picture starts as a sibling of the box, not a child. It can therefore sit at an anchor of
  // its own, and RemoveScreen has to destroy it separately.
  if (!step->showTemplate.empty()) extraObject = runtime().Instantiate(step->showTemplate, gameObject().parent());
  // A location without a matching anchor leaves the box or picture under its present parent.
  for (const Ref<TutorialLocation>& anchor : manager.locations) {
    if (!anchor) continue;
    if (anchor->location == step->location) {
      gameObject().SetParent(&anchor->gameObject(), false);
      gameObject().SetLocalPosition({0, 0});
    }
    if (extraObject && anchor->location == step->templateLocation) {
      extraObject->SetParent(&anchor->gameObject(), false);
      extraObject->SetLocalPosition({0, 0});
    }
  }
  // The Canvas is searched for among the parents, so this must follow the move to the anchor.
  if (contentText)
    if (auto* icons = contentText->GetComponent<IconInText>())
      icons->Init(contentText->gameObject().GetComponentInParent<Canvas>(true), nullptr, true);

  // Arrows are matched by target identity, not by equal fields: a step must list the very pointer
  // that an earlier step was given.
  for (const TutorialFocusTargetPtr& target : step->removeFocusTargets) {
    auto& arrows = manager._focusArrows;
    auto found = std::find_if(arrows.begin(), arrows.end(), [&](const auto& entry) { return entry.first == target; });
    if (found == arrows.end()) continue;
    if (found->second) found->second->Remove();
    arrows.erase(found);
  }
  // Done before this step adds its own arrows, which would otherwise be hidden too.
  if (step->hideOtherFocusArrows)
    for (auto& [target, arrow] : manager._focusArrows)
      if (arrow) arrow->Hide();

  if (step->doneTrigger == TutorialTrigger::TAP) {
    // The fresh target is a key that no script holds, so removeFocusTargets cannot match this
    // arrow, and it gives RemoveScreen a target to read noAutoDestroy from.
    if (doneButton)
      manager._focusArrows.emplace_back(std::make_shared<TutorialFocusTarget>(),
                                        FocusArrow::ShowArrowAt(&doneButton->gameObject(), kDoneArrowDelay, 0, 0));
  } else {
    // The step ends on a game event, so neither the button nor the keyboard may dismiss the box.
    if (doneButton) doneButton->gameObject().SetActive(false);
    if (keyboardHandler) keyboardHandler->SetEnabled(false);
  }

  for (const TutorialFocusTargetPtr& target : step->focusTargets) {
    SceneObject* object = GetFocusObject(*target);
    if (!object) continue;
    if (target->arrowNotRing)
      manager._focusArrows.emplace_back(target, FocusArrow::ShowArrowAt(object, kTargetArrowDelay, 0, 0));
    else
      _focusRings.emplace_back(FocusRing::FocusOn(nullptr, object, true, true));
  }

  // Appended rather than assigned, so cards still queued by earlier steps keep their place ahead
  // of these.
  if (DeckManager* deck = DeckManager::instance)
    deck->forceDrawDeck.insert(deck->forceDrawDeck.end(), step->draftCards.begin(), step->draftCards.end());

  GameEngine* engine = GameEngine::instance;
  if (IsDraftTapTrigger(step->trigger) && engine)
    if (Player* local = engine->GetLocalPlayer()) local->ResetSelection();
  if (!step->aiCardChoice.empty()) MakeScriptedComputerPick();

  // Only a box that suspended the input itself records it. If input was already being queued,
  // RemoveScreen must leave it to whoever holds it.
  if (step->suspendInput && engine && !engine->inputShouldBeQueued()) {
    engine->SuspendInput();
    _suspendedInput = true;
  }
  if (step->pauseAnimation && AnimationManager::instance) AnimationManager::instance->paused = true;
  // May start engine actions or leave the match (which takes this box away): the last thing here.
  if (!step->runtimeStepPostSetupKey.empty()) tutorial->RuntimeStepSetup(*step, step->runtimeStepPostSetupKey, *this);
}

// The pick is sent as a swipe through the opponent's NetworkPlayer, naming the card by its
// direction in the pool. If the first choice is not in the pool the second is tried, and if
// neither is there nothing is sent.
void TutorialScreen::MakeScriptedComputerPick() {
  GameEngine* engine = GameEngine::instance;
  Player* opponent = engine ? engine->GetRemotePlayer() : nullptr;
  if (!opponent || !opponent->currentDrawPool) return;
  opponent->ResetSelection();
  DrawPool& pool = *opponent->currentDrawPool;
  Card* card = pool.FindCardByCardID(step->aiCardChoice);
  if (!card && !step->aiCardSecondChoice.empty()) card = pool.FindCardByCardID(step->aiCardSecondChoice);
  NetworkPlayer* networkPlayer = opponent->GetNetworkPlayer();
  if (!card || !networkPlayer) return;  // the computer picks by itself after the player
  networkPlayer->SendData(
      NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_SWIPE, pool.GetDirectionOfCard(card), 0), true);
}

void TutorialScreen::RemoveScreen() {
  // A repeated call must not release input again or pass the follow-up step on twice.
  if (_removed) return;
  _removed = true;
  TutorialManager* manager = TutorialManager::instance;
  GameEngine* engine = GameEngine::instance;
  if (_suspendedInput && engine && engine->inputShouldBeQueued()) engine->AcceptInput();
  if (step && step->pauseAnimation && AnimationManager::instance) AnimationManager::instance->paused = false;
  // A stopping tutorial drops the action tree, which would never fade a ring out.
  const bool stopping = manager && manager->stopping;
  for (const Ref<FocusRing>& ring : _focusRings)
    if (ring) stopping ? ring->RemoveFocusImmediately() : ring->RemoveFocus(nullptr);
  _focusRings.clear();
  if (manager) {
    TutorialManager::FocusArrows kept;
    // The list is moved out before the loop, so the manager's list is not being iterated while
    // arrows are removed. Survivors are those marked noAutoDestroy, and a stopping tutorial keeps
    // none; entries whose arrow is already gone drop out.
    for (auto& [target, arrow] : TutorialManager::FocusArrows(std::move(manager->_focusArrows))) {
      if (!arrow) continue;
      if (target->noAutoDestroy && !manager->stopping)
        kept.emplace_back(target, arrow);
      else
        arrow->Remove();
    }
    manager->_focusArrows = std::move(kept);
    // The list now holds only the kept arrows, all of them non-null, so they can be shown again
    // without a check.
    if (step && step->hideOtherFocusArrows)
      for (auto& [target, arrow] : manager->_focusArrows) arrow->Unhide();
  }
  if (extraObject) runtime().Destroy(extraObject.Get());
  runtime().Destroy(&gameObject());
  if (!manager) return;
  // A stopping tutorial passes no follow-up, which ends the chain. The manager is told last, when
  // input, pause and arrows are already restored for whatever comes next.
  TutorialStepPtr next = step && !manager->stopping ? step->triggerWhenComplete : nullptr;
  manager->OnRemoveScreen(next);
}

void TutorialScreen::OnClick() {
  if (!step || step->doneTrigger != TutorialTrigger::TAP) return;
  // Kept with the match's inputs, so that a replay under the script taps where the player did.
  if (GameEngine* engine = GameEngine::instance) engine->replayLog.tutorialTaps.push_back(engine->replayLog.Count());
  RemoveScreen();
}

}  // namespace korvath
