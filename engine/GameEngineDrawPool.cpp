/*
 * Moves the players' draw pools between seats and in and out of view, and fades the mask behind
 * the draw area. Hiding shifts each pool by a fixed offset instead of switching it off, and the
 * shared drawPoolHidden flag keeps every shift paired with its reverse. The mask has no such flag:
 * its alpha tells whether it is already shown or hidden.
 */
#include "cards/Player.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "platform/runtime/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace korvath {
namespace {

constexpr float kHiddenPoolOffset = 1000;  // along the pool's local y: out of view

void MovePools(const PlayerList& players, float dy) {
  for (Player* player : players) {
    if (!player->currentDrawPool) continue;
    SceneObject& pool = player->currentDrawPool->gameObject();
    Vec2 position = pool.localPosition();
    pool.SetLocalPosition({position.x, position.y + dy});
  }
}

}  // namespace

void GameEngine::SwapDrawPools(PendingAction* invoker, bool move) {
  PlayerList players = orderedPlayers();
  // All pools are noted before any changes hands; otherwise the second player would be given back
  // the pool just passed on. The array has room for two players.
  std::array<DrawPool*, 2> pools{};
  for (size_t i = 0; i < players.size(); ++i) pools[i] = players[i]->currentDrawPool.Get();
  // Each player takes the pool of the next one; the last takes the first one's.
  for (size_t i = 0; i < players.size(); ++i)
    if (DrawPool* next = pools[(i + 1) % players.size()]) players[i]->SetDrawPool(invoker, next, move);
}

void GameEngine::HideDrawPool() {
  // A second shift would put the pools at 2000, and one ShowDrawPool would bring them back only to
  // 1000.
  if (drawPoolHidden) return;
  MovePools(orderedPlayers(), kHiddenPoolOffset);
  drawPoolHidden = true;
}

void GameEngine::ShowDrawPool() {
  if (!drawPoolHidden) return;
  MovePools(orderedPlayers(), -kHiddenPoolOffset);
  drawPoolHidden = false;
}

void GameEngine::ToggleDrawPool() {
  if (drawPoolHidden)
    ShowDrawPool();
  else
    HideDrawPool();
}

void GameEngine::ShowOrHideDrawAreaMask(bool show, bool immediately) {
  Image* mask = drawAreaBG.Get();
  if (!mask) return;
  SceneObject& object = mask->gameObject();
  if (show) {
    object.SetActive(true);
    if (mask->color.a == 1) return;
    if (immediately)
      mask->color.a = 1;
    else
      Tweens::Fade(mask, 1, AnimationManager::FADE_DURATION());
    return;
  }
  if (mask->color.a == 0) {
    object.SetActive(false);
  } else if (immediately) {
    mask->color.a = 0;
    object.SetActive(false);
  } else {
    Ref<SceneObject> faded = &object;
    Tweens::Fade(mask, 0, AnimationManager::FADE_DURATION())->OnComplete([faded] {
      if (faded) faded->SetActive(false);
    });
  }
}

}  // namespace korvath
