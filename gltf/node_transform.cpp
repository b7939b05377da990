#include "gltf/node_transform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A singular value this far below the largest is taken as 0: the axes are flattened, and
// what they span cannot give that direction. Found from B^T B, singular values are good to
// about 1e-8 of the largest.
constexpr double kRankTolerance = 1e-7;
// A scale this far below the largest is an axis that the matrix collapses; its node keeps the
// largest scale there (glTF's scale 0 would collapse the node's children too), and the
// residual does the collapsing in the vertices.
constexpr double kCollapsedScale = 1e-6;

double dot(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void cross(const double* a, const double* b, double* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Makes `v` unit length; false when it has no direction.
bool normalise(double* v) {
    const double length = std::sqrt(dot(v, v));
    if (!(length > 0.0) || !std::isfinite(length)) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        v[i] /= length;
    }
    return true;
}

double determinant(const Linear3& a) {
    double c[3];
    cross(a.m[1], a.m[2], c);
    return dot(a.m[0], c);
}

Linear3 transposed(const Linear3& a) {
    Linear3 t{};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            t.m[c][r] = a.m[r][c];
        }
    }
    return t;
}

// The eigenvalues (descending) and unit eigenvectors (the columns of `vectors`) of a
// symmetric matrix, by cyclic Jacobi rotations: robust for every matrix, repeated and zero
// eigenvalues included, and exact for a diagonal one, which it leaves untouched.
void symmetricEigen(Linear3 a, double values[3], Linear3& vectors) {
    vectors = Linear3::identity();
    for (int sweep = 0; sweep < 64; ++sweep) {
        const double off = a.m[1][0] * a.m[1][0] + a.m[2][0] * a.m[2][0] + a.m[2][1] * a.m[2][1];
        const double diagonal =
            a.m[0][0] * a.m[0][0] + a.m[1][1] * a.m[1][1] + a.m[2][2] * a.m[2][2];
        if (!(off > 1e-36 * diagonal)) {
            break;
        }
        for (const auto& [p, q] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}}) {
            const double apq = a.m[q][p];
            if (apq == 0.0) {
                continue;
            }
            const double theta = (a.m[q][q] - a.m[p][p]) / (2.0 * apq);
            const double t =
                (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
            const double c = 1.0 / std::sqrt(t * t + 1.0);
            const double s = t * c;
            // a = J^T a J with J the rotation in the (p, q) plane; the vectors gather J.
            for (int k = 0; k < 3; ++k) {
                const double akp = a.m[p][k];
                const double akq = a.m[q][k];
                a.m[p][k] = c * akp - s * akq;
                a.m[q][k] = s * akp + c * akq;
            }
            for (int k = 0; k < 3; ++k) {
                const double apk = a.m[k][p];
                const double aqk = a.m[k][q];
                a.m[k][p] = c * apk - s * aqk;
                a.m[k][q] = s * apk + c * aqk;
            }
            for (int k = 0; k < 3; ++k) {
                const double vkp = vectors.m[p][k];
                const double vkq = vectors.m[q][k];
                vectors.m[p][k] = c * vkp - s * vkq;
                vectors.m[q][k] = s * vkp + c * vkq;
            }
        }
    }
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&a](int x, int y) { return a.m[x][x] > a.m[y][y]; });
    const Linear3 unsorted = vectors;
    for (int i = 0; i < 3; ++i) {
        values[i] = a.m[order[i]][order[i]];
        std::copy(unsorted.m[order[i]], unsorted.m[order[i]] + 3, vectors.m[i]);
    }
}

// The orthogonal factor Q of B = Q P: U V^T of B's singular value decomposition, found from
// the eigenvectors V of B^T B and U = B V / sigma. The singular values come from B^T B's
// eigenvalues, to the square root of double precision: below kRankTolerance of the largest
// they are taken as 0, and their directions in U, which B flattens away, are completed at
// right angles. The last column is the cross product of the first two either way, signed so
// that Q mirrors only when B does.
Linear3 orthogonalFactor(const Linear3& b) {
    double values[3];
    Linear3 v{};
    symmetricEigen(transposed(b) * b, values, v);
    const double largest = std::sqrt(std::max(values[0], 0.0));
    Linear3 u{};
    int rank = 0;
    for (int i = 0; i < 2; ++i) {
        const double sigma = std::sqrt(std::max(values[i], 0.0));
        if (!(sigma > kRankTolerance * largest)) {
            break;
        }
        b.apply(v.m[i], u.m[i]);
        // Gram-Schmidt against the earlier column, twice, for a Q orthonormal to double
        // precision.
        for (int pass = 0; pass < 2 && i == 1; ++pass) {
            const double along = dot(u.m[1], u.m[0]);
            for (int k = 0; k < 3; ++k) {
                u.m[1][k] -= along * u.m[0][k];
            }
        }
        if (!normalise(u.m[i])) {
            break;
        }
        ++rank;
    }
    if (rank == 0) {
        return Linear3::identity();
    }
    if (rank == 1) {
        // Any unit vector at right angles to the first.
        const double* first = u.m[0];
        const double axis[3] = {std::fabs(first[0]) < 0.6 ? 1.0 : 0.0,
                                std::fabs(first[0]) < 0.6 ? 0.0 : 1.0, 0.0};
        cross(first, axis, u.m[1]);
        normalise(u.m[1]);
    }
    cross(u.m[0], u.m[1], u.m[2]);
    const bool flat = !(std::sqrt(std::max(values[2], 0.0)) > kRankTolerance * largest);
    const bool mirrors = !flat && determinant(b) < 0.0;
    if (mirrors != (determinant(v) < 0.0)) {
        for (double& e : u.m[2]) {
            e = -e;
        }
    }
    return u * transposed(v);
}

// The unit quaternion (x, y, z, w) of a rotation given by its columns.
void quaternionOf(const Linear3& r, double q[4]) {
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
    // One sign for one rotation: w >= 0.
    const double length = std::sqrt(x * x + y * y + z * z + w * w) * (w < 0 ? -1.0 : 1.0);
    q[0] = x / length;
    q[1] = y / length;
    q[2] = z / length;
    q[3] = w / length;
}

// The rotation matrix of a unit quaternion.
Linear3 rotationOf(const double q[4]) {
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    Linear3 r{};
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

}  // namespace

Linear3 Linear3::identity() {
    return Linear3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}

Linear3 Linear3::operator*(const Linear3& other) const {
    Linear3 product{};
    for (int c = 0; c < 3; ++c) {
        apply(other.m[c], product.m[c]);
    }
    return product;
}

void Linear3::apply(const double in[3], double out[3]) const {
    for (int r = 0; r < 3; ++r) {
        out[r] = m[0][r] * in[0] + m[1][r] * in[1] + m[2][r] * in[2];
    }
}

Linear3 Linear3::cofactors() const {
    Linear3 c{};
    // Column i of the cofactor matrix is the cross product of the other two columns.
    cross(m[1], m[2], c.m[0]);
    cross(m[2], m[0], c.m[1]);
    cross(m[0], m[1], c.m[2]);
    return c;
}

double Linear3::fromIdentity() const {
    double most = 0.0;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            most = std::max(most, std::fabs(m[c][r] - (c == r ? 1.0 : 0.0)));
        }
    }
    return most;
}

Affine3 Affine3::operator*(const Affine3& other) const {
    Affine3 product;
    product.linear = linear * other.linear;
    linear.apply(other.translation, product.translation);
    for (int i = 0; i < 3; ++i) {
        product.translation[i] += translation[i];
    }
    return product;
}

Affine3 Affine3::inverse() const {
    const double det = determinant(linear);
    Affine3 result;
    if (!(std::fabs(det) > 0.0) || !std::isfinite(det)) {
        return result;
    }
    const Linear3 c = linear.cofactors();
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            result.linear.m[col][row] = c.m[row][col] / det;
        }
    }
    result.linear.apply(translation, result.translation);
    for (double& t : result.translation) {
        t = -t;
    }
    return result;
}

Affine3 affineOf(const NodeTransform& node) {
    Affine3 affine;
    const Linear3 rotation = rotationOf(node.rotation);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            affine.linear.m[c][r] = rotation.m[c][r] * node.scale[c];
        }
        affine.translation[c] = node.translation[c];
    }
    return affine;
}

bool finiteMatrix(const NodeData& record) {
    const float* values = &record.matrix[0][0];
    return std::all_of(values, values + 12, [](float v) { return std::isfinite(v); });
}

NodeTransform nodeTransformOf(const NodeData& record, const Linear3& carried) {
    Linear3 stored{};
    double position[3];
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            stored.m[c][r] = record.matrix[c][r];
        }
        position[c] = record.matrix[3][c];
    }
    const Linear3 b = carried * stored;
    NodeTransform node;
    carried.apply(position, node.translation);

    Linear3 q = orthogonalFactor(b);
    const Linear3 p = transposed(q) * b;
    double largest = 0.0;
    for (int i = 0; i < 3; ++i) {
        largest = std::max(largest, p.m[i][i]);
    }
    for (int i = 0; i < 3; ++i) {
        node.scale[i] = p.m[i][i] > kCollapsedScale * largest ? p.m[i][i]
                        : largest > 0.0                       ? largest
                                                              : 1.0;
    }
    // K = S^-1 P, row by row.
    Linear3 residual{};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            residual.m[c][r] = p.m[c][r] / node.scale[r];
        }
    }
    if (determinant(q) < 0.0) {
        // A mirror: Q diag(-1, 1, 1) turns, and the scale mirrors x back.
        for (double& e : q.m[0]) {
            e = -e;
        }
        node.scale[0] = -node.scale[0];
    }
    quaternionOf(q, node.rotation);
    node.hasResidual = residual.fromIdentity() > kFloatPrecision;
    if (node.hasResidual) {
        node.residual = residual;
    }
    return node;
}
