#pragma once

#include "platform/runtime/Component.h"
#include "scripted/TutorialTrigger.h"

namespace korvath {

// An anchor of the match scene under which tutorial boxes and their pictures are placed.
class TutorialLocation : public Component {
 public:
  TutorialLocationEnum location = TutorialLocationEnum::NONE;
};

}  // namespace korvath
