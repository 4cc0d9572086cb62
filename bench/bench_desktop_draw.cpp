// Drawing cost of a busy screen with the software renderer: 300 images and 200 texts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/desktop/DesktopHost.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace korvath;

namespace {

// Everything is computed from the loop indexes without random values, so each run draws the same
// scene and timings stay comparable.
void BuildScene(Runtime& runtime) {
  SceneObject* canvas = runtime.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* bg = canvas->CreateChild("Background");
  bg->anchorMin = {0, 0};
  bg->anchorMax = {1, 1};
  bg->sizeDelta = {0, 0};
  bg->AddComponent<Image>()->color = Color(0.1f, 0.12f, 0.16f);

  const char* keys[] = {"GOLD", "VP", "ATTACK", "CULTURE", "DURABILITY", "INCOME", "rI", "rS", "I", "M", "R", "H"};
  for (int i = 0; i < 300; ++i) {
    SceneObject* o = canvas->CreateChild("Image" + std::to_string(i));
    // A grid of 20 columns and 15 rows: x runs from -608 to 608 and y from 330 down to -314.
    o->anchoredPosition = {-608.0f + (i % 20) * 64, 330.0f - (i / 20) * 46};
    o->sizeDelta = {40, 40};
    Image* image = o->AddComponent<Image>();
    if (i % 3 != 2) image->sprite = keys[i % 12];  // two in three are sprites, the rest plain tiles
    // The tints vary with periods of 5 and 7, and every fourth image is partly transparent, so
    // blending is part of the measured cost.
    image->color = Color(1, 1 - (i % 5) * 0.1f, 1 - (i % 7) * 0.1f, i % 4 == 0 ? 0.8f : 1);
  }
  for (int i = 0; i < 200; ++i) {
    SceneObject* o = canvas->CreateChild("Text" + std::to_string(i));
    // Ten columns and 20 rows over the same area as the images, y from 340 down to -306, so texts
    // and images overlap.
    o->anchoredPosition = {-576.0f + (i % 10) * 128, 340.0f - (i / 10) * 34};
    o->sizeDelta = {120, 30};
    Text* text = o->AddComponent<Text>();
    // Plain strings alternate with bold and coloured markup, so the cost of styled text is
    // included.
    switch (i % 4) {
      case 0: text->text = std::to_string(i * 7 % 100); break;
      case 1: text->text = "Gold <b>" + std::to_string(i) + "</b>"; break;
      case 2: text->text = "<color=#ffcc44>VP</color> +" + std::to_string(i % 9); break;
      default: text->text = "Round " + std::to_string(i % 12 + 1); break;
    }
    // The sizes cycle through 16, 18 and 20.
    text->fontSize = 16 + i % 3 * 2;
    text->alignment = Alignment::MiddleCenter;
    text->outline.enabled = i % 5 == 0;
  }
}

void BM_DrawBusyScreen(benchmark::State& state) {
  // Set before the host is created. The last argument 0 keeps a driver already chosen in the
  // environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  DesktopOptions options;
  options.offscreen = true;
  options.sound = false;
  std::string error;
  auto host = DesktopHost::Create(options, error);
  if (!host) {
    state.SkipWithError(error.c_str());
    return;
  }
  BuildScene(host->runtime());
  host->RunFrames(2);  // start the components and fill the texture caches
  // Only drawing is timed; the scene is not updated between frames.
  for (auto _ : state) host->Render();  // one frame: clear, draw, present
}
BENCHMARK(BM_DrawBusyScreen)->Unit(benchmark::kMillisecond);

}  // namespace
