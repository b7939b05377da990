// Which triangles may cover a sample: those whose box holds one, and only those left out that
// certainly hold none.
#include "render/sample_cull.h"

#include <gtest/gtest.h>

namespace {

// The usual four samples of a pixel.
const SampleCull kFour({{0.375f, 0.125f}, {0.875f, 0.375f}, {0.125f, 0.625f}, {0.625f, 0.875f}});

TEST(SampleCull, KeepsWhatHoldsASampleAndNothingElseIsLeftOut) {
    struct Case {
        const char* name;
        double minX, minY, maxX, maxY;
        bool covers;
    };
    for (const Case& c : {
             Case{"around a sample", 10.3, 20.1, 10.4, 20.15, true},
             Case{"between the samples", 10.4, 20.2, 10.6, 20.3, false},
             Case{"a sample just outside", 10.38, 20.1, 10.5, 20.2, true},  // within the margin
             Case{"a sample well outside", 10.41, 20.1, 10.5, 20.2, false},
             Case{"across two pixels", 10.8, 20.3, 11.2, 20.4, true},
             Case{"a column between samples", 10.45, 0.0, 10.55, 100.0, false},
             Case{"a row of pixels", 0.0, 20.2, 100.0, 20.3, false},
             Case{"a whole pixel", 10.0, 20.0, 11.0, 21.0, true},
             Case{"negative", -3.7, -3.9, -3.6, -3.85, true},
         }) {
        EXPECT_EQ(kFour.mayCover(c.minX, c.minY, c.maxX, c.maxY), c.covers) << c.name;
    }
    const SampleCull centre({});
    EXPECT_TRUE(centre.mayCover(3.45, 3.45, 3.55, 3.55)) << "one sample: the centre";
    EXPECT_FALSE(centre.mayCover(3.1, 3.1, 3.3, 3.3));
}

TEST(SampleCull, KeepsWholeTriangles) {
    // Two triangles: one around the sample at (0.375, 0.125), one between the samples.
    const std::vector<std::array<double, 2>> window = {{0.3, 0.1},  {0.45, 0.1}, {0.3, 0.2},
                                                       {0.45, 0.5}, {0.55, 0.5}, {0.5, 0.6}};
    std::vector<uint32_t> kept = {9, 9, 9};
    kFour.keep({3, 4, 5, 0, 1, 2}, window, kept);
    EXPECT_EQ(kept, (std::vector<uint32_t>{9, 9, 9, 0, 1, 2}));
}

}  // namespace
