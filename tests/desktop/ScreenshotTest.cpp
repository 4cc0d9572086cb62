/*
 * Builds small scenes in a DesktopHost, captures what it draws and checks the pixels, along with
 * when the renderer redraws or renders text anew. The fixture makes the scene and runs one frame
 * before each test; a test then changes a widget, runs frames or captures, and samples the
 * picture. Widgets are placed from the canvas centre with y upwards, and PixelAt is given y
 * upwards from the bottom edge, so a widget at (x, y) is sampled at (640 + x, 360 + y). The
 * letterbox test stands apart, with a host of its own and rows counted from the top.
 */
#include <SDL_image.h>

#include <functional>

#include "DesktopTestSupport.h"
#include "platform/desktop/TextTextures.h"
#include "platform/desktop/CanvasRenderer.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text.h"

using namespace korvath;
using namespace korvath::test;

namespace {

// The tolerance absorbs rounding: half of 255 is 127.5, which may land on 127 or 128.
bool Near(Rgb p, Rgb q, int tolerance = 3) {
  return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}

// A failed ASSERT leaves only this helper, not its caller, and needs a void function to return
// from. The surface format matches the packed ARGB value, so the colour goes to SDL_FillRect
// unconverted.
void WritePng(const std::filesystem::path& file, int w, int h, uint32_t argb) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(s.get(), nullptr, argb);
  ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0) << IMG_GetError();
}

// The fixture scene on a black background: a white sprite tinted orange, a label, and a white
// button inside a half-transparent alpha group.
class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(data.path() / "sprites");
    DesktopOptions options;
    options.dataDir = data.path();
    options.sound = false;
    host = MakeHost(options);
    ASSERT_TRUE(host);
    // Written after SDL is up (IMG_SavePNG), read when the registry is made: make it again.
    WritePng(data.path() / "sprites" / "white.png", 16, 16, 0xffffffff);
    host->sprites() = SpriteRegistry(data.path() / "sprites");

    Runtime& rt = host->runtime();
    SceneObject* canvas = AddRootCanvas(rt);
    // Black all over, so that any lit pixel comes from a widget; the test of the band around the
    // label counts on it.
    AddBackground(canvas, Color::Black());

    Image* tinted = AddWidget(canvas, "Tinted", -400, 150, 200, 120)->AddComponent<Image>();
    tinted->sprite = "white";
    tinted->color = Color(1, 0.5f, 0.25f);

    label = AddWidget(canvas, "Label", 0, 150, 400, 80)->AddComponent<Text>();
    label->text = "Hello <color=#00ff00>green</color>";
    label->fontSize = 40;
    label->alignment = Alignment::MiddleCenter;

    SceneObject* group = AddWidget(canvas, "Group", 400, -150, 300, 200);
    group->AddComponent<AlphaGroup>()->alpha = 0.5f;
    SceneObject* button = AddWidget(group, "Button", 0, 0, 200, 80);
    button->AddComponent<Image>();
    button->AddComponent<Button>();

    this->canvas = canvas;
    // Renders the label once, so tests that count text renderings start from a settled number.
    host->RunFrames(1);
  }

  // Declared before the host and so destroyed after it: the folder outlives the host that was
  // given it.
  TempDir data;
  std::unique_ptr<DesktopHost> host;
  // Plain pointers into the host's scene, not to be used once a test has reset the host.
  SceneObject* canvas = nullptr;
  Text* label = nullptr;
};

}  // namespace

TEST_F(ScreenshotTest, DrawsTintTextAndAlpha) {
  SurfacePtr shot = host->Capture();
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->w, 1280);
  ASSERT_EQ(shot->h, 720);

  // The tint at the image's centre (640 - 400, 360 + 150).
  EXPECT_TRUE(Near(PixelAt(shot.get(), 240, 510), {255, 128, 64}));

  // The button: white at half alpha over black.
  EXPECT_TRUE(Near(PixelAt(shot.get(), 1040, 210), {128, 128, 128}));

  // Glyphs inside the label's rect (440..840 × 470..550), nothing in a band around it.
  int white = 0, green = 0;
  for (int y = 470; y < 550; ++y)
    for (int x = 440; x < 840; ++x) {
      Rgb p = PixelAt(shot.get(), x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
      if (p.g > 200 && p.r < 60 && p.b < 60) ++green;
    }
  EXPECT_GT(white, 200);
  EXPECT_GT(green, 200);  // the colour tag
  int outside = 0;
  for (int y = 430; y < 590; ++y)
    for (int x = 400; x < 880; ++x) {
      // Leaves out the label's own rect, so what is counted is a margin 40 pixels wide on each
      // side.
      if (x >= 440 && x < 840 && y >= 470 && y < 550) continue;
      Rgb p = PixelAt(shot.get(), x, y);
      if (p.r + p.g + p.b > 0) ++outside;
    }
  EXPECT_EQ(outside, 0);
}

TEST_F(ScreenshotTest, UnchangedTextIsRenderedOnce) {
  TextTextures& texts = host->canvasRenderer().texts();
  int before = texts.renderCount();
  host->RunFrames(5);
  EXPECT_EQ(texts.renderCount(), before);

  label->color = label->color.WithAlpha(0.5f);  // a fade: drawn fainter, not rendered again
  host->RunFrames(1);
  EXPECT_EQ(texts.renderCount(), before);
  // Captured before the text changes below, because the brightness check at the end needs the
  // faded label.
  SurfacePtr faded = host->Capture();

  label->text = "Changed";
  host->RunFrames(1);
  EXPECT_EQ(texts.renderCount(), before + 1);

  int brightest = 0;
  for (int y = 470; y < 550; ++y)
    for (int x = 440; x < 640; ++x) brightest = std::max(brightest, PixelAt(faded.get(), x, y).r);
  // White at half alpha over black peaks at about 128. The green glyphs have no red and cannot
  // raise the maximum.
  EXPECT_NEAR(brightest, 128, 3);
}

TEST_F(ScreenshotTest, AnUnchangedPictureNeedsNoDrawing) {
  CanvasRenderer& renderer = host->canvasRenderer();
  Runtime& rt = host->runtime();
  // As the window loop does it: prepare, and draw only when that reports a change.
  auto frame = [&] {
    rt.Tick(1.0 / 60);
    bool changed = renderer.Prepare(rt);
    if (changed) host->Render();
    return changed;
  };
  EXPECT_TRUE(frame()) << "drawn without a signature before: the first prepared frame draws";
  EXPECT_FALSE(frame());
  EXPECT_FALSE(frame());

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  // The changes add up: each is made on top of those before it, so one that hides or replaces
  // something must not mask a later one.
  const Change changes[] = {
      {"text", [&] { label->text = "Changed"; }},
      {"colour", [&] { label->color = label->color.WithAlpha(0.5f); }},
      {"move", [&] { label->gameObject().SetLocalPosition({10, 150}); }},
      {"sprite", [&] { canvas->FindChild("Tinted")->GetComponent<Image>()->sprite = "other"; }},
      {"hidden", [&] { canvas->FindChild("Group")->SetActive(false); }},
  };
  for (const Change& change : changes) {
    change.make();
    EXPECT_TRUE(frame()) << change.what;
    // A change costs one drawing: with nothing new since, the next frame must report no change.
    EXPECT_FALSE(frame()) << change.what;
  }
}

TEST_F(ScreenshotTest, OutlineSurroundsTheGlyphs) {
  label->text = "Hello";
  label->outline.enabled = true;
  label->outline.color = Color(1, 0, 0);
  label->outline.distance = {2, -2};
  // No frame is run after the edits, so the capture itself has to draw the scene as it now stands.
  SurfacePtr shot = host->Capture();
  int red = 0;
  for (int y = 470; y < 550; ++y)
    for (int x = 440; x < 840; ++x) {
      // The glyphs are white, so low green and blue single out the outline.
      Rgb p = PixelAt(shot.get(), x, y);
      if (p.r > 200 && p.g < 60 && p.b < 60) ++red;
    }
  EXPECT_GT(red, 100);
}

TEST_F(ScreenshotTest, SpritesWithoutAFileAreDrawnProcedurally) {
  // The fixture's folder holds only white.png, so this key has no file behind it.
  AddWidget(canvas, "Gold", -400, -150, 100, 100)->AddComponent<Image>()->sprite = "GOLD";
  SurfacePtr shot = host->Capture();
  // The expected colour is asked of the registry, not written down here, so the test holds
  // whatever colour the key gets. Adding 0.5 below rounds to the nearest byte instead of cutting
  // off.
  Color fill = host->sprites().Get("GOLD", 100).color;
  Rgb inside = PixelAt(shot.get(), 200, 210);  // left of the letter, inside the frame
  EXPECT_TRUE(Near(inside, {static_cast<int>(fill.r * 255 + 0.5f), static_cast<int>(fill.g * 255 + 0.5f),
                            static_cast<int>(fill.b * 255 + 0.5f)}));
  Rgb frame = PixelAt(shot.get(), 240, 161);  // the frame along the bottom edge
  EXPECT_LT(frame.r + frame.g + frame.b, inside.r + inside.g + inside.b);
}

TEST_F(ScreenshotTest, ParticlesAreDrawn) {
  SceneObject* burst = AddWidget(canvas, "Burst", 0, -250, 10, 10);
  auto* effect = burst->AddComponent<ParticleEffect>();
  effect->burstCount = 30;
  // With no emission and no speed, the burst of 30 stays on the spot that is sampled, and a
  // lifetime of 5 seconds outlasts the one frame.
  effect->emissionRate = 0;
  effect->speed = 0;
  effect->size = 12;
  effect->lifetime = 5;
  effect->color = Color(1, 0, 0);
  effect->Play();
  host->RunFrames(1);
  // The captured surface is a temporary that lives to the end of this statement, long enough for
  // PixelAt to read it.
  Rgb p = PixelAt(host->Capture().get(), 640, 110);
  EXPECT_GT(p.r, 200);
  EXPECT_LT(p.g, 30);
}

TEST_F(ScreenshotTest, TextLaysOutWithTheRealFontWhileTheHostLives) {
  const IFontMetrics& real = FontMetrics::Get();
  EXPECT_LT(real.Advance('i', 20, false), real.Advance('W', 20, false));
  // The reference taken above must not be used from here on, which is why the metrics are fetched
  // again. In the real font an i is narrower than a W; in the fallback both advance alike.
  host.reset();
  const IFontMetrics& fixed = FontMetrics::Get();  // the host's fonts are gone with it
  EXPECT_EQ(fixed.Advance('i', 20, false), fixed.Advance('W', 20, false));
}

TEST_F(ScreenshotTest, SavesAPng) {
  std::filesystem::path file = data.path() / "shot.png";
  std::string error;
  ASSERT_TRUE(host->SaveScreenshot(file, error)) << error;
  SurfacePtr loaded(IMG_Load(file.string().c_str()));
  ASSERT_TRUE(loaded) << IMG_GetError();
  EXPECT_EQ(loaded->w, 1280);
  EXPECT_EQ(loaded->h, 720);
}

// At 1280 wide, 16:9 is 720 high. The other 304 of the 1024 rows split into bars of 152, so the
// canvas covers rows 152 to 871, and row 160 lies just inside it.
TEST(ScreenshotLetterboxTest, KeepsSixteenByNineInATallWindow) {
  DesktopOptions options;
  options.width = 1280;
  options.height = 1024;
  options.sound = false;
  auto host = MakeHost(options);
  ASSERT_TRUE(host);
  AddBackground(AddRootCanvas(host->runtime()), Color(0, 0, 1));
  host->RunFrames(1);
  SurfacePtr shot = host->Capture();
  ASSERT_EQ(shot->h, 1024);
  auto at = [&](int x, int row) {
    uint32_t px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(shot->pixels) + row * shot->pitch)[x];
    // Drops the alpha byte, so that only the colour is compared.
    return px & 0xffffff;
  };
  EXPECT_EQ(at(640, 100), 0u);         // the bar above
  EXPECT_EQ(at(640, 160), 0x0000ffu);  // the canvas
  EXPECT_EQ(at(640, 1000), 0u);        // the bar below
}
