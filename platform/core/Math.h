#pragma once
/// Small value types shared by the whole engine: vectors, colours, rotations about the
/// axis out of the screen, and the scalar helpers behaviours use every frame.

#include <algorithm>
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// Unit vector in the same direction; the zero vector stays zero.
    Vector2 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    /// The vector shortened to at most `maxLength`, direction kept.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        const float sq = v.sqrMagnitude();
        if (sq > maxLength * maxLength && sq > 0.0f) return v * (maxLength / std::sqrt(sq));
        return v;
    }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: a 2D point is a 3D point at z 0

    constexpr Vector2 xy() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vector3&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

/// Red, green, blue and alpha, each from 0 to 1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

/// A rotation about the axis out of the screen, kept as the z and w parts of a unit
/// quaternion so that blending two rotations (`Nlerp`) behaves as quaternion blending does:
/// along the shorter arc, with the easing curve of a normalised linear interpolation.
class Rotation {
public:
    constexpr Rotation() = default;

    /// Rotation by `degrees`, counter-clockwise.
    static Rotation Euler(float degrees) {
        const float half = degrees * (3.14159265358979f / 360.0f);
        return Rotation(std::sin(half), std::cos(half));
    }
    static constexpr Rotation Identity() { return Rotation(); }

    /// Angle in degrees, in (-180, 180].
    float angle() const {
        float degrees = 2.0f * std::atan2(z_, w_) * (180.0f / 3.14159265358979f);
        if (degrees > 180.0f) degrees -= 360.0f;
        if (degrees <= -180.0f) degrees += 360.0f;
        return degrees;
    }

    /// Normalised linear interpolation from `a` to `b` by `t` (clamped to 0..1), taking the
    /// shorter way round.
    static Rotation Nlerp(Rotation a, Rotation b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        float bz = b.z_, bw = b.w_;
        if (a.z_ * bz + a.w_ * bw < 0.0f) {
            bz = -bz;
            bw = -bw;
        }
        const float z = a.z_ + (bz - a.z_) * t;
        const float w = a.w_ + (bw - a.w_) * t;
        const float n = std::sqrt(z * z + w * w);
        return n > 1e-9f ? Rotation(z / n, w / n) : a;
    }

    /// The rotation that first applies `o`, then this one.
    Rotation operator*(Rotation o) const { return Rotation(w_ * o.z_ + z_ * o.w_, w_ * o.w_ - z_ * o.z_); }
    Rotation Inverse() const { return Rotation(-z_, w_); }

    /// `v` turned by this rotation.
    Vector2 Rotate(Vector2 v) const {
        const float c = w_ * w_ - z_ * z_;  // cos of the full angle
        const float s = 2.0f * z_ * w_;     // sin of the full angle
        return {c * v.x - s * v.y, s * v.x + c * v.y};
    }

    constexpr float z() const { return z_; }
    constexpr float w() const { return w_; }

private:
    constexpr Rotation(float z, float w) : z_(z), w_(w) {}
    float z_ = 0.0f;
    float w_ = 1.0f;
};

namespace Mathf {
constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.17549435e-38f * 8.0f);
}
}  // namespace Mathf

}  // namespace engine
