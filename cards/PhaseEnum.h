#pragma once

namespace korvath {

// A card's draft phase; PHASE_NONE means the card is not draftable.
enum class PhaseEnum { PHASE_NONE = 0, PHASE_ANY = 1, PHASE_EARLY = 2, PHASE_MEDIUM = 3, PHASE_LATE = 4 };

}  // namespace korvath
