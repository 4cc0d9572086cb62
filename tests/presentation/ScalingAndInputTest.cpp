/*
 * Checks how the interface is scaled to a screen, how finger movements become gestures, and how
 * keyboard focus moves through a form. The scale factors and gestures are tested on plain values,
 * with screen sizes, times and densities passed in, so no real clock or screen is involved. A
 * scene is built just where components need a canvas or an event system.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "presentation/InputFieldKeyboardHandler.h"
#include "presentation/RandomScale.h"
#include "presentation/TouchGesture.h"
#include "tests/presentation/PresentationScene.h"

using namespace korvath;
using namespace korvath::presentationtest;

namespace {

TEST(RandomScaleTest, FactorsFollowTheScreen) {
  struct Case {
    Vec2 pixels;
    float exact, closest10;
  };
  // The exact factors equal the height divided by 720: 768 / 720 = 1.0667, and 2560 by 1080 stays
  // at 1.5 although its width is twice 1280. The coarser type brings 1.0667 down to 1.
  const Case cases[] = {{{1920, 1080}, 1.5f, 1.5f}, {{1366, 768}, 1.0667f, 1.0f}, {{1280, 720}, 1, 1}, {{2560, 1080}, 1.5f, 1.5f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(RandomScale::ScaleFactorFor(SCALE_TYPE::EXACT, c.pixels), c.exact, 1e-4f) << c.pixels.x;
    EXPECT_NEAR(RandomScale::ScaleFactorFor(SCALE_TYPE::CLOSEST_10, c.pixels), c.closest10, 1e-6f) << c.pixels.x;
    EXPECT_FLOAT_EQ(RandomScale::ScaleFactorFor(SCALE_TYPE::DESIGNED, c.pixels), 1);
  }
  // A value outside the three types tested above gives 0 and not a neutral 1.
  EXPECT_EQ(RandomScale::ScaleFactorFor(static_cast<SCALE_TYPE>(9), {1280, 720}), 0);

  PresentationScene scene;
  auto* scale = scene.gameCanvas->AddComponent<RandomScale>();
  scale->canvasPixelSize = {1920, 1080};
  scale->SetScale();
  // The canvas factor becomes 1080 / 720 = 1.5, while the factor used for sprite lookups is still
  // 1 afterwards.
  EXPECT_FLOAT_EQ(scale->canvasScaleFactor, 1.5f);
  EXPECT_FLOAT_EQ(scene.spriteReferences->scaleFactor, 1);
}

// One finger through a gesture: pressed on the canvas first, then the positions at the times.
class TouchGestureTest : public ::testing::Test {
 protected:
  std::vector<std::string> heard;
  TouchGesture gesture{TouchGesture::GestureSettings{}};
  // The gesture gets the address of this flag and lowers it when it takes up a touch. A test
  // raises it again before the next touch that should count.
  bool pressed = true;

  // Sends one frame with a single touch, always under id 1, and notes each callback as a word in
  // heard. Angles are rounded to whole degrees, so small float errors do not matter.
  void Feed(TouchPhase phase, Vec2 at, float now, float dpi = 441) {
    TouchGesture::Frame frame;
    frame.touches = {Touch{1, at, phase}};
    frame.now = now;
    frame.dpi = dpi;
    frame.touchedOnCanvas = &pressed;
    gesture.Step(
        frame, [&](float angle) { heard.push_back("swipe " + std::to_string(static_cast<int>(std::lround(angle)))); },
        [&] { heard.push_back("tap"); }, [&] { heard.push_back("long"); },
        [&](TouchPhase p, float) { heard.push_back("phase " + std::to_string(static_cast<int>(p))); });
  }
};

TEST_F(TouchGestureTest, SwipesAreMeasuredAtTheScreensDensity) {
  Feed(TouchPhase::Began, {0, 0}, 0);
  // The move that completes a swipe reports the swipe instead of its phase. The angle points from
  // the finger back to where it started, so a move to the right gives 180 and one upward gives
  // -90.
  Feed(TouchPhase::Moved, {101, 0}, 0.5f);
  EXPECT_EQ(heard, (std::vector<std::string>{"phase 0", "swipe 180"}));

  heard.clear();
  pressed = true;
  Feed(TouchPhase::Began, {0, 0}, 1, 882);
  Feed(TouchPhase::Moved, {150, 0}, 1.2f, 882);  // 75 pixels at 441 dpi: not yet
  // At twice the density 201 pixels count as 100.5, which is enough, just as 101 pixels were at
  // 441 dpi.
  Feed(TouchPhase::Moved, {0, 201}, 1.4f, 882);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[1], "phase 1");
  EXPECT_EQ(heard[2], "swipe -90");  // upward
}

TEST_F(TouchGestureTest, TapsLongTapsAndTouchesWithoutAPress) {
  Feed(TouchPhase::Began, {10, 10}, 0);
  // The two pixels of drift are too little for a swipe, and half a second in all is short enough
  // to end as a tap.
  Feed(TouchPhase::Stationary, {12, 10}, 0.3f);
  Feed(TouchPhase::Ended, {12, 10}, 0.5f);
  EXPECT_EQ(heard.back(), "tap");

  pressed = true;
  heard.clear();
  Feed(TouchPhase::Began, {10, 10}, 1);
  // The long tap is reported 1.2 seconds after the press, without waiting for the release. The
  // release then adds neither a tap nor a phase.
  Feed(TouchPhase::Stationary, {10, 10}, 2.2f);  // still down
  EXPECT_EQ(heard.back(), "long");
  Feed(TouchPhase::Ended, {10, 10}, 2.5f);
  EXPECT_EQ(heard.size(), 2u) << "one gesture a touch";

  heard.clear();
  // The earlier touch used up the press and it is not raised again here, so even 300 pixels of
  // movement stay silent.
  EXPECT_FALSE(pressed);
  Feed(TouchPhase::Began, {0, 0}, 3);
  Feed(TouchPhase::Moved, {300, 0}, 3.1f);
  Feed(TouchPhase::Ended, {300, 0}, 3.2f);
  EXPECT_TRUE(heard.empty()) << "no press on the canvas: ignored to its end";
}

TEST(InputFieldKeyboardHandlerTest, TabOrderWrapsAround) {
  PresentationScene scene;
  // The form sits on the match canvas, which the scene starts hidden.
  scene.ShowMatch(true);
  auto* form = scene.gameCanvas->AddComponent<InputFieldKeyboardHandler>();
  std::vector<Selectable*> controls;
  for (const char* name : {"A", "B", "C"}) {
    controls.push_back(scene.gameCanvas->CreateChild(name)->AddComponent<Button>());
    form->selectables.emplace_back(controls.back());
  }
  scene.host.RunFrame();
  EXPECT_EQ(form->FindNext(controls[0]), controls[1]);
  EXPECT_EQ(form->FindNext(controls[2]), controls[0]);
  EXPECT_EQ(form->FindPrevious(controls[0]), controls[2]);
  // With no current control the search enters from the matching end: forward gives the first
  // control, backward the last.
  EXPECT_EQ(form->FindNext(nullptr), controls[0]);
  EXPECT_EQ(form->FindPrevious(nullptr), controls[2]);
  form->SelectFirst();
  EXPECT_EQ(scene.events->currentSelectedGameObject(), &controls[0]->gameObject());
}

}  // namespace
