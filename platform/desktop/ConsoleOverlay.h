#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/console/DevConsole.h"
#include "platform/desktop/Letterbox.h"
#include "platform/ui/EventHandlers.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace korvath {

class FontLibrary;

// The developer console drawn over the top of the screen: its output, and a prompt line where
// commands are typed, run with Enter and recalled with Up and Down. While it is open it takes
// the keyboard; the backquote key opens and closes it, Escape closes it.
class ConsoleOverlay {
 public:
  ConsoleOverlay(DevConsole& console, SDL_Renderer* renderer, const FontLibrary& fonts);
  ~ConsoleOverlay();
  ConsoleOverlay(const ConsoleOverlay&) = delete;
  ConsoleOverlay& operator=(const ConsoleOverlay&) = delete;

  bool visible() const { return visible_; }
  void Toggle();
  void KeyDown(Key key);
  void TextInput(const std::string& utf8);
  const std::string& input() const { return input_; }

  void Draw(const Letterbox& box);
  void EndFrame();

 private:
  SDL_Texture* Line(ConsoleLineKind kind, const std::string& text, int pixelSize);

  DevConsole& console_;
  SDL_Renderer* renderer_;
  const FontLibrary& fonts_;
  bool visible_ = false;
  std::string input_;
  int historyIndex_ = -1;  // -1: typing a new line; else steps back from the newest entry
  struct Entry {
    SDL_Texture* texture = nullptr;
    long lastUsed = 0;
  };
  std::map<std::pair<int, std::string>, Entry> lines_;  // (kind and pixel size, text)
  long frame_ = 0;
};

}  // namespace korvath
