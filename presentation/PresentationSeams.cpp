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
  userFlags = nullptr;
}

}  // namespace korvath
