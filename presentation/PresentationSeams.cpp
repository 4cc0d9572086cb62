/*
 * Replaces the current match's whole seam set with a fresh one.
 */
#include "presentation/PresentationSeams.h"

namespace korvath {

void PresentationSeams::Reset() { MatchContext::Current().presentationSeams = {}; }

}  // namespace korvath
