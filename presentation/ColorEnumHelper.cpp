/*
 * Maps colour codes and card type names to fixed opaque colours through two stateless lookups.
 * Both fall back to white, so an unknown input still gives a usable colour.
 */
#include "presentation/ColorEnumHelper.h"

namespace korvath {
namespace {

// Scales 0–255 channels to 0–1, so 163 becomes about 0.64. The float divisor matters: integer
// division would turn every channel below 255 into 0.
constexpr Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

}  // namespace

// None and White have no case of their own and take the white default. Attack and Damage share one
// colour, as do Focus and SecondaryFocus; each has its own line, so change both to keep them
// equal.
Color ColorEnumHelper::ColorEnumToColor(ColorEnum colorEnum) {
  switch (colorEnum) {
    case ColorEnum::Durability: return Rgb(206, 255, 217);
    case ColorEnum::Attack: return Rgb(255, 163, 163);
    case ColorEnum::Culture: return Rgb(224, 152, 255);
    case ColorEnum::Gold: return Rgb(255, 255, 0);
    case ColorEnum::EnemyResource: return Rgb(255, 26, 26);
    case ColorEnum::Black: return Rgb(0, 0, 0);
    case ColorEnum::LightGrey: return Rgb(210, 210, 210);
    case ColorEnum::Damage: return Rgb(255, 163, 163);
    case ColorEnum::Focus: return Rgb(0, 255, 234);
    case ColorEnum::SecondaryFocus: return Rgb(0, 255, 234);
    case ColorEnum::LightBlue: return Rgb(83, 255, 255);
    case ColorEnum::Debuff: return Rgb(255, 200, 200);
    case ColorEnum::Buff: return Rgb(98, 255, 98);
    case ColorEnum::RivalCard: return Rgb(255, 248, 193);
    case ColorEnum::ExtraCost: return Rgb(255, 114, 114);
    default: return Color::White();
  }
}

// The match is exact and case-sensitive, so "arts" would come out white.
Color ColorEnumHelper::TypeToColor(const std::string& type) {
  if (type == "Arts") return Rgb(217, 129, 255);
  if (type == "Holy") return Rgb(235, 189, 255);
  if (type == "Underworld") return Rgb(200, 200, 200);
  if (type == "Civic") return Rgb(188, 238, 255);
  if (type == "Generator") return Rgb(255, 255, 90);
  if (type == "Fortified") return Rgb(206, 255, 217);
  if (type == "Mounted") return Rgb(255, 91, 91);
  if (type == "Ranged") return Rgb(255, 126, 126);
  if (type == "Infantry") return Rgb(255, 163, 163);
  return Color::White();  // "Waste", "Ruins" and anything else
}

}  // namespace korvath
