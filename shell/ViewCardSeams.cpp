/*
 * Chains a menu view onto the global card seams by wrapping the handlers already there, so the
 * view hooked in last is asked first.
 */
#include "shell/ViewCardSeams.h"

#include "platform/runtime/Ref.h"
#include "platform/runtime/SceneObject.h"

namespace korvath {

void HookViewIntoCardSeams(SceneObject& view, CardView kind, std::function<void(Card&)> onClick) {
  Ref<SceneObject> viewObject(&view);
  auto viewBefore = CardSeams::viewOf.get();
  CardSeams::viewOf = [viewObject, kind, viewBefore](const SceneObject& object) {
    // Climbs from the object through its parents; once the view is gone, nothing matches and the
    // earlier handler answers.
    for (const SceneObject* at = &object; at; at = at->parent())
      if (at == viewObject.Get()) return kind;
    return viewBefore ? viewBefore(object) : CardView::NONE;
  };
  auto clickBefore = CardSeams::viewCardClicked.get();
  CardSeams::viewCardClicked = [kind, onClick = std::move(onClick), clickBefore](CardView shown, Card& card) {
    if (shown == kind) onClick(card);
    else if (clickBefore) clickBefore(shown, card);
  };
}

}  // namespace korvath
