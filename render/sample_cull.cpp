#include "render/sample_cull.h"

#include <algorithm>
#include <cmath>

namespace {

// Rasterisers snap vertices to a grid of 1/256 pixel or finer; the projection here and the
// one in the shaders differ far less than that.
constexpr double kMargin = 1.0 / 64.0;

}  // namespace

SampleCull::SampleCull(std::vector<std::array<float, 2>> samplePositions)
    : positions(std::move(samplePositions)) {
    if (positions.empty()) {
        positions.push_back({0.5f, 0.5f});
    }
}

bool SampleCull::mayCover(double minX, double minY, double maxX, double maxY) const {
    minX -= kMargin;
    minY -= kMargin;
    maxX += kMargin;
    maxY += kMargin;
    // A pixel wide and high or more, a box holds a whole pixel and its samples.
    if (maxX - minX >= 1.0 && maxY - minY >= 1.0) {
        return true;
    }
    for (const auto& [x, y] : positions) {
        // A sample of this position lies in the box when some whole pixel number puts it
        // between both pairs of bounds.
        if (std::ceil(minX - x) <= std::floor(maxX - x) &&
            std::ceil(minY - y) <= std::floor(maxY - y)) {
            return true;
        }
    }
    return false;
}

void SampleCull::keep(const std::vector<uint32_t>& indices,
                      const std::vector<std::array<double, 2>>& window,
                      std::vector<uint32_t>& kept) const {
    keep(indices.data(), indices.size(), window, kept);
}

void SampleCull::keep(const uint32_t* indices, size_t count,
                      const std::vector<std::array<double, 2>>& window,
                      std::vector<uint32_t>& kept) const {
    for (size_t t = 0; t + 3 <= count; t += 3) {
        const auto& a = window[indices[t]];
        const auto& b = window[indices[t + 1]];
        const auto& c = window[indices[t + 2]];
        if (mayCover(std::min({a[0], b[0], c[0]}), std::min({a[1], b[1], c[1]}),
                     std::max({a[0], b[0], c[0]}), std::max({a[1], b[1], c[1]}))) {
            kept.insert(kept.end(), {indices[t], indices[t + 1], indices[t + 2]});
        }
    }
}
