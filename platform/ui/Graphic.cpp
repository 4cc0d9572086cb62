/*
 * Finds a graphic's canvas by searching upwards on each call, caching nothing.
 */
#include "platform/ui/Graphic.h"

#include "platform/runtime/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace korvath {

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(true); }

}  // namespace korvath
