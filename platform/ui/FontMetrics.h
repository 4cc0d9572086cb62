#pragma once

#include <cstdint>
#include <memory>

namespace korvath {

// What text layout needs to know about the font, for a size in canvas units.
class IFontMetrics {
 public:
  virtual ~IFontMetrics() = default;
  virtual float Advance(uint32_t codepoint, int fontSize, bool bold) const = 0;
  virtual float LineHeight(int fontSize, bool bold) const = 0;
  virtual float Ascent(int fontSize, bool bold) const = 0;
};

// Headless metrics: every character 0.6 × size wide, lines 1.2 × size high, ascent 0.9 × size.
class FixedFontMetrics : public IFontMetrics {
 public:
  float Advance(uint32_t codepoint, int fontSize, bool bold) const override;
  float LineHeight(int fontSize, bool bold) const override;
  float Ascent(int fontSize, bool bold) const override;
};

// The process-wide metrics every Text lays out with. The desktop host installs real ones.
class FontMetrics {
 public:
  static const IFontMetrics& Get();
  // nullptr goes back to the fixed metrics. Every Text lays out again afterwards.
  static void Set(std::shared_ptr<const IFontMetrics> metrics);
  // Changes whenever Set is called, so cached layouts know they are stale.
  static int generation();
};

}  // namespace korvath
