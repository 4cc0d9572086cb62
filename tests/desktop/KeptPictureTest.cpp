// The window's picture is kept between frames and painted again only where the frame's calls
// changed: across a watched match, with the mouse resting on one place after another, it must
// stay the picture a whole redraw gives, pixel for pixel.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "DesktopTestSupport.h"
#include "app/HeadlessMatch.h"
#include "app/WindowMatch.h"
#include "platform/desktop/CanvasRenderer.h"
#include "platform/desktop/DrawOps.h"
#include "platform/ui/EventSystem.h"
#include "tests/SourceTables.h"

using namespace korvath;
using namespace korvath::test;

namespace {

// The first differing pixel as "x,y", or empty when the pictures are the same.
std::string FirstDifference(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return "sizes differ";
  for (int y = 0; y < a->h; ++y) {
    const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
    const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
    if (std::memcmp(ra, rb, static_cast<size_t>(a->w) * 4) == 0) continue;
    for (int x = 0; x < a->w; ++x)
      if (std::memcmp(ra + x * 4, rb + x * 4, 4) != 0) return std::to_string(x) + "," + std::to_string(y);
  }
  return "";
}

TEST(KeptPictureTest, PaintingOnlyTheChangesMatchesWholeRedrawsThroughAWatchedMatch) {
  DesktopOptions options;
  options.sound = false;
  auto host = MakeHost(options);
  ASSERT_TRUE(host);
  const MatchTables* tables = test::SourceTables();
  ASSERT_TRUE(tables);
  WindowMatch match(*host, *tables, LocalMatchKind::Watch, 11);
  EventSystem* events = EventSystem::For(host->runtime());
  ASSERT_TRUE(events);
  const Vec2 rests[] = {{890, 640}, {890, 270}, {1005, 540}, {370, 560}, {48, 432}, {890, 450}};

  int compared = 0;
  for (int frame = 0; frame < 2400 && !match.match().ended(); ++frame) {
    if (frame % 45 == 0) events->PointerMove(PointerEventData::kMouse, rests[(frame / 45) % std::size(rests)]);
    host->RunFrame(1.0 / 30);
    if (frame % 37 != 0) continue;
    SurfacePtr kept = host->Capture();
    host->canvasRenderer().Invalidate();
    SurfacePtr whole = host->Capture();
    ASSERT_TRUE(kept && whole);
    ASSERT_EQ(FirstDifference(kept.get(), whole.get()), "") << "frame " << frame;
    ++compared;
  }
  EXPECT_GT(compared, 40);
}

DrawOp FillAt(int x, int y, int w, int h, Uint8 alpha = 255) {
  DrawOp op;
  op.color = {200, 100, 50, alpha};
  op.dst = {x, y, w, h};
  op.clip = {0, 0, 1280, 720};
  SDL_IntersectRect(&op.dst, &op.clip, &op.bounds);
  return op;
}

DrawOp StretchedAt(int x, int y, int w, int h) {
  DrawOp op = FillAt(x, y, w, h);
  op.kind = DrawOp::Kind::Copy;
  op.src = {0, 0, w / 2, h / 2};
  return op;
}

// The rects (disjoint) hold every pixel of the area between them.
bool Covers(const std::vector<SDL_Rect>& rects, const SDL_Rect& area) {
  int64_t held = 0;
  for (const SDL_Rect& r : rects) {
    SDL_Rect both;
    if (SDL_IntersectRect(&r, &area, &both)) held += static_cast<int64_t>(both.w) * both.h;
  }
  return held == static_cast<int64_t>(area.w) * area.h;
}

bool Disjoint(const std::vector<SDL_Rect>& rects) {
  for (size_t a = 0; a < rects.size(); ++a)
    for (size_t b = a + 1; b < rects.size(); ++b)
      if (SDL_HasIntersection(&rects[a], &rects[b])) return false;
  return true;
}

TEST(FrameDamageTest, FindsWhatChangedAndOnlyThat) {
  const SDL_Rect window{0, 0, 1280, 720};
  const DrawOp table = FillAt(0, 0, 1280, 720);
  FrameDamage damage;

  // The same calls: nothing to paint.
  EXPECT_TRUE(damage.Find({table, FillAt(10, 10, 50, 50)}, {table, FillAt(10, 10, 50, 50)}, window).empty());

  // A moved card: where it was and where it is, nothing else.
  const auto& moved = damage.Find({table, FillAt(100, 100, 40, 40)}, {table, FillAt(300, 100, 40, 40)}, window);
  EXPECT_TRUE(Covers(moved, {100, 100, 40, 40}));
  EXPECT_TRUE(Covers(moved, {300, 100, 40, 40}));
  EXPECT_FALSE(Covers(moved, {200, 100, 40, 40}));

  // Two overlapping faded calls trading places change their overlap though neither is new.
  const DrawOp a = FillAt(100, 100, 60, 60, 128), b = FillAt(130, 130, 60, 60, 128);
  const auto& swapped = damage.Find({table, a, b}, {table, b, a}, window);
  EXPECT_TRUE(Covers(swapped, {130, 130, 30, 30}));

  // Overlapping changes are held once each: the second keeps only what the first does not.
  const auto& overlapping = damage.Find({table, FillAt(100, 100, 60, 60)}, {table, FillAt(120, 110, 60, 60)}, window);
  EXPECT_TRUE(Disjoint(overlapping));
  EXPECT_TRUE(Covers(overlapping, {100, 100, 60, 60}) && Covers(overlapping, {120, 110, 60, 60}));
  int64_t held = 0;
  for (const SDL_Rect& r : overlapping) held += static_cast<int64_t>(r.w) * r.h;
  EXPECT_EQ(held, 60 * 60 * 2 - 40 * 50);

  // A stretched picture is never cut: a change under part of it takes all of it into one rect.
  const DrawOp stretched = StretchedAt(400, 400, 200, 100);
  const auto& grown = damage.Find({table, FillAt(390, 390, 20, 20), stretched}, {table, FillAt(391, 390, 20, 20), stretched}, window);
  EXPECT_TRUE(Disjoint(grown));
  EXPECT_TRUE(std::any_of(grown.begin(), grown.end(), [&](const SDL_Rect& r) { return Covers({r}, stretched.bounds); }));

  // Many scattered changes stay a few disjoint rects holding all of them.
  std::vector<DrawOp> before{table}, now{table};
  for (int i = 0; i < 30; ++i) {
    before.push_back(FillAt(20 + i * 40, 30 + (i % 7) * 90, 16, 16));
    now.push_back(FillAt(20 + i * 40, 34 + (i % 7) * 90, 16, 16));
  }
  const auto& scattered = damage.Find(before, now, window);
  EXPECT_LE(scattered.size(), 8u);
  EXPECT_TRUE(Disjoint(scattered));
  for (size_t i = 1; i < now.size(); ++i) EXPECT_TRUE(Covers(scattered, now[i].bounds) && Covers(scattered, before[i].bounds));

  // Most of the window changed: all of it at once.
  const auto& most = damage.Find({table}, {FillAt(0, 0, 1280, 720, 200)}, window);
  ASSERT_EQ(most.size(), 1u);
  EXPECT_TRUE(SDL_RectEquals(&most[0], &window));
}

}  // namespace
