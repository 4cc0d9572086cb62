#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "presentation/ITooltipShower.h"

namespace korvath {

// A fixed tooltip text set in the scene, for buttons and icons.
class StaticTooltipShower : public Component,
                            public ITooltipShower,
                            public IPointerEnterHandler,
                            public IPointerExitHandler {
 public:
  std::string tipsString;

  SceneObject* GetSceneObject() override;
  void OnPointerEnter(const PointerEventData& eventData) override;
  void OnPointerExit(const PointerEventData& eventData) override;
};

}  // namespace korvath
