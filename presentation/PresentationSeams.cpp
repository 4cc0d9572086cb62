#include "presentation/PresentationSeams.h"

namespace korvath {

std::function<void(const std::string&)> PresentationSeams::openPage;
std::function<bool()> PresentationSeams::canGoOffline;
std::function<void()> PresentationSeams::goOnline;
std::string PresentationSeams::phaseIndicatorTemplate;
std::function<std::optional<int>(RarityEnum)> PresentationSeams::scienceCostOfRarity;
std::function<SceneObject*(Card&)> PresentationSeams::abilityHighlightOf;
std::function<void(SceneObject&)> PresentationSeams::startFloatAnimation;
std::function<void(SceneObject&)> PresentationSeams::stopFloatAnimation;
std::function<void(SceneObject&, const Rival&)> PresentationSeams::showRivalCard;
std::function<void(const std::string&, int)> PresentationSeams::questProgress;
std::function<void(const std::string&)> PresentationSeams::tutorialTrigger;
std::function<void()> PresentationSeams::rulesSheetClosed;
std::function<std::vector<Slider*>()> PresentationSeams::scaleSliders;
std::function<bool()> PresentationSeams::pageVisible;
IUserFlags* PresentationSeams::userFlags = nullptr;

void PresentationSeams::Reset() {
  openPage = nullptr;
  canGoOffline = nullptr;
  goOnline = nullptr;
  phaseIndicatorTemplate.clear();
  scienceCostOfRarity = nullptr;
  abilityHighlightOf = nullptr;
  startFloatAnimation = nullptr;
  stopFloatAnimation = nullptr;
  showRivalCard = nullptr;
  questProgress = nullptr;
  tutorialTrigger = nullptr;
  rulesSheetClosed = nullptr;
  scaleSliders = nullptr;
  pageVisible = nullptr;
  userFlags = nullptr;
}

}  // namespace korvath
