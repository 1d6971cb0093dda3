/*
 * Builds, combines, blends and applies rotations held as quaternions, converts them to and from
 * Euler angles in degrees, and inverts 2D affine transforms. Each function works only on its
 * operands, so no state is shared. Rotation code assumes unit quaternions, and both blends
 * renormalise their result to keep it that way.
 */
#include "platform/core/Math.h"

namespace dressup {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const float hx = xDeg * kDeg2Rad * 0.5f, hy = yDeg * kDeg2Rad * 0.5f, hz = zDeg * kDeg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    const Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    const Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

// fmod keeps the sign of its input, so -90 becomes 270. Values within 1e-4 of a full turn become
// 0, so rounding noise such as -0.00001 does not read as nearly 360.
static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): rotation order z, x, y.
    const float sinX = 2 * (w * x - y * z);
    float ex;
    // Rounding can push sinX past 1, where asin returns NaN.
    if (std::fabs(sinX) >= 0.99999f) ex = std::copysign(kPi / 2, sinX);
    else ex = std::asin(sinX);
    const float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
    const float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

// The right operand acts first: (p * q) * v equals p * (q * v).
Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// A non-unit quaternion would also scale v, by its squared length.
Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = q v q*, expanded.
    const Vector3 u{x, y, z};
    const float s = w;
    const float uv = u.x * v.x + u.y * v.y + u.z * v.z;
    const float uu = u.x * u.x + u.y * u.y + u.z * u.z;
    const Vector3 cross{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    return u * (2.0f * uv) + v * (s * s - uu) + cross * (2.0f * s);
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping one takes the shorter arc.
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    const Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                       a.w + (b.w - a.w) * t};
    const float n = std::sqrt(Dot(r, r));
    if (n < 1e-12f) return Identity();
    return {r.x / n, r.y / n, r.z / n, r.w / n};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosom < 0) { cosom = -cosom; b = {-b.x, -b.y, -b.z, -b.w}; }
    float k0, k1;
    // Nearly equal rotations make the sine divisor approach 0, so plain linear weights are used.
    if (cosom > 0.9995f) { k0 = 1 - t; k1 = t; }
    else {
        const float om = std::acos(cosom), so = std::sin(om);
        k0 = std::sin((1 - t) * om) / so;
        k1 = std::sin(t * om) / so;
    }
    Quaternion r{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1};
    const float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    return {r.x / n, r.y / n, r.z / n, r.w / n};
}

// A singular matrix yields all zeros. Scale 2 with tx 6 inverts to scale 0.5 with tx -3.
Affine2 Affine2::Inverse() const {
    const float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace dressup
