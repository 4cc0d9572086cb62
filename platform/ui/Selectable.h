#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Color.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

namespace korvath {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// Tints of the four states, set on the target graphic's tint.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// Base of the controls: interactable state, hover and press tracking, colour transitions.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler {
 public:
  Ref<Graphic> targetGraphic;  // none: the Graphic on the same object
  ColorBlock colors;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Its own flag, enabled and active, and no alpha group above forbids interaction.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;  // keeps the tint in step with the alpha groups above

  void OnPointerEnter(const PointerEventData& eventData) override;
  void OnPointerExit(const PointerEventData& eventData) override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnSelect() override {}
  void OnDeselect() override {}

 protected:
  void ApplyTransition();

 private:
  bool interactable_ = true;
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace korvath
