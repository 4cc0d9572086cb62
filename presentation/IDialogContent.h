#pragma once

namespace korvath {

class Dialog;

// An object placed in a dialog's card area that redraws itself for that dialog when it is shown
// there: the metagame's chest and its pick-a-chest selector.
class IDialogContent {
 public:
  virtual ~IDialogContent() = default;
  virtual void RefreshUI(Dialog& dialog) = 0;
};

}  // namespace korvath
