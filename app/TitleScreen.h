#pragma once

namespace korvath {

class Runtime;

// What the window shows until the game's scene is built: a plain background with the title
// "Korvath" in the middle.
class TitleScreen {
 public:
  static void Build(Runtime& runtime);
};

}  // namespace korvath
