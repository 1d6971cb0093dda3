// Motion helpers shared by the tween routines and the drag engine: bounded steps that land
// exactly, clamped interpolation, normalised rotation interpolation and the engine's equality
// rules for floats, rotations and colours.
#pragma once

#include <cmath>
#include <limits>

#include "platform/core/Math.h"

namespace TweenMath {

using dressup::Color;
using dressup::Quaternion;
using dressup::Vector2;
using dressup::Vector3;

// Moves toward `target` by at most `maxDelta`; lands on it exactly when it is that close.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    const Vector2 d = target - current;
    const float dist = d.Length();
    if (dist <= maxDelta || dist == 0) return target;
    return current + d / dist * maxDelta;
}

inline float Lerp(float a, float b, float t) { return a + (b - a) * dressup::Clamp01(t); }
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * dressup::Clamp01(t); }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * dressup::Clamp01(t); }
inline Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, dressup::Clamp01(t)); }

inline float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Interpolates along the shorter way and normalises the result.
inline Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
    t = dressup::Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    const float len = std::sqrt(Dot(q, q));
    if (len <= 0) return Quaternion::Identity();
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

// Float equality within the engine's tolerance.
inline bool Approximately(float a, float b) {
    const float mag = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(0.000001f * mag, std::numeric_limits<float>::denorm_min() * 8);
}
// Rotation equality: the unit quaternions' dot product exceeds 0.999999.
inline bool SameRotation(Quaternion a, Quaternion b) { return Dot(a, b) > 0.999999f; }
// Colour equality: squared distance as four-component vectors below 1e-10.
inline bool SameColor(Color a, Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

inline float PlaneDistance(Vector3 a, Vector3 b) { return Vector2::Distance(Vector2(a), Vector2(b)); }

}  // namespace TweenMath
