#include "scene/MatchSprites.h"

#include <cctype>

#include "platform/sprites/SpriteRegistry.h"
#include "scene/MatchPalette.h"

namespace korvath {
namespace {

constexpr char kNoLetter = ' ';

struct Look {
  const char* key;
  char letter;
  Color color;
};

// Icons that carry a number: plain tiles, the number says the rest.
constexpr Look kValueIcons[] = {
    {"GOLD", kNoLetter, MatchPalette::GOLD},         {"COINS", kNoLetter, MatchPalette::GOLD},
    {"INCOME", kNoLetter, MatchPalette::INCOME},     {"VP", kNoLetter, MatchPalette::POINTS},
    {"ATTACK", kNoLetter, MatchPalette::ATTACK},     {"CULTURE", kNoLetter, MatchPalette::CULTURE},
    {"DURABILITY", kNoLetter, MatchPalette::ARMOR},  {"SCIENCE", kNoLetter, MatchPalette::SCIENCE},
    {"SCIENCESm", kNoLetter, MatchPalette::SCIENCE},
};

// Icons without a number show a letter.
constexpr Look kLetterIcons[] = {
    {"BLOCK", 'X', Color(0.35f, 0.35f, 0.38f)},     {"lockIcon", 'L', Color(0.45f, 0.45f, 0.48f)},
    {"speedButton", '>', Color(0.3f, 0.33f, 0.4f)}, {"menuButton", '=', Color(0.3f, 0.33f, 0.4f)},
    {"phase", '?', Color(0.5f, 0.5f, 0.5f)},        {"phaseAny", 'A', Color(0.55f, 0.55f, 0.6f)},
    {"phaseEarly", 'E', Color(0.35f, 0.65f, 0.4f)}, {"phaseMedium", 'M', Color(0.75f, 0.6f, 0.25f)},
    {"phaseLate", 'L', Color(0.7f, 0.35f, 0.3f)},
};

// The resources by the first letter of their names.
constexpr Look kResources[] = {
    {"rI", 'I', Color(0.55f, 0.58f, 0.62f)},  // Iron
    {"rS", 'S', Color(0.62f, 0.56f, 0.48f)},  // Stone
    {"rW", 'W', Color(0.55f, 0.38f, 0.2f)},   // Wood
    {"rH", 'H', Color(0.72f, 0.5f, 0.3f)},    // Horses
    {"rC", 'C', Color(0.3f, 0.55f, 0.6f)},    // Crafts
    {"rG", 'G', Color(0.3f, 0.7f, 0.5f)},     // Gems
    {"rT", 'T', Color(0.7f, 0.3f, 0.3f)},     // Training
    {"rL", 'L', Color(0.35f, 0.45f, 0.75f)},  // Learning
    {"r", '?', Color(0.5f, 0.5f, 0.5f)},      // a resource left open
};

// The card types: the icon in the type's colour, the face a pale wash of it.
struct TypeLook {
  char letter;
  Color color;
};
constexpr TypeLook kTypes[] = {
    {'I', Color(0.8f, 0.35f, 0.3f)},   {'M', Color(0.75f, 0.25f, 0.25f)}, {'R', Color(0.8f, 0.45f, 0.35f)},
    {'U', Color(0.4f, 0.4f, 0.45f)},   {'A', Color(0.65f, 0.4f, 0.8f)},   {'H', Color(0.8f, 0.65f, 0.85f)},
    {'C', Color(0.35f, 0.65f, 0.8f)},  {'F', Color(0.4f, 0.65f, 0.5f)},   {'G', Color(0.85f, 0.7f, 0.2f)},
    {'W', Color(0.55f, 0.52f, 0.48f)}, {'Q', Color(0.45f, 0.42f, 0.4f)},
};

constexpr Look kFrames[] = {
    {"resourceFrame", kNoLetter, Color(0.9f, 0.86f, 0.76f)},
    {"resourceFrameSm", kNoLetter, Color(0.9f, 0.86f, 0.76f)},
    {"resourceHaveFrame", kNoLetter, MatchPalette::HAVE},
    {"resourceEnemyFrame", kNoLetter, MatchPalette::TAX},
    {"defaultStatFrame", kNoLetter, Color(0.9f, 0.86f, 0.76f)},
    {"cardFrameStarter", kNoLetter, Color(0.42f, 0.36f, 0.3f)},
    {"cardFrameCommon", kNoLetter, Color(0.62f, 0.64f, 0.66f)},
    {"cardFrameRare", kNoLetter, Color(0.3f, 0.5f, 0.85f)},
    {"cardFrameEpic", kNoLetter, Color(0.6f, 0.3f, 0.8f)},
    {"rivalCardBorderStarter", kNoLetter, Color(0.42f, 0.36f, 0.3f)},
    {"rivalCardBorderCommon", kNoLetter, Color(0.62f, 0.64f, 0.66f)},
    {"rivalCardBorderRare", kNoLetter, Color(0.3f, 0.5f, 0.85f)},
    {"rivalCardBorderEpic", kNoLetter, Color(0.6f, 0.3f, 0.8f)},
    {"focusRing", kNoLetter, Color::White()},
    {"focusRingThin", kNoLetter, Color::White()},
};

// Rival portraits: one colour each, in table order.
constexpr Color kPortraits[] = {
    Color(0.7f, 0.35f, 0.3f), Color(0.35f, 0.5f, 0.7f),  Color(0.4f, 0.6f, 0.4f), Color(0.6f, 0.45f, 0.7f),
    Color(0.7f, 0.6f, 0.3f),  Color(0.35f, 0.6f, 0.65f), Color(0.6f, 0.4f, 0.5f), Color(0.5f, 0.5f, 0.55f),
};

constexpr Color Pale(Color color) { return Color::Lerp(color, MatchPalette::PARCHMENT, 0.72f); }

}  // namespace

void MatchSprites::Declare(SpriteRegistry& registry, const std::vector<std::string>& rivalIDs) {
  for (const Look& look : kValueIcons) registry.Declare(look.key, look.letter, look.color);
  for (const Look& look : kLetterIcons) registry.Declare(look.key, look.letter, look.color);
  for (const Look& look : kResources) registry.Declare(look.key, look.letter, look.color);
  for (const Look& look : kFrames) registry.Declare(look.key, look.letter, look.color, true);
  for (const TypeLook& type : kTypes) {
    std::string key(1, type.letter);
    registry.Declare(key, type.letter, type.color);
    registry.Declare(key + "BG", kNoLetter, Pale(type.color));
  }
  registry.Declare("tooltipBG", kNoLetter, MatchPalette::PANEL);
  registry.Declare("phaseChip", kNoLetter, Color(0.3f, 0.26f, 0.22f));
  registry.Declare("chest", kNoLetter, Color(0.62f, 0.42f, 0.18f));
  registry.Declare("rivalCardFace", kNoLetter, MatchPalette::PARCHMENT);
  registry.Declare("notFound", '?', Color(0.85f, 0.15f, 0.6f));
  std::vector<std::string> portraits = rivalIDs;
  portraits.push_back("rosemonde");  // a player without a rival
  for (size_t i = 0; i < portraits.size(); ++i) {
    const std::string& id = portraits[i];
    char letter = id.empty() ? '?' : static_cast<char>(std::toupper(static_cast<unsigned char>(id[0])));
    registry.Declare(id, letter, kPortraits[i % std::size(kPortraits)]);
  }
}

}  // namespace korvath
