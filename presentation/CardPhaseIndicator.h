#pragma once

#include <string>

#include "cards/PhaseEnum.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "presentation/IEmbeddableInText.h"
#include "presentation/ITooltipShower.h"

namespace korvath {

class Image;

// The small icon of a card's draft phase; it explains itself and can sit inside a text.
class CardPhaseIndicator : public Component,
                           public IEmbeddableInText,
                           public ITooltipShower,
                           public IPointerEnterHandler,
                           public IPointerExitHandler {
 public:
  Ref<Image> image;
  PhaseEnum phase = PhaseEnum::PHASE_NONE;

  void RefreshUI();
  std::string TooltipText() const;  // "" for a phase without a tip

  SceneObject* GetSceneObject() override;
  void OnPointerEnter(const PointerEventData& eventData) override;
  void OnPointerExit(const PointerEventData& eventData) override;
};

}  // namespace korvath
