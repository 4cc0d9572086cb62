/*
 * Tints a graphic to show a control's state. Pointer events set the hovered and pressed flags,
 * currentSelectionState derives the state from them and from interactability, and ApplyTransition
 * writes the matching colour.
 */
#include "platform/ui/Selectable.h"

#include "platform/runtime/SceneObject.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/EventSystem.h"

namespace korvath {

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  ApplyTransition();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && AlphaGroup::AllowsInteraction(gameObject());
}

SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // A press held while the pointer is outside shows Normal, and shows Pressed again when the
  // pointer returns.
  if (pressed_ && hovered_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::ApplyTransition() {
  Graphic* graphic = targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>();
  if (!graphic) return;
  // Tested first, because an inactive control would otherwise count as Disabled and take
  // disabledColor.
  if (!isActiveAndEnabled()) {
    graphic->tint = Color::White();
    return;
  }
  switch (currentSelectionState()) {
    case SelectionState::Normal: graphic->tint = colors.normalColor; break;
    case SelectionState::Highlighted: graphic->tint = colors.highlightedColor; break;
    case SelectionState::Pressed: graphic->tint = colors.pressedColor; break;
    case SelectionState::Disabled: graphic->tint = colors.disabledColor; break;
  }
}

void Selectable::OnEnable() { ApplyTransition(); }

void Selectable::OnDisable() {
  // Cleared so that enabling the control again does not bring back an old hover or press.
  hovered_ = false;
  pressed_ = false;
  ApplyTransition();
}

// Repeated each frame because an AlphaGroup or the colours can change without a call to this
// class.
void Selectable::LateUpdate() { ApplyTransition(); }

void Selectable::OnPointerEnter(const PointerEventData&) {
  hovered_ = true;
  ApplyTransition();
}

void Selectable::OnPointerExit(const PointerEventData&) {
  hovered_ = false;
  ApplyTransition();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  if (EventSystem* events = EventSystem::For(runtime())) events->SetSelectedGameObject(&gameObject());
  ApplyTransition();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  // Not gated on IsInteractable, so a control disabled in mid-press still drops the press.
  pressed_ = false;
  ApplyTransition();
}

}  // namespace korvath
