#include "metagame/MetagameManager.h"

namespace korvath {

MetagameManager::MetagameManager() { instance = this; }

MetagameManager::~MetagameManager() {
  if (instance == this) instance = nullptr;
}

}  // namespace korvath
