// SampleCull: the triangles of a picture that cover none of its samples, left out before
// drawing.
//
// Such a triangle draws nothing, yet costs the software rasteriser as much as any other: its
// setup, per triangle, is most of the time of a picture, and in a small picture of a detailed
// model most triangles are smaller than a pixel and many fall between the samples. A triangle
// is kept when its bounding box, widened by a margin for the rasteriser's snapping of
// vertices to its sub-pixel grid and for rounding, holds a sample position; so nothing that
// would have been drawn is left out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class SampleCull {
  public:
    // Positions within a pixel, from its lower left corner (0 to 1), as OpenGL reports those
    // of the framebuffer; none means one sample at the centre.
    explicit SampleCull(std::vector<std::array<float, 2>> samplePositions);

    // Whether a triangle whose bounding box in window coordinates (pixels, x to the right,
    // y up) is this may cover a sample; false only when it certainly covers none.
    bool mayCover(double minX, double minY, double maxX, double maxY) const;

    // Appends to `kept` the triangles of `indices` (three per triangle, into `window`, the
    // window coordinates of the vertices) that may cover a sample.
    void keep(const std::vector<uint32_t>& indices,
              const std::vector<std::array<double, 2>>& window, std::vector<uint32_t>& kept) const;
    // The same of the `count` indices at `indices`.
    void keep(const uint32_t* indices, size_t count,
              const std::vector<std::array<double, 2>>& window, std::vector<uint32_t>& kept) const;

  private:
    std::vector<std::array<float, 2>> positions;
};
