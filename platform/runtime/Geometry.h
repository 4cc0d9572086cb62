/*
 * Provides the plain 2D value types for placement: points, rectangles and affine transforms.
 * Affine2::Make builds a transform from translation, rotation and scale; products chain
 * transforms, and Inverse leads back.
 */
#pragma once

#include <cmath>

namespace korvath {

struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower-left corner
  // All four edges count as inside, so two rectangles that touch both contain a point on the
  // shared edge.
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
};

// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 Make(Vec2 translation, float rotationDegrees, Vec2 scale) {
    float r = rotationDegrees * 3.14159265358979f / 180.0f;
    // Most objects are not rotated: cos and sin of (signed) zero are exact.
    float cs = r == 0 ? 1.0f : std::cos(r), sn = r == 0 ? r : std::sin(r);
    // Scales first, then rotates, then translates; (a, b) is where the x axis lands and (c, d) the
    // y axis.
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // The right-hand transform is applied first: (A * B).Apply(p) equals A.Apply(B.Apply(p)), up to
  // rounding.
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine2 Inverse() const {
    float det = a * d - b * c;
    // A transform with a zero scale cannot be undone; the identity comes back instead.
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // Scale 2 with tx 3 takes 1 to 5; its inverse, scale 0.5 with tx -1.5, takes 5 back to 1.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Lengths of the transformed axes, so never negative: a mirroring scale of -1 reads as 1.
  Vec2 Scale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
};

}  // namespace korvath
