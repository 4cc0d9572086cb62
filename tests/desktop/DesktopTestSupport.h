#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/PixelCanvas.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace korvath::test {

// An event into SDL's queue, as a device makes it.
inline void PushEvent(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// A mouse move, or a left-button press or release, at window pixel (x, y).
inline void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  PushEvent(e);
}

// CTest sets these; a test run by hand gets the same.
inline void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvath-desktop-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::unique_ptr<DesktopHost> MakeHost(DesktopOptions options = {}) {
  UseHeadlessDrivers();
  options.offscreen = true;
  std::string error;
  auto host = DesktopHost::Create(options, error);
  EXPECT_TRUE(host) << error;
  return host;
}

struct Rgb {
  int r, g, b;
};

// The pixel at canvas point (x, y): reference units, y up (the capture is 1280×720).
inline Rgb PixelAt(SDL_Surface* s, int x, int y) {
  int row = s->h - 1 - y;
  uint32_t px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + row * s->pitch)[x];
  return {static_cast<int>((px >> 16) & 0xff), static_cast<int>((px >> 8) & 0xff), static_cast<int>(px & 0xff)};
}

inline SceneObject* AddRootCanvas(Runtime& runtime, const std::string& name = "Canvas") {
  SceneObject* canvas = runtime.CreateObject(name);
  canvas->AddComponent<Canvas>();
  return canvas;
}

// A widget object centred at (x, y) from the canvas centre, w × h.
inline SceneObject* AddWidget(SceneObject* parent, const std::string& name, float x, float y, float w, float h) {
  SceneObject* o = parent->CreateChild(name);
  o->anchoredPosition = {x, y};
  o->sizeDelta = {w, h};
  return o;
}

inline Image* AddBackground(SceneObject* canvas, Color color) {
  SceneObject* bg = canvas->CreateChild("Background");
  bg->anchorMin = {0, 0};
  bg->anchorMax = {1, 1};
  bg->sizeDelta = {0, 0};
  Image* image = bg->AddComponent<Image>();
  image->color = color;
  image->raycastTarget = false;
  return image;
}

}  // namespace korvath::test
