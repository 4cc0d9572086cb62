#include "scripted/TutorialManager.h"

namespace korvath {

TutorialManager::TutorialManager() { instance = this; }

TutorialManager::~TutorialManager() {
  if (instance == this) instance = nullptr;
}

// The tutorial screens, once they exist, also remove the box on screen here.
void TutorialManager::StopTutorial() { stopping = true; }

}  // namespace korvath
