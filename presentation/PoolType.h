#pragma once

namespace korvath {

// The object pools of the scene.
enum class PoolType { STAT = 0, CARD = 1, FLOATING_TEXT = 2 };

}  // namespace korvath
