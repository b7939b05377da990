// Points and affine maps for placing a clump in the world, in doubles: a chain of frames far
// from the origin keeps its precision, and nothing a file holds overflows on the way.
//
// A Transform is laid out as a RenderWare frame matrix: the rows right, up, at and position,
// so that a point p goes to  p.x right + p.y up + p.z at + position.
#pragma once

#include <cmath>

#include "core/element_types.h"

struct Vector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    static Vector3 of(const Vertex& v) { return {v.x, v.y, v.z}; }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

inline Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator*(const Vector3& a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline double dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const Vector3& a) {
    return std::sqrt(dot(a, a));
}

struct Transform {
    Vector3 right{1.0, 0.0, 0.0};
    Vector3 up{0.0, 1.0, 0.0};
    Vector3 at{0.0, 0.0, 1.0};
    Vector3 position;

    // A frame record's matrix.
    static Transform of(const NodeData& frame) {
        const auto row = [&](int i) {
            return Vector3{frame.matrix[i][0], frame.matrix[i][1], frame.matrix[i][2]};
        };
        return {row(0), row(1), row(2), row(3)};
    }

    Vector3 apply(const Vector3& p) const { return direction(p) + position; }
    Vector3 direction(const Vector3& d) const { return right * d.x + up * d.y + at * d.z; }

    // First `inner`, then this: a child frame's matrix placed by its parent's.
    Transform after(const Transform& inner) const {
        return {direction(inner.right), direction(inner.up), direction(inner.at),
                apply(inner.position)};
    }

    bool isFinite() const {
        return right.isFinite() && up.isFinite() && at.isFinite() && position.isFinite();
    }

    // The map of normals: the cofactors of the linear part, which is its inverse transposed
    // times its determinant. Normals are normalised after it, and lit from either side, so
    // the factor does not matter, and unlike the inverse it exists for every matrix.
    Transform normals() const { return {cross(up, at), cross(at, right), cross(right, up), {}}; }
};
