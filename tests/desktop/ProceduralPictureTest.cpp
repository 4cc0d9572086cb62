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
  void TearDown() override {
    fonts.reset();
    TTF_Quit();
  }
  Color At(SDL_Surface* s, int x, int y) {
    uint32_t px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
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
  EXPECT_NEAR(At(s.get(), 50, 2).g, 0.9f, 0.01f);
  EXPECT_FLOAT_EQ(At(s.get(), 50, 70).a, 0);  // clear inside
  EXPECT_FLOAT_EQ(At(s.get(), 20, 20).a, 0);
}
