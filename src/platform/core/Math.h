// Small value types shared by the engine and the game: vectors, quaternions, colours, rectangles.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace dressup {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Motion kit. Two step functions drive every tween in the game:
// - interpolation by a fraction: current + (target - current) * t, t clamped to 0..1 (Lerp);
// - a bounded step toward the target by at most maxDelta that lands on the target exactly once
//   it is within reach (MoveTowards), so "until equal" loops end.
// The vector and colour versions are static members of their types (Vector3::Lerp, ...).

// t is clamped to 0..1; at t == 1 the result is a + (b - a), which may differ from b by rounding.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Moves current toward target by at most maxDelta; returns target itself when it is within reach.
// A negative maxDelta moves away.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// The engine's float rule: the difference is below 1e-6 of the larger magnitude, or below
// 8 x the smallest positive float near zero.
inline bool Approximately(float a, float b) {
    const float big = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * big, std::numeric_limits<float>::denorm_min() * 8);
}

// Vectors and colours are "equal" for tween end tests when their squared distance is below this.
constexpr float kSqrEqualTolerance = 1e-10f;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // Unit vector of the same direction; zero for a (near) zero vector.
    Vector2 Normalized() const {
        const float l = Length();
        return l > 1e-5f ? *this / l : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    static constexpr float SqrDistance(Vector2 a, Vector2 b) { return (a - b).SqrLength(); }
    // t clamped to 0..1.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    // At most maxDistance along the straight line; the target itself once within reach.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
        const Vector2 d = target - current;
        const float sq = d.SqrLength();
        if (sq == 0 || (maxDistance >= 0 && sq <= maxDistance * maxDistance)) return target;
        return current + d * (maxDistance / std::sqrt(sq));
    }
    static constexpr bool Approximately(Vector2 a, Vector2 b) { return SqrDistance(a, b) < kSqrEqualTolerance; }
    template <class V> void Fields(V& v) { v("x", x); v("y", y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    // Unit vector of the same direction; zero for a (near) zero vector.
    Vector3 Normalized() const {
        const float l = Length();
        return l > 1e-5f ? *this / l : Vector3{};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    static constexpr float SqrDistance(Vector3 a, Vector3 b) { return (a - b).SqrLength(); }
    // t clamped to 0..1.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // At most maxDistance along the straight line; the target itself once within reach.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
        const Vector3 d = target - current;
        const float sq = d.SqrLength();
        if (sq == 0 || (maxDistance >= 0 && sq <= maxDistance * maxDistance)) return target;
        return current + d * (maxDistance / std::sqrt(sq));
    }
    static constexpr bool Approximately(Vector3 a, Vector3 b) { return SqrDistance(a, b) < kSqrEqualTolerance; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    template <class V> void Fields(V& v) { v("x", x); v("y", y); v("z", z); }
};

// Unit quaternion; the engine is 2D, but rotations are kept in 3D so that scene data and the
// game's Euler-angle code (z = the 2D angle, in degrees) read the same everywhere.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quaternion&) const = default;
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // Angles in degrees, applied in the order z, x, y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    // Angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Normalised linear interpolation along the shorter arc; t clamped to 0..1.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // The same rotation within the engine's rule: |dot| of the unit quaternions above 0.999999.
    // q and -q are one rotation, so an interpolation that arrives at -target still counts.
    static bool Approximately(Quaternion a, Quaternion b) { return std::fabs(Dot(a, b)) > 0.999999f; }
    template <class V> void Fields(V& v) { v("x", x); v("y", y); v("z", z); v("w", w); }
};

// Colour with float channels 0..1; serialized as r, g, b, a.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // t clamped to 0..1; all four channels.
    static Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    static constexpr Color LerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
    // Squared distance of the colours as four-component vectors (r, g, b, a).
    static constexpr float SqrDistance(Color a, Color b) {
        return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b) +
               (a.a - b.a) * (a.a - b.a);
    }
    // The engine's colour rule for "reached": squared distance below 1e-10.
    static constexpr bool Approximately(Color a, Color b) { return SqrDistance(a, b) < kSqrEqualTolerance; }
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    template <class V> void Fields(V& v) { v("r", r); v("g", g); v("b", b); v("a", a); }
};

// Axis-aligned rectangle: position is the minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    template <class V> void Fields(V& v) { v("x", x); v("y", y); v("width", width); v("height", height); }
};

// World-space axis-aligned bounds, as colliders and renderers report them.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2; }
    bool Contains(Vector2 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x &&
               p.y >= center.y - extents.y && p.y <= center.y + extents.y;
    }
    static Bounds FromMinMax(Vector3 mn, Vector3 mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
};

// 2D affine matrix (column vectors): [a c tx; b d ty].
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const;
};

// The axis-aligned bounds of a rectangle after an affine mapping (screen extents of a quad).
inline Rect MappedBounds(const Affine2& m, const Rect& r) {
    const Vector2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                          m.Apply({r.x + r.width, r.y + r.height})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vector2& q : p) {
        x0 = q.x < x0 ? q.x : x0;
        x1 = q.x > x1 ? q.x : x1;
        y0 = q.y < y0 ? q.y : y0;
        y1 = q.y > y1 ? q.y : y1;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace dressup
