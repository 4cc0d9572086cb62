#pragma once

namespace korvath {

class Runtime;

// The rules sheet and its tab button, built in code: a panel over a shade with the title, a back
// button, a row of tabs and one page per part of a match (drafting, buying, war, scoring, the
// final round, the cards), their texts with icon codes, the sample card and the rival cards.
class ReferenceSheetTemplate {
 public:
  static constexpr const char* NAME = "ReferenceSheet";
  static constexpr const char* TAB = "RulesTab";

  static void Register(Runtime& runtime);
};

}  // namespace korvath
