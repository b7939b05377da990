#include "gltf/node_transform.h"

#include <algorithm>
#include <cmath>

#include "core/messages.h"

namespace {

// A matrix whose axes are unit length and at right angles to this precision is a rotation
// and a translation: what RenderWare's writers store as orthonormal, to float precision.
constexpr double kOrthonormalTolerance = 1e-4;
// The validator decomposes a matrix into translation, rotation and scale and composes it
// again; it refuses one whose elements then differ by 5e-5. A matrix is written only when
// that gives its elements back within a fifth of that.
constexpr double kDecomposedTolerance = 1e-5;

struct Axes {
    double m[3][3];  // m[column][row]: the images of x, y and z (right, up, at)
};

double dot3(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double determinant(const Axes& a) {
    const double(*c)[3] = a.m;
    return c[0][0] * (c[1][1] * c[2][2] - c[1][2] * c[2][1]) -
           c[1][0] * (c[0][1] * c[2][2] - c[0][2] * c[2][1]) +
           c[2][0] * (c[0][1] * c[1][2] - c[0][2] * c[1][1]);
}

// The unit quaternion (x, y, z, w) of a rotation given by its columns.
std::vector<double> quaternionOf(const Axes& r) {
    // r.m[column][row]: element (row, column).
    const auto e = [&r](int row, int column) { return r.m[column][row]; };
    const double trace = e(0, 0) + e(1, 1) + e(2, 2);
    double x, y, z, w;
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        w = 0.25 * s;
        x = (e(2, 1) - e(1, 2)) / s;
        y = (e(0, 2) - e(2, 0)) / s;
        z = (e(1, 0) - e(0, 1)) / s;
    } else if (e(0, 0) > e(1, 1) && e(0, 0) > e(2, 2)) {
        const double s = std::sqrt(1.0 + e(0, 0) - e(1, 1) - e(2, 2)) * 2.0;
        w = (e(2, 1) - e(1, 2)) / s;
        x = 0.25 * s;
        y = (e(0, 1) + e(1, 0)) / s;
        z = (e(0, 2) + e(2, 0)) / s;
    } else if (e(1, 1) > e(2, 2)) {
        const double s = std::sqrt(1.0 + e(1, 1) - e(0, 0) - e(2, 2)) * 2.0;
        w = (e(0, 2) - e(2, 0)) / s;
        x = (e(0, 1) + e(1, 0)) / s;
        y = 0.25 * s;
        z = (e(1, 2) + e(2, 1)) / s;
    } else {
        const double s = std::sqrt(1.0 + e(2, 2) - e(0, 0) - e(1, 1)) * 2.0;
        w = (e(1, 0) - e(0, 1)) / s;
        x = (e(0, 2) + e(2, 0)) / s;
        y = (e(1, 2) + e(2, 1)) / s;
        z = 0.25 * s;
    }
    const double length = std::sqrt(x * x + y * y + z * z + w * w);
    return {x / length, y / length, z / length, w / length};
}

// The rotation matrix of a unit quaternion.
Axes rotationOf(const std::vector<double>& q) {
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    Axes r{};
    r.m[0][0] = 1 - 2 * (y * y + z * z);
    r.m[0][1] = 2 * (x * y + z * w);
    r.m[0][2] = 2 * (x * z - y * w);
    r.m[1][0] = 2 * (x * y - z * w);
    r.m[1][1] = 1 - 2 * (x * x + z * z);
    r.m[1][2] = 2 * (y * z + x * w);
    r.m[2][0] = 2 * (x * z + y * w);
    r.m[2][1] = 2 * (y * z - x * w);
    r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

// Whether the matrix is what the validator takes for translation, rotation and scale: its
// columns scaled to unit length (the first by the determinant's sign) are a rotation.
bool decomposable(const Axes& a) {
    const double det = determinant(a);
    if (!(std::fabs(det) > 0.0)) {
        return false;
    }
    double scale[3];
    Axes unit{};
    for (int c = 0; c < 3; ++c) {
        scale[c] = std::sqrt(dot3(a.m[c], a.m[c]));
        if (c == 0 && det < 0.0) {
            scale[c] = -scale[c];
        }
        for (int r = 0; r < 3; ++r) {
            unit.m[c][r] = a.m[c][r] / scale[c];
        }
    }
    const Axes rotation = rotationOf(quaternionOf(unit));
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            if (!(std::fabs(rotation.m[c][r] * scale[c] - a.m[c][r]) <= kDecomposedTolerance)) {
                return false;
            }
        }
    }
    return true;
}

bool orthonormal(const Axes& a) {
    for (int c = 0; c < 3; ++c) {
        if (std::fabs(dot3(a.m[c], a.m[c]) - 1.0) > kOrthonormalTolerance) {
            return false;
        }
        for (int d = c + 1; d < 3; ++d) {
            if (std::fabs(dot3(a.m[c], a.m[d])) > kOrthonormalTolerance) {
                return false;
            }
        }
    }
    return determinant(a) > 0.0;
}

}  // namespace

NodeTransform nodeTransformOf(uint32_t index, const NodeData& record) {
    const float* values = &record.matrix[0][0];
    if (!std::all_of(values, values + 12, [](float v) { return std::isfinite(v); })) {
        throwMessage(msg::kGltfFrameNotFinite, static_cast<unsigned>(index));
    }
    Axes axes{};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            axes.m[c][r] = record.matrix[c][r];
        }
    }
    NodeTransform transform;
    const float* position = record.matrix[3];
    if (orthonormal(axes)) {
        if (position[0] != 0.0f || position[1] != 0.0f || position[2] != 0.0f) {
            transform.translation = {position[0], position[1], position[2]};
        }
        const std::vector<double> rotation = quaternionOf(axes);
        if (rotation[3] != 1.0) {
            transform.rotation = rotation;
        }
        return transform;
    }
    if (!decomposable(axes)) {
        throwMessage(msg::kGltfFrameNotTrs, static_cast<unsigned>(index));
    }
    transform.matrix.reserve(16);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            transform.matrix.push_back(record.matrix[row][column]);
        }
        transform.matrix.push_back(row == 3 ? 1.0 : 0.0);
    }
    return transform;
}
