// Which triangles may cover a sample: those whose box holds one, and only those left out that
// certainly hold none.
#include "render/sample_cull.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

// The usual four samples of a pixel.
const SampleCull kFour({{0.375f, 0.125f}, {0.875f, 0.375f}, {0.125f, 0.625f}, {0.625f, 0.875f}});

struct BoxCase {
    const char* name;
    double minX, minY, maxX, maxY;
    bool covers;
};

class SampleCullBox : public testing::TestWithParam<BoxCase> {};

TEST_P(SampleCullBox, IsKeptWhenItHoldsASampleAndOnlyLeftOutWhenItHoldsNone) {
    const BoxCase& row = GetParam();
    EXPECT_EQ(kFour.mayCover(row.minX, row.minY, row.maxX, row.maxY), row.covers);
}

INSTANTIATE_TEST_SUITE_P(
    FourSamples, SampleCullBox,
    testing::Values(BoxCase{"AroundASample", 10.3, 20.1, 10.4, 20.15, true},
                    BoxCase{"BetweenTheSamples", 10.4, 20.2, 10.6, 20.3, false},
                    // Within the margin.
                    BoxCase{"ASampleJustOutside", 10.38, 20.1, 10.5, 20.2, true},
                    BoxCase{"ASampleWellOutside", 10.41, 20.1, 10.5, 20.2, false},
                    BoxCase{"AcrossTwoPixels", 10.8, 20.3, 11.2, 20.4, true},
                    BoxCase{"AColumnBetweenSamples", 10.45, 0.0, 10.55, 100.0, false},
                    BoxCase{"ARowOfPixels", 0.0, 20.2, 100.0, 20.3, false},
                    BoxCase{"AWholePixel", 10.0, 20.0, 11.0, 21.0, true},
                    BoxCase{"Negative", -3.7, -3.9, -3.6, -3.85, true}),
    CaseName());

TEST(SampleCull, WithoutSamplePositionsUsesThePixelCentre) {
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
