#include "rw/matrix_flags.h"

#include <cmath>

namespace {

double dot(const float (&a)[3], const float (&b)[3]) {
    return double{a[0]} * b[0] + double{a[1]} * b[1] + double{a[2]} * b[2];
}

}  // namespace

uint32_t rwMatrixFlags(const float (&matrix)[4][3]) {
    double squared[3];
    bool normal = true;
    for (int axis = 0; axis < 3; ++axis) {
        squared[axis] = dot(matrix[axis], matrix[axis]);
        normal = normal && std::fabs(squared[axis] - 1.0) <= kRwMatrixTolerance;
    }
    // The cosine of each angle: an axis without length is perpendicular to nothing.
    bool orthogonal = true;
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            const double lengths = std::sqrt(squared[a] * squared[b]);
            orthogonal = orthogonal && lengths > 0.0 &&
                         std::fabs(dot(matrix[a], matrix[b])) <= kRwMatrixTolerance * lengths;
        }
    }
    // Comparisons with what is not finite are false, so such a matrix keeps neither flag.
    return (normal ? kRwMatrixNormal : 0) | (orthogonal ? kRwMatrixOrthogonal : 0);
}

bool rwIsIdentity(const float (&matrix)[4][3]) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const double identity = row == column ? 1.0 : 0.0;
            if (!(std::fabs(matrix[row][column] - identity) <= kRwMatrixTolerance)) {
                return false;
            }
        }
    }
    return true;
}
