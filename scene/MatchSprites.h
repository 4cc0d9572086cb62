#pragma once

#include <string>
#include <vector>

namespace korvath {

class SpriteRegistry;

// Every sprite key the match shows, declared with the look its procedural picture takes when no
// file has it: a colour per meaning (gold, points, attack, culture, armor, each resource, each
// card type, each rarity) and a letter where the picture carries no number.
class MatchSprites {
 public:
  static void Declare(SpriteRegistry& registry, const std::vector<std::string>& rivalIDs);
};

}  // namespace korvath
