#include "scene/MatchSprites.h"

#include "platform/sprites/SpriteRegistry.h"
#include "scene/MatchPalette.h"

namespace korvath {
namespace {

using Look = SpriteRegistry::Look;
using Shape = SpriteShape;
constexpr char32_t kNone = U' ';

struct Keyed {
  const char* key;
  Look look;
};

// Icons that carry a number: the shape says what it counts, a faint symbol under the number.
const Keyed kValueIcons[] = {
    {"GOLD", {Shape::Coin, kNone, MatchPalette::GOLD}},
    {"COINS", {Shape::Coin, U'\u2726', Color(0.95f, 0.8f, 0.3f), true}},    // a coin with a sparkle
    {"INCOME", {Shape::Coin, U'\u2191', MatchPalette::INCOME, true}},        // gold coming in
    {"INCOMESm", {Shape::Coin, U'\u2191', MatchPalette::INCOME, true}},      // a generator's income on its card
    {"VP", {Shape::Star, kNone, MatchPalette::POINTS}},
    {"ATTACK", {Shape::Tile, U'\u2694', MatchPalette::ATTACK, true}},        // crossed swords
    {"CULTURE", {Shape::Hexagon, U'\u266B', MatchPalette::CULTURE, true}},   // music
    {"DURABILITY", {Shape::Shield, kNone, MatchPalette::ARMOR}},
    {"SCIENCE", {Shape::Tile, U'\u2697', MatchPalette::SCIENCE, true}},      // an alembic
    {"SCIENCESm", {Shape::Tile, U'\u2697', MatchPalette::SCIENCE, true}},
    {"abilityBonus", {Shape::Tile, U'\u2694', Color(0.85f, 0.45f, 0.2f), true}},  // extra damage for the next hit
};

// Icons without a number: a symbol on a tile.
const Keyed kSymbolIcons[] = {
    {"BLOCK", {Shape::Tile, U'\u2298', Color(0.35f, 0.35f, 0.38f)}},        // a barred circle
    {"shield", {Shape::Shield, U'\u271A', Color(0.85f, 0.72f, 0.3f)}},       // a shield that takes a fatal hit
    {"damageMagnet", {Shape::Tile, U'\u25CE', Color(0.75f, 0.3f, 0.3f)}},   // a target that draws the hits
    {"lockIcon", {Shape::Tile, U'\u26B7', Color(0.45f, 0.45f, 0.48f)}},     // a key
    {"check", {Shape::Tile, U'\u2714', Color(0.3f, 0.6f, 0.35f)}},          // a tick: done
    {"speedButton", {Shape::Tile, U'\u00BB', Color(0.3f, 0.33f, 0.4f)}},    // fast forward
    {"menuButton", {Shape::Tile, U'\u2261', Color(0.3f, 0.33f, 0.4f)}},     // three bars
    {"phase", {Shape::Coin, U'?', Color(0.5f, 0.5f, 0.5f)}},
    {"phaseAny", {Shape::Coin, U'\u221E', Color(0.55f, 0.55f, 0.6f)}},      // any time
    {"phaseEarly", {Shape::Coin, U'\u2460', Color(0.35f, 0.65f, 0.4f)}},    // round one
    {"phaseMedium", {Shape::Coin, U'\u25D0', Color(0.75f, 0.6f, 0.25f)}},
    {"phaseLate", {Shape::Coin, U'\u2462', Color(0.7f, 0.35f, 0.3f)}},
};

// The resources by the first letter of their names.
const Keyed kResources[] = {
    {"rI", {Shape::Tile, U'\u2692', Color(0.5f, 0.53f, 0.58f)}},   // Iron: hammer and pick
    {"rS", {Shape::Tile, U'\u2B22', Color(0.6f, 0.54f, 0.46f)}},   // Stone: a cut block
    {"rW", {Shape::Tile, U'\u2663', Color(0.5f, 0.34f, 0.18f)}},   // Wood: a tree
    {"rH", {Shape::Tile, U'\u2658', Color(0.7f, 0.48f, 0.28f)}},   // Horses: a horse's head
    {"rC", {Shape::Tile, U'\u2702', Color(0.28f, 0.52f, 0.58f)}},  // Crafts: shears
    {"rG", {Shape::Tile, U'\u25C6', Color(0.25f, 0.62f, 0.45f)}},  // Gems: a cut stone
    {"rT", {Shape::Tile, U'\u2691', Color(0.68f, 0.28f, 0.28f)}},  // Training: a banner
    {"rL", {Shape::Tile, U'\u270E', Color(0.33f, 0.42f, 0.72f)}},  // Learning: a pen
    {"r", {Shape::Tile, U'?', Color(0.5f, 0.5f, 0.5f)}},            // a resource left open
};

// The card types: the icon in the type's colour, the face a pale wash of it.
struct TypeLook {
  char letter;
  char32_t symbol;
  Color color;
};
constexpr TypeLook kTypes[] = {
    {'I', U'\u265F', Color(0.8f, 0.35f, 0.3f)},    // Infantry: a foot soldier
    {'M', U'\u265E', Color(0.75f, 0.25f, 0.25f)},  // Mounted: a knight
    {'R', U'\u2191', Color(0.8f, 0.45f, 0.35f)},   // Ranged: an arrow
    {'U', U'\u263E', Color(0.4f, 0.4f, 0.45f)},    // Underworld: the moon
    {'A', U'\u266B', Color(0.65f, 0.4f, 0.8f)},    // Arts: music
    {'H', U'\u2600', Color(0.8f, 0.65f, 0.85f)},   // Holy: the sun
    {'C', U'\u2696', Color(0.35f, 0.65f, 0.8f)},   // Civic: scales
    {'F', U'\u265C', Color(0.4f, 0.65f, 0.5f)},    // Fortified: a tower
    {'G', U'\u2699', Color(0.85f, 0.7f, 0.2f)},    // Generator: a gear
    {'W', U'\u2716', Color(0.55f, 0.52f, 0.48f)},  // Waste
    {'Q', U'\u2302', Color(0.45f, 0.42f, 0.4f)},   // Ruins
};

constexpr Look Hollow(Color color) { return Look{.color = color, .hollow = true}; }
constexpr Look Plain(Color color) { return Look{.color = color}; }

const Keyed kFrames[] = {
    {"resourceFrame", Hollow(Color(0.9f, 0.86f, 0.76f))},
    {"resourceFrameSm", Hollow(Color(0.9f, 0.86f, 0.76f))},
    {"resourceHaveFrame", Hollow(MatchPalette::HAVE)},
    {"resourceEnemyFrame", Hollow(MatchPalette::TAX)},
    {"defaultStatFrame", Hollow(Color(0.9f, 0.86f, 0.76f))},
    {"cardFrameStarter", Hollow(Color(0.42f, 0.36f, 0.3f))},
    {"cardFrameCommon", Hollow(Color(0.62f, 0.64f, 0.66f))},
    {"cardFrameRare", Hollow(Color(0.3f, 0.5f, 0.85f))},
    {"cardFrameEpic", Hollow(Color(0.6f, 0.3f, 0.8f))},
    {"rivalCardBorderStarter", Hollow(Color(0.42f, 0.36f, 0.3f))},
    {"rivalCardBorderCommon", Hollow(Color(0.62f, 0.64f, 0.66f))},
    {"rivalCardBorderRare", Hollow(Color(0.3f, 0.5f, 0.85f))},
    {"rivalCardBorderEpic", Hollow(Color(0.6f, 0.3f, 0.8f))},
    // The full-size rival cards' frames (the match's large card, the level-up and unlock dialogs).
    {"rivalCardFrameStarter", Hollow(Color(0.42f, 0.36f, 0.3f))},
    {"rivalCardFrameCommon", Hollow(Color(0.62f, 0.64f, 0.66f))},
    {"rivalCardFrameRare", Hollow(Color(0.3f, 0.5f, 0.85f))},
    {"rivalCardFrameEpic", Hollow(Color(0.6f, 0.3f, 0.8f))},
    {"focusRing", Hollow(Color::White())},
    {"spinner", {Shape::Coin, U'\u21BB', MatchPalette::ACCENT, true}},  // a turning arrow
    {"focusRingThin", Hollow(Color::White())},
    {"tooltipBG", Plain(MatchPalette::PANEL)},
    {"phaseChip", Plain(Color(0.3f, 0.26f, 0.22f))},
    {"chest", {Shape::Tile, U'\u2605', Color(0.62f, 0.42f, 0.18f), true}},
    // The reward chests of a match's tiers: wood, silver and gold.
    {"freeChest", {Shape::Tile, U'\u2605', Color(0.55f, 0.36f, 0.18f), true}},
    {"silverChest", {Shape::Tile, U'\u2605', Color(0.68f, 0.7f, 0.74f), true}},
    {"goldChest", {Shape::Tile, U'\u2605', Color(0.88f, 0.68f, 0.18f), true}},
    {"rivalCardFace", Plain(MatchPalette::PARCHMENT)},
    {"rulesTab", Plain(Color(0.78f, 0.75f, 0.68f))},
    {"notFound", {Shape::Tile, U'?', Color(0.85f, 0.15f, 0.6f)}},
};

// Rival portraits: one backdrop colour each, in table order.
constexpr Color kPortraits[] = {
    Color(0.7f, 0.35f, 0.3f), Color(0.35f, 0.5f, 0.7f),  Color(0.4f, 0.6f, 0.4f), Color(0.6f, 0.45f, 0.7f),
    Color(0.7f, 0.6f, 0.3f),  Color(0.35f, 0.6f, 0.65f), Color(0.6f, 0.4f, 0.5f), Color(0.5f, 0.5f, 0.55f),
};

constexpr Color Pale(Color color) { return Color::Lerp(color, MatchPalette::PARCHMENT, 0.72f); }

}  // namespace

namespace {

void DeclarePortrait(SpriteRegistry& registry, const std::string& rivalID, size_t place) {
  registry.Declare(rivalID, SpriteRegistry::Look{.shape = SpriteShape::Portrait,
                                                 .color = kPortraits[place % std::size(kPortraits)],
                                                 .variant = static_cast<int>(place)});
}

}  // namespace

void MatchSprites::Declare(SpriteRegistry& registry, const std::vector<std::string>& rivalIDs) {
  auto declare = [&registry](const auto& table) {
    for (const Keyed& icon : table) registry.Declare(icon.key, icon.look);
  };
  declare(kValueIcons);
  declare(kSymbolIcons);
  declare(kResources);
  declare(kFrames);
  for (const TypeLook& type : kTypes) {
    std::string key(1, type.letter);
    registry.Declare(key, Look{.letter = type.symbol, .color = type.color});
    registry.Declare(key + "BG", Plain(Pale(type.color)));
  }
  std::vector<std::string> portraits = rivalIDs;
  portraits.push_back("rosemonde");  // a player without a rival
  for (size_t i = 0; i < portraits.size(); ++i) DeclarePortrait(registry, portraits[i], i);
}

void MatchSprites::DeclareMissingPortraits(SpriteRegistry& registry, const std::vector<std::string>& rivalIDs) {
  for (size_t i = 0; i < rivalIDs.size(); ++i)
    if (!registry.Knows(rivalIDs[i])) DeclarePortrait(registry, rivalIDs[i], i);
}

}  // namespace korvath
