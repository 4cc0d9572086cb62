/*
 * Edits a one-line command prompt and paints it with the console's output over the top part of the
 * letterbox. Key presses and typed text change input_, Enter passes it to the DevConsole, and Draw
 * reads that console's output back, painting it upwards from the prompt. Rendered lines stay in
 * lines_ as textures, so a text is rasterized once and then only copied. EndFrame advances the
 * frame count by which unused textures are dropped, so it belongs after Draw, once a frame. The
 * renderer must outlive the overlay, whose destructor frees those textures.
 */
#include "platform/desktop/ConsoleOverlay.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/PixelCanvas.h"

namespace korvath {

namespace {

constexpr float kPanelHeight = 0.45f;  // of the screen
constexpr int kFontSize = 16;          // canvas units
constexpr float kPadding = 8;
constexpr long kUnusedFrames = 60;

SDL_Color LineColor(ConsoleLineKind kind) {
  switch (kind) {
    case ConsoleLineKind::Input: return {150, 200, 255, 255};
    case ConsoleLineKind::Error: return {255, 110, 100, 255};
    case ConsoleLineKind::Output: break;
  }
  return {235, 235, 235, 255};
}

// Removes one whole UTF-8 character: continuation bytes (10xxxxxx) go first, then the byte that
// leads them. For "é", bytes C3 A9, the loop drops A9 and the last line drops C3.
void PopCharacter(std::string& s) {
  while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
  if (!s.empty()) s.pop_back();
}

}  // namespace

ConsoleOverlay::ConsoleOverlay(DevConsole& console, SDL_Renderer* renderer, const FontLibrary& fonts)
    : console_(console), renderer_(renderer), fonts_(fonts) {}

ConsoleOverlay::~ConsoleOverlay() {
  for (auto& [key, e] : lines_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

void ConsoleOverlay::Toggle() {
  visible_ = !visible_;
  historyIndex_ = -1;
}

// History is read from its end: with three entries, index 0 gives history[2] and index 2 gives
// history[0], where Up stops. Down from index 0 goes back to an empty line.
void ConsoleOverlay::KeyDown(Key key) {
  const auto& history = console_.history();
  switch (key) {
    case Key::Escape: visible_ = false; break;
    case Key::Enter:
      if (!input_.empty()) console_.Execute(input_);
      input_.clear();
      historyIndex_ = -1;
      break;
    case Key::Backspace: PopCharacter(input_); break;
    case Key::Up:
      if (historyIndex_ + 1 < static_cast<int>(history.size())) {
        ++historyIndex_;
        input_ = history[history.size() - 1 - historyIndex_];
      }
      break;
    case Key::Down:
      if (historyIndex_ > 0) {
        --historyIndex_;
        input_ = history[history.size() - 1 - historyIndex_];
      } else {
        historyIndex_ = -1;
        input_.clear();
      }
      break;
    default: break;
  }
}

void ConsoleOverlay::TextInput(const std::string& utf8) { input_ += utf8; }

SDL_Texture* ConsoleOverlay::Line(ConsoleLineKind kind, const std::string& text, int pixelSize) {
  // The kind sits above the low 16 bits, so it cannot mix with a pixel size below 65536. After a
  // resize the lines get new entries and the old sizes age out.
  auto key = std::make_pair(static_cast<int>(kind) << 16 | pixelSize, text);
  auto it = lines_.find(key);
  if (it == lines_.end()) {
    SDL_Texture* texture = nullptr;
    if (TTF_Font* font = fonts_.Get(pixelSize, false)) {
      SurfacePtr surface(TTF_RenderUTF8_Blended(font, text.c_str(), LineColor(kind)));
      if (surface) texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
    }
    // A failed render is stored as a null texture too, so it is not tried again every frame.
    it = lines_.emplace(key, Entry{texture, frame_}).first;
  }
  it->second.lastUsed = frame_;
  return it->second.texture;
}

void ConsoleOverlay::Draw(const Letterbox& box) {
  if (!visible_) return;
  SDL_Rect panel{box.x, box.y, box.width, static_cast<int>(std::lround(box.height * kPanelHeight))};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 12, 14, 20, 220);
  SDL_RenderFillRect(renderer_, &panel);
  SDL_RenderSetClipRect(renderer_, &panel);

  int pixelSize = std::max(6, static_cast<int>(std::lround(kFontSize * box.scale)));
  TTF_Font* font = fonts_.Get(pixelSize, false);
  int lineHeight = font ? TTF_FontLineSkip(font) : pixelSize;
  int pad = static_cast<int>(std::lround(kPadding * box.scale));
  int x = panel.x + pad;
  int y = panel.y + panel.h - pad - lineHeight;
  auto drawLine = [&](ConsoleLineKind kind, const std::string& text) {
    if (text.empty()) return;
    if (SDL_Texture* texture = Line(kind, text, pixelSize)) {
      SDL_Rect dst{x, y, 0, 0};
      SDL_QueryTexture(texture, nullptr, nullptr, &dst.w, &dst.h);
      SDL_RenderCopy(renderer_, texture, nullptr, &dst);
    }
  };
  std::string prompt = "> " + input_;
  drawLine(ConsoleLineKind::Input, prompt);
  if (font) {  // the caret after the typed text
    int w = 0;
    TTF_SizeUTF8(font, prompt.c_str(), &w, nullptr);
    SDL_SetRenderDrawColor(renderer_, 150, 200, 255, 255);
    SDL_Rect caret{x + w + 1, y + 2, std::max(1, static_cast<int>(box.scale * 2)), lineHeight - 4};
    SDL_RenderFillRect(renderer_, &caret);
  }
  const auto& output = console_.output();
  for (auto it = output.rbegin(); it != output.rend() && y > panel.y; ++it) {
    // A printed text may hold several lines: draw them bottom up.
    size_t end = it->text.size();
    while (y > panel.y) {
      // For "ab\ncd" the first pass finds the break at 2 and draws "cd" from 3; end becomes 2, no
      // break is left before it, and "ab" is drawn from 0.
      size_t start = it->text.rfind('\n', end == 0 ? 0 : end - 1);
      start = (start == std::string::npos || end == 0) ? 0 : start + 1;
      y -= lineHeight;
      drawLine(it->kind, it->text.substr(start, end - start));
      if (start == 0) break;
      end = start - 1;
    }
  }
  // The clip is the renderer's state: left set, it would cut off whatever is drawn next.
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void ConsoleOverlay::EndFrame() {
  ++frame_;
  for (auto it = lines_.begin(); it != lines_.end();) {
    if (frame_ - it->second.lastUsed > kUnusedFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace korvath
