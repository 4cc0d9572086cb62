/*
 * Keeps one chest's dealt coins, passes a click up to the selector, and shows the coins once a
 * pick is booked. The selector calls Setup when it deals, and OnAChestSelected on all its chests
 * at the reveal.
 */
#include "metagame/GameRewardChest.h"

#include "cards/Card.h"
#include "cards/Stat.h"
#include "metagame/GameRewardSelector.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "presentation/SpriteReferences.h"

namespace korvath {

void GameRewardChest::Setup(int chestCoins, const std::string& chestSpriteKey) {
  coins = chestCoins;
  _image = gameObject().GetComponent<Image>();
  if (Image* image = _image.Get()) SpriteReferences::SetSprite(chestSpriteKey, *image);
  // The random delays make the chests bob out of step.
  Tweens::MoveLocal(&gameObject(), {0, 25}, 1)
      ->SetRelative()
      .SetLoops(-1, LoopType::Yoyo)
      .SetEase(EaseType::InOutSine)
      .SetDelay(Random::Range(0.0f, 1.0f));
  if (Button* button = gameObject().GetComponent<Button>(); button && !listening_) {
    Ref<GameRewardChest> self(this);
    button->onClick.AddListener([self] {
      if (self) self->HandleClickSelection();
    });
    // A repeated Setup must not add a second listener.
    listening_ = true;
  }
}

void GameRewardChest::HandleClickSelection() {
  if (!active) return;
  // The chest stays active here, so a refused booking leaves it pickable.
  if (GameRewardSelector* selector = gameObject().GetComponentInParent<GameRewardSelector>())
    selector->HandleSelectChest(*this);
}

void GameRewardChest::OnAChestSelected() {
  active = false;
  // Reveal swaps values first: a pick dealt 10 but booked at 50 shows 50, and a chest that held 50
  // shows 10.
  if (!_stat) _stat = Stat::AddStat(&gameObject(), coins, "COINS", std::nullopt, "", StatSize::SIZE_LARGE);
}

void GameRewardChest::OnDestroy() {
  // The bob loops endlessly, so it is ended with its target.
  Tweens::KillTweensOf(&gameObject());
  if (Stat* stat = _stat.Get()) stat->Release();
}

}  // namespace korvath
