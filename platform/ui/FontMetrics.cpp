/*
 * Keeps the process-wide font metrics, falling back to fixed ones when none are installed, and
 * counts replacements.
 */
#include "platform/ui/FontMetrics.h"

namespace korvath {

// At size 20 a character advances 12, a line is 24 high and the ascent is 18.
float FixedFontMetrics::Advance(uint32_t, int fontSize, bool) const { return 0.6f * static_cast<float>(fontSize); }
float FixedFontMetrics::LineHeight(int fontSize, bool) const { return 1.2f * static_cast<float>(fontSize); }
float FixedFontMetrics::Ascent(int fontSize, bool) const { return 0.9f * static_cast<float>(fontSize); }

namespace {
struct Installed {
  std::shared_ptr<const IFontMetrics> metrics;
  int generation = 0;
};
Installed& installed() {
  static Installed state;
  return state;
}
}  // namespace

const IFontMetrics& FontMetrics::Get() {
  static const FixedFontMetrics fixed;
  const auto& m = installed().metrics;
  return m ? *m : fixed;
}

void FontMetrics::Set(std::shared_ptr<const IFontMetrics> metrics) {
  // This may free the previous metrics, so don't keep a reference from Get across a Set.
  installed().metrics = std::move(metrics);
  installed().generation++;
}

int FontMetrics::generation() { return installed().generation; }

}  // namespace korvath
