#include "metagame/MetagameManager.h"

namespace korvath {

MetagameManager* MetagameManager::instance = nullptr;
std::vector<int> MetagameManager::xpPerRivalLevel = {2, 3, 3};

MetagameManager::MetagameManager() {
  instance = this;
  xpPerRivalLevel = {2, 3, 3};
}

MetagameManager::~MetagameManager() {
  if (instance == this) instance = nullptr;
}

}  // namespace korvath
