#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Text;

// The main menu's pack badge: the number of unopened packs, glowing while there is one to open
// or enough coins to buy one.
class CardPack : public Component {
 public:
  Ref<Text> countText;
  void RefreshUI(bool forceGlow);
};

}  // namespace korvath
