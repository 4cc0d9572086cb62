#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "shell/ShopItem.h"

namespace korvath {

class Image;
class SceneObject;
class Stat;
class Text;

// One shop tile: the item's picture, title, count line, price and discount badge.
class ShopCard : public Component {
 public:
  Ref<Image> image;
  Ref<SceneObject> costStatParent;
  Ref<Text> label;
  Ref<Text> cardPackCountText;
  Ref<SceneObject> discountBadge;
  Ref<Text> discountText;
  Ref<Stat> costStat;  // the price shown, from the pool
  ShopItem item;

  void RefreshUI();
  void HandleButton();  // bound to the tile
};

}  // namespace korvath
