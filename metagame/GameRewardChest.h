#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Image;
class Stat;

// One of the twenty face-down chests of the reward selector: bobs until picked, then shows its coins.
class GameRewardChest : public Component {
 public:
  bool active = true;  // the chest can still be picked
  int coins = 0;

  void Setup(int coins, const std::string& chestSpriteKey);
  void HandleClickSelection();
  void OnAChestSelected();  // no longer pickable; shows its coins
  void OnDestroy() override;

 private:
  Ref<Image> _image;
  Ref<Stat> _stat;
  bool listening_ = false;
};

}  // namespace korvath
