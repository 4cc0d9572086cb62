#include "cards/CardSeams.h"

namespace korvath {

std::function<CardView(const SceneObject&)> CardSeams::viewOf;
std::function<void(CardView, Card&)> CardSeams::viewCardClicked;
bool CardSeams::printMode = false;
std::function<bool(const std::string&)> CardSeams::userOwnsCard;
std::function<bool(const std::string&)> CardSeams::pinnedForSelectedRival;
std::function<void(int, const std::string&, std::function<void(bool)>)> CardSeams::craftCard;
std::function<int()> CardSeams::unlockedCardCount;
std::function<void()> CardSeams::refreshCardsView;

void CardSeams::Reset() {
  viewOf = nullptr;
  viewCardClicked = nullptr;
  printMode = false;
  userOwnsCard = nullptr;
  pinnedForSelectedRival = nullptr;
  craftCard = nullptr;
  unlockedCardCount = nullptr;
  refreshCardsView = nullptr;
}

}  // namespace korvath
