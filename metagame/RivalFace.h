#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/ui/EventHandlers.h"
#include "presentation/IRivalDisplay.h"
#include "presentation/ITooltipShower.h"

namespace korvath {

// A bare rival portrait that names the rival in a hover tooltip; its owner sets the rival id.
class RivalFace : public Component,
                  public IRivalDisplay,
                  public ITooltipShower,
                  public IPointerEnterHandler,
                  public IPointerExitHandler {
 public:
  std::string rivalID;

  void ShowRival(const std::string& newRivalID) override { rivalID = newRivalID; }

  SceneObject* GetSceneObject() override;
  void OnPointerEnter(const PointerEventData& eventData) override;
  void OnPointerExit(const PointerEventData& eventData) override;
};

}  // namespace korvath
