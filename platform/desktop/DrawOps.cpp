/*
 * Finds which parts of the window must be painted again by comparing two frames' lists of draw
 * calls. Find pairs equal calls, and the bounds of those added, removed or reordered go through
 * Add into rects_, which stay free of overlaps. Cap then limits their number, and KeepWhole widens
 * them around calls that cannot be drawn in part. When the sum is too large a share of the window,
 * a single rect for all of it replaces them. The vectors are members reused between frames, so a
 * returned list holds only until the next Find.
 */
#include "platform/desktop/DrawOps.h"

#include <algorithm>
#include <cstring>

namespace korvath {

namespace {

// Add lets the list grow to twice this, 16, before Cap brings it back to 8, so the costly search
// for pairs does not run at each rect.
constexpr size_t kMaxRects = 8;
// Past this share of the window changed, one redraw of all of it is cheaper than the pieces.
constexpr double kWholeWindowShare = 0.6;

bool Same(const SDL_Rect& a, const SDL_Rect& b) { return std::memcmp(&a, &b, sizeof(SDL_Rect)) == 0; }
bool Same(const SDL_Color& a, const SDL_Color& b) { return std::memcmp(&a, &b, sizeof(SDL_Color)) == 0; }

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out;
  SDL_UnionRect(&a, &b, &out);
  return out;
}

int64_t Area(const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; }

// FNV-1a over the bytes of plain values.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  }
  // Hashes the raw bytes, so it suits only types without padding, whose stray bytes would make
  // equal values differ.
  template <typename T>
  void Add(const T& value) {
    Bytes(&value, sizeof(T));
  }
};

}  // namespace

// A fill or an unscaled copy gives the same pixels when clipped to a part; scaled, flipped and
// geometry calls are treated as all or nothing by KeepWhole.
bool DrawOp::cuttable() const {
  return kind == Kind::Fill || (kind == Kind::Copy && src.w == dst.w && src.h == dst.h);
}

bool DrawOp::Hides(const SDL_Rect& area) const { return kind == Kind::Fill && color.a == 255 && Contains(bounds, area); }

bool DrawOp::operator==(const DrawOp& o) const {
  if (kind != o.kind || !Same(clip, o.clip) || !Same(bounds, o.bounds)) return false;
  switch (kind) {
    case Kind::Fill: return Same(color, o.color) && Same(dst, o.dst);
    case Kind::Copy: return texture == o.texture && Same(src, o.src) && Same(dst, o.dst);
    case Kind::CopyFlipped: return texture == o.texture && Same(src, o.src) && Same(dst, o.dst) && flip == o.flip;
    case Kind::Geometry:
      return texture == o.texture && std::memcmp(vertices, o.vertices, sizeof(vertices)) == 0;
  }
  return false;
}

// Covers only some of the fields: a shared hash merely narrows the search in Find, and operator==
// decides.
uint64_t DrawOp::Hash() const {
  Hasher hash;
  hash.Add(kind);
  hash.Add(bounds);
  hash.Add(texture);
  if (kind == Kind::Fill) hash.Add(color);
  return hash.h;
}

void FrameDamage::Add(const SDL_Rect& rect) {
  // Only the parts not held yet: the bands of each piece above, below, left and right of a rect
  // it meets.
  pieces_.assign(1, rect);
  for (const SDL_Rect& held : rects_) {
    for (size_t i = 0; i < pieces_.size();) {
      SDL_Rect p = pieces_[i], both;
      if (!SDL_IntersectRect(&p, &held, &both)) {
        ++i;
        continue;
      }
      pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(i));
      // Adding (0,0,10,10) where (5,5,10,10) is held leaves the band above, (0,0,10,5), and the
      // one to the left, (0,5,5,5); the other two are empty and dropped. Each insertion steps i
      // past its band, which no longer meets this rect.
      const SDL_Rect around[4] = {{p.x, p.y, p.w, both.y - p.y},
                                  {p.x, both.y + both.h, p.w, p.y + p.h - both.y - both.h},
                                  {p.x, both.y, both.x - p.x, both.h},
                                  {both.x + both.w, both.y, p.x + p.w - both.x - both.w, both.h}};
      for (const SDL_Rect& a : around)
        if (a.w > 0 && a.h > 0) pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(i++), a);
    }
  }
  rects_.insert(rects_.end(), pieces_.begin(), pieces_.end());
  if (rects_.size() > 2 * kMaxRects) Cap();
}

void FrameDamage::Absorb(SDL_Rect rect) {
  // One rect holding this one and every rect it meets, and then those the union meets.
  for (size_t i = 0; i < rects_.size();) {
    if (SDL_HasIntersection(&rect, &rects_[i])) {
      rect = Union(rect, rects_[i]);
      rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
      // The grown rect may now meet ones already passed over, so the search starts again.
      i = 0;
    } else {
      ++i;
    }
  }
  rects_.push_back(rect);
}

void FrameDamage::Cap() {
  while (rects_.size() > kMaxRects) {
    // Join the two whose union adds the least.
    size_t bestA = 0, bestB = 1;
    int64_t best = INT64_MAX;
    for (size_t a = 0; a < rects_.size(); ++a)
      for (size_t b = a + 1; b < rects_.size(); ++b) {
        // Two 10×10 rects side by side add 0; with a gap of 80 between them the union is 100×10
        // and adds 800 pixels.
        int64_t extra = Area(Union(rects_[a], rects_[b])) - Area(rects_[a]) - Area(rects_[b]);
        if (extra < best) best = extra, bestA = a, bestB = b;
      }
    SDL_Rect joined = Union(rects_[bestA], rects_[bestB]);
    // The later index goes first, as erasing the earlier one would shift it.
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestA));
    Absorb(joined);
  }
}

void FrameDamage::KeepWhole(const std::vector<DrawOp>& now) {
  // Widening a rect can make it cut into another call, so passes repeat until one changes nothing.
  // The inner loop breaks after Absorb because rects_ has changed under it.
  for (bool grown = true; grown;) {
    grown = false;
    for (const DrawOp& op : now) {
      if (op.cuttable()) continue;
      for (const SDL_Rect& rect : rects_)
        if (SDL_HasIntersection(&op.bounds, &rect) && !Contains(rect, op.bounds)) {
          Absorb(op.bounds);
          grown = true;
          break;
        }
    }
    Cap();
  }
}

// If A, B, C becomes B, A, C, B pairs with position 1, A with 0, which is not past 1, and C with
// 2; only A's bounds are added.
const std::vector<SDL_Rect>& FrameDamage::Find(const std::vector<DrawOp>& before, const std::vector<DrawOp>& now,
                                               const SDL_Rect& window) {
  rects_.clear();
  index_.clear();
  for (uint32_t i = 0; i < before.size(); ++i) index_.emplace_back(before[i].Hash(), i);
  std::sort(index_.begin(), index_.end());
  matched_.assign(before.size(), 0);

  // Each call is paired with the earliest same call of the older list; a call without a pair, or
  // whose pair comes before that of a call it now follows, changes the pixels under it.
  int64_t lastPaired = -1;
  for (const DrawOp& op : now) {
    const uint64_t h = op.Hash();
    int64_t paired = -1;
    // Entries are sorted by hash and then position, so this starts at the earliest call with the
    // same hash. Marking a match keeps duplicates from sharing one partner.
    for (auto it = std::lower_bound(index_.begin(), index_.end(), std::make_pair(h, uint32_t{0}));
         it != index_.end() && it->first == h; ++it)
      if (!matched_[it->second] && before[it->second] == op) {
        paired = it->second;
        matched_[it->second] = 1;
        break;
      }
    if (paired > lastPaired)
      lastPaired = paired;
    else
      Add(op.bounds);
  }
  for (uint32_t i = 0; i < before.size(); ++i)
    if (!matched_[i]) Add(before[i].bounds);
  Cap();
  KeepWhole(now);

  int64_t changed = 0;
  // Without overlaps the plain sum is the true area. For a 1280×720 window the limit is 552960 of
  // 921600 pixels.
  for (const SDL_Rect& rect : rects_) changed += Area(rect);
  if (static_cast<double>(changed) > kWholeWindowShare * static_cast<double>(Area(window))) rects_.assign(1, window);
  return rects_;
}

}  // namespace korvath
