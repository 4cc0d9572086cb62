/*
 * Works out what the groups around an object add up to, climbing from the object itself to the top
 * of its tree. The alpha product needs the whole climb, while the two yes-or-no questions end at
 * the first group that says no.
 */
#include "platform/ui/AlphaGroup.h"

#include "platform/runtime/ComponentCast.h"
#include "platform/runtime/SceneObject.h"

namespace korvath {

namespace {
// Calls fn on every enabled group on object and above; stops when fn returns false.
template <class Fn>
void ForGroups(const SceneObject& object, Fn fn) {
  for (const SceneObject* o = &object; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* g = ComponentCast<const AlphaGroup>(c.get()); g && g->IsAlive() && g->enabled())
        if (!fn(*g)) return;
}
}  // namespace

float AlphaGroup::InheritedAlpha(const SceneObject& object) {
  float alpha = 1;
  ForGroups(object, [&](const AlphaGroup& g) {
    alpha *= g.alpha;
    return true;
  });
  return alpha;
}

bool AlphaGroup::AllowsInteraction(const SceneObject& object) {
  bool allows = true;
  // The assigned value is also the signal to go on, so a group higher up cannot turn a no back
  // into a yes.
  ForGroups(object, [&](const AlphaGroup& g) { return allows = g.interactable; });
  return allows;
}

bool AlphaGroup::AllowsRaycasts(const SceneObject& object) {
  bool allows = true;
  ForGroups(object, [&](const AlphaGroup& g) { return allows = g.blocksRaycasts; });
  return allows;
}

}  // namespace korvath
