#pragma once

#include <string>
#include <vector>

namespace korvath {

class SpriteRegistry;

// Every sprite key the match shows, declared with the look its procedural picture takes when no
// file has it: a colour and a shape per meaning (a coin for gold, a star for points, a shield for
// armor, ...), a symbol for each resource, card type and button, a frame per rarity and a
// portrait per rival.
class MatchSprites {
 public:
  static void Declare(SpriteRegistry& registry, const std::vector<std::string>& rivalIDs);
  // The portraits of these rivals that the registry does not know yet, each with the look of its
  // place in the list; the known ones keep theirs.
  static void DeclareMissingPortraits(SpriteRegistry& registry, const std::vector<std::string>& rivalIDs);
};

}  // namespace korvath
