#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Button;

// A picture inside a promotion dialog with up to two buttons, which the dialog makes links.
class MarketingDialogImage : public Component {
 public:
  Ref<Button> button1;
  Ref<Button> button2;  // may be absent
};

}  // namespace korvath
