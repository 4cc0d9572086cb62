#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Image;
class Text;

// The panel over a rival's card slot that is still locked: the experience gathered towards it
// and, when the player has the science, the offer to unlock the rival's next slot at once. The
// rivals view sets it up for the shown rival; the scene binds the panel's unlock control.
class LockedRivalSlot : public Component {
 public:
  Ref<Text> description;  // "1/3"
  Ref<Image> lockIcon;
  std::string rivalID;
  int slotNum = 0;
  int scienceCostUntilNextLevel = 0;
  bool waitingForServer = false;  // an unlock request is on its way
  std::string lockedRivalCardHolderTemplate;  // the unlock dialog's frame: a card holder and a count

  void SetupLockedSlot(const std::string& rivalID, int slotNum);
  void RefreshUI();
  void HandleCraftClick();

 private:
  void Unlock(int cards);
};

}  // namespace korvath
