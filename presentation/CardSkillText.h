#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "presentation/ITooltipShower.h"

namespace korvath {

class Card;

// A card's ability text: it shows the card's long text, or why the card is disabled or cannot
// be afforded, as tooltips.
class CardSkillText : public Component,
                      public ITooltipShower,
                      public IPointerEnterHandler,
                      public IPointerExitHandler {
 public:
  std::string TooltipText() const;  // "" when there is nothing to show

  SceneObject* GetSceneObject() override;
  void OnPointerEnter(const PointerEventData& eventData) override;
  void OnPointerExit(const PointerEventData& eventData) override;

 private:
  Card* card() const;
};

}  // namespace korvath
