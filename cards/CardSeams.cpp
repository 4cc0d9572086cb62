/*
 * Replaces the current match's seams with an empty set.
 */
#include "cards/CardSeams.h"

namespace korvath {

void CardSeams::Reset() { MatchContext::Current().cardSeams = {}; }

}  // namespace korvath
