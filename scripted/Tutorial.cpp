#include "scripted/Tutorial.h"

namespace korvath {

bool Tutorial::FlagSet(TutorialFlag flag) const {
  auto it = flags.find(flag);
  return it != flags.end() && it->second;
}

}  // namespace korvath
