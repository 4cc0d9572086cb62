/*
 * Paints sprites with ProceduralPicture::Paint and judges the result by single pixels and by
 * counts of pixels of a certain tone. The fixture brings up SDL_ttf and a font library around each
 * test, since painting needs fonts. A test fills in a Sprite, paints it at a chosen size and reads
 * colours back through At, which turns a packed pixel into floats. Bounds are set against the
 * sprite's own colour, so that ink, frame and fill can be told apart.
 */
#include <SDL_ttf.h>

#include "DesktopTestSupport.h"
#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/ProceduralPicture.h"

using namespace korvath;
using namespace korvath::test;

namespace {

class ProceduralPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    fonts = std::make_unique<FontLibrary>(FontLibrary::Locate());
    ASSERT_TRUE(fonts->ok()) << fonts->error();
  }
  // The fonts go before TTF_Quit, because SDL_ttf must still be initialised when a font is closed.
  void TearDown() override {
    fonts.reset();
    TTF_Quit();
  }
  Color At(SDL_Surface* s, int x, int y) {
    // The pitch counts bytes, so the row is found on a byte pointer and only then is x counted in
    // 32-bit pixels. Nothing checks the range: x and y must lie inside the surface.
    uint32_t px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
    // Alpha sits in the top byte but comes last in Color: 0xff3366cc reads as 0.2, 0.4, 0.8 with
    // alpha 1.
    return {((px >> 16) & 0xff) / 255.0f, ((px >> 8) & 0xff) / 255.0f, (px & 0xff) / 255.0f, (px >> 24) / 255.0f};
  }
  std::unique_ptr<FontLibrary> fonts;
};

}  // namespace

TEST_F(ProceduralPictureTest, FramedTileInTheKeyColourWithItsLetter) {
  Sprite sprite{SpriteSource::Procedural, "GOLD", 80, {}, 'G', Color(0.2f, 0.3f, 0.8f)};
  SurfacePtr s = ProceduralPicture::Paint(sprite, 80, 60, *fonts);
  ASSERT_EQ(s->w, 80);
  ASSERT_EQ(s->h, 60);
  EXPECT_LT(At(s.get(), 0, 0).a, 0.5f);  // rounded corner
  Color frame = At(s.get(), 40, 1), fill = At(s.get(), 8, 30);
  EXPECT_FLOAT_EQ(frame.a, 1);
  EXPECT_NEAR(fill.b, 0.8f, 0.01f);
  EXPECT_LT(frame.b, fill.b * 0.6f);  // the frame is darker than the fill
  // The letter: light ink on the dark blue, somewhere in the middle.
  int ink = 0;
  // The fill's red is only 0.2, so a red above 0.9 in this 30 by 30 window must come from the
  // letter.
  for (int y = 15; y < 45; ++y)
    for (int x = 25; x < 55; ++x)
      if (At(s.get(), x, y).r > 0.9f) ++ink;
  EXPECT_GT(ink, 40);
}

TEST_F(ProceduralPictureTest, NotFoundIsMagentaWithAQuestionMark) {
  SurfacePtr s = ProceduralPicture::Paint(Sprite{}, 40, 40, *fonts);
  Color fill = At(s.get(), 5, 20);
  EXPECT_GT(fill.r, 0.8f);
  EXPECT_GT(fill.b, 0.5f);
  EXPECT_LT(fill.g, 0.3f);
}

TEST_F(ProceduralPictureTest, AHollowSpriteIsOnlyAFrame) {
  Sprite sprite{SpriteSource::Procedural, "ring", 100, {}, ' ', Color(0.1f, 0.9f, 0.8f), true};
  SurfacePtr s = ProceduralPicture::Paint(sprite, 100, 140, *fonts);
  EXPECT_FLOAT_EQ(At(s.get(), 50, 2).a, 1);  // the band
  // Here the band has the key colour itself, not a darker tone as on the framed tile.
  EXPECT_NEAR(At(s.get(), 50, 2).g, 0.9f, 0.01f);
  EXPECT_FLOAT_EQ(At(s.get(), 50, 70).a, 0);  // clear inside
  EXPECT_FLOAT_EQ(At(s.get(), 20, 20).a, 0);
}

TEST_F(ProceduralPictureTest, ShapesCarryTheirOutlineAndAWatermarkStaysDark) {
  Sprite coin{SpriteSource::Procedural, "GOLD", 60, {}, ' ', Color(0.9f, 0.7f, 0.1f)};
  coin.shape = SpriteShape::Coin;
  SurfacePtr s = ProceduralPicture::Paint(coin, 60, 60, *fonts);
  EXPECT_FLOAT_EQ(At(s.get(), 3, 3).a, 0);   // round: the square's corner stays clear
  EXPECT_FLOAT_EQ(At(s.get(), 30, 30).a, 1);
  EXPECT_NEAR(At(s.get(), 30, 30).r, 0.9f, 0.01f);
  EXPECT_LT(At(s.get(), 30, 6).r, 0.85f);  // the rim ring is darker than the face

  Sprite shield{SpriteSource::Procedural, "DURABILITY", 60, {}, ' ', Color(0.3f, 0.5f, 0.6f)};
  shield.shape = SpriteShape::Shield;
  s = ProceduralPicture::Paint(shield, 60, 60, *fonts);
  EXPECT_FLOAT_EQ(At(s.get(), 8, 10).a, 1);   // square shoulders
  EXPECT_FLOAT_EQ(At(s.get(), 6, 56).a, 0);   // a pointed foot
  EXPECT_FLOAT_EQ(At(s.get(), 30, 55).a, 1);

  // A watermark symbol is drawn in a darker tone of the fill, never in white ink.
  Sprite attack{SpriteSource::Procedural, "ATTACK", 60, {}, U'\u2694', Color(0.8f, 0.25f, 0.22f)};
  attack.watermark = true;
  s = ProceduralPicture::Paint(attack, 60, 60, *fonts);
  int dark = 0, white = 0;
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 50; ++x) {
      Color c = At(s.get(), x, y);
      // Each comparison adds 0 or 1. The plain fill has red 0.8 and counts as neither dark nor
      // white.
      dark += c.r < 0.6f && c.r > 0.4f;
      white += c.r > 0.95f && c.g > 0.95f;
    }
  EXPECT_GT(dark, 40);
  EXPECT_EQ(white, 0);
}

TEST_F(ProceduralPictureTest, APortraitIsAFaceNotALetter) {
  Sprite rival{SpriteSource::Procedural, "ziana", 90, {}, 'Z', Color(0.7f, 0.35f, 0.3f)};
  rival.shape = SpriteShape::Portrait;
  SurfacePtr s = ProceduralPicture::Paint(rival, 90, 90, *fonts);
  // The key colour has red 0.7 and green 0.35, so the bounds below fail if the head is painted in
  // it.
  Color face = At(s.get(), 45, 42);  // the middle of the head: skin
  EXPECT_GT(face.r, 0.85f);
  EXPECT_GT(face.g, 0.7f);
  Color shoulders = At(s.get(), 20, 85);
  // The shoulders wear the key colour at three quarters: 0.7 * 0.75 = 0.525.
  EXPECT_NEAR(shoulders.r, 0.7f * 0.75f, 0.03f);
  // Another variant looks different.
  rival.variant = 1;
  SurfacePtr other = ProceduralPicture::Paint(rival, 90, 90, *fonts);
  int differing = 0;
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 90; ++x) differing += std::abs(At(s.get(), x, y).g - At(other.get(), x, y).g) > 0.1f;
  // Only the variant changed between the two pictures, so it accounts for these pixels, out of
  // 8100.
  EXPECT_GT(differing, 200);
}
