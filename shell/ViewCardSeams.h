#pragma once

#include <functional>

#include "cards/CardSeams.h"

namespace korvath {

class Card;
class SceneObject;

// Hooks a menu view into the card seams: cards under the view's object say they are shown in
// it, and their taps reach onClick. Views hook in beside each other; each hands on what is not
// its own to the view hooked in before it.
void HookViewIntoCardSeams(SceneObject& view, CardView kind, std::function<void(Card&)> onClick);

}  // namespace korvath
