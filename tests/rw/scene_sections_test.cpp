/*
 * Checks the bytes of the sections that make up a scene: clump, frame list, frame extension,
 * atomic and light, along with the atomic and light lists. Sections nest, and an outer header's
 * size covers its children including their own 12-byte headers, so adding bytes to an inner
 * section changes the sizes of all those around it. The tests set only a few members and rely on
 * defaults for the rest, such as atomic flags of 5 and white lights, so a changed default shows up
 * here as a byte mismatch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "rw/atomic_section.h"
#include "rw/clump_section.h"
#include "rw/frame_extension_section.h"
#include "rw/frame_list_section.h"
#include "rw/light_list.h"
#include "tests/rw/section_bytes.h"

namespace {

using Hierarchy = DataArray<StaticVector<unsigned int, 3>>;

// The three empty lists still write their counts, and the extension is written even without data:
// 24 + 28 + 28 + 12 = 92 bytes of content, 104 with the clump's own header.
TEST(ClumpSection, EmptyClumpIs104Bytes) {
    RwClumpSection clump;
    const Bytes expected = cat({
        header(16, 92),                           // clump
        header(1, 12), u32s({0, 0, 0}),           // atomics, lights, cameras
        header(14, 16), header(1, 4), u32s({0}),  // frame list without frames
        header(26, 16), header(1, 4), u32s({0}),  // geometry list without geometries
        header(3, 0),                             // no opaque data
    });
    ASSERT_EQ(expected.size(), 104u);
    EXPECT_BYTES(written(clump), expected);
    EXPECT_EQ(clump.getSize(), 104);
}

// The atomic points at frame 0 and geometry 0 and the light at frame 2 while both lists are empty;
// the indices are written as they stand, not checked against the lists. The content adds up to 24
// + 28 + 28 + 52 + 16 + 60 + 26 = 234.
TEST(ClumpSection, AtomicsLightsAndOpaqueDataFollowTheLists) {
    RwClumpSection clump;
    clump.atomics.allocate(1, nullptr);  // frame 0, geometry 0
    clump.lights.allocate(1, nullptr);
    clump.lights.at(0).frameIndex = 2;
    // The explicit length keeps the literal's terminator out of the data: 2 bytes behind a 12-byte
    // header make the extension 14 bytes long.
    clump.binaryData.emplace("\x09\x08", 2u);
    const Bytes expected = cat({
        header(16, 234),                                                // clump
        header(1, 12),         u32s({1, 1, 0}),                         // atomics, lights, cameras
        header(14, 16),        header(1, 4),       u32s({0}),           // frame list
        header(26, 16),        header(1, 4),       u32s({0}),           // geometry list
        header(20, 40),        header(1, 16),      u32s({0, 0, 5, 0}),  // atomic
        header(3, 0),                                                   // its extension
        header(1, 4),          u32s({2}),                               // light: its frame
        header(18, 48),        header(1, 24),                           // light section
        f32s({0, 1, 1, 1, 0}), u16s({0x03, 0x01}),  // radius, white, angle, flags, type
        header(3, 0),                               // its extension
        header(3, 14),                              // clump extension
        header(0x253F2FA, 2),  fromHex("09 08"),    // opaque clump data
    });
    EXPECT_BYTES(written(clump), expected);
    EXPECT_EQ(clump.getSize(), static_cast<int32_t>(expected.size()));
}

// A frame record takes 56 bytes: 48 for the matrix, 4 for the parent and 4 for the flags. With the
// count that is a struct of 60, and 12 + 60 + 12 for the empty extension gives 84.
TEST(FrameListSection, OneFrameWithoutPlugInsHasContent84) {
    RwFrameListSection list;
    list.frames.allocate(1, nullptr);
    NodeData& frame = list.frames.at(0);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Numbers the cells 1 to 12 row by row, so row 2, column 1 holds 8. Writing the matrix
            // by columns would change the expected sequence.
            frame.matrix[row][column] = static_cast<float>(row * 3 + column + 1);
        }
    }
    // The parent is signed; -1 marks the root and is written as 0xFFFFFFFF.
    frame.parent = -1;
    frame.flagsLow = 3;
    frame.flagsHigh = 0;
    // Allocated apart from the frames above: this supplies the extension that follows the struct,
    // one for the one frame.
    list.allocate(1, nullptr);

    EXPECT_BYTES(written(list), cat({
                                    header(14, 84),                                 // frame list
                                    header(1, 60), u32s({1}),                       // one frame
                                    f32s({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),  // matrix
                                    u32s({0xFFFFFFFF}), u16s({3, 0}),               // root, flags
                                    header(3, 0),                                   // extension
                                }));
}

struct FrameExtensionCase {
    std::string name;
    // Fills in a fresh extension, so a case can set the name, the bone, both or neither.
    std::function<void(RwFrameExtensionSection&)> build;
    Bytes expected;
};

void PrintTo(const FrameExtensionCase& row, std::ostream* out) {
    *out << row.name;
}

class FrameExtensionBytes : public ::testing::TestWithParam<FrameExtensionCase> {};

// Each plug-in present adds its own header and data, while an absent one adds nothing, not even an
// empty header.
TEST_P(FrameExtensionBytes, WritesBoneHierarchyBeforeName) {
    RwFrameExtensionSection extension;
    GetParam().build(extension);
    EXPECT_BYTES(written(extension), GetParam().expected);
    EXPECT_EQ(extension.getSize(), static_cast<int32_t>(GetParam().expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    FrameExtensionSection, FrameExtensionBytes,
    ::testing::Values(
        FrameExtensionCase{"NoPlugIns", [](RwFrameExtensionSection&) {}, header(3, 0)},
        FrameExtensionCase{"NameOnly", [](RwFrameExtensionSection& e) { e.name.emplace("abc"); },
                           cat({header(3, 15), header(0x253F2FE, 3), textBytes("abc")})},
        FrameExtensionCase{"BoneOnly",
                           [](RwFrameExtensionSection& e) { e.animation.emplace(4, Hierarchy()); },
                           cat({header(3, 24), header(286, 12), u32s({0x100, 4, 0})})},
        FrameExtensionCase{"Both",
                           [](RwFrameExtensionSection& e) {
                               // The name is set before the bone on purpose: the output order must
                               // come from the section and not from the order of these calls. The
                               // sizes are 12 + 12 for the bone and 12 + 4 for the name, 40 in
                               // all.
                               e.name.emplace("root");
                               e.animation.emplace(5, Hierarchy());
                           },
                           cat({
                               header(3, 40),                            // frame extension
                               header(286, 12), u32s({0x100, 5, 0}),     // bone hierarchy first
                               header(0x253F2FE, 4), textBytes("root"),  // then the name
                           })}),
    CaseName());

// An atomic without plug-ins is 12 + 28 + 12 = 52 bytes. Right to render appears only once it is
// set, adding 12 + 8 bytes to the extension and taking the content from 40 to 60.
TEST(AtomicSection, WritesIndicesFlagsAndOnlyItsOwnRightToRender) {
    RwAtomicSection atomic;
    atomic.frameIndex() = 3;
    atomic.geometryIndex() = 7;
    const Bytes plain = cat({
        header(20, 40),                     // atomic
        header(1, 16), u32s({3, 7, 5, 0}),  // frame, geometry, flags, 0
        header(3, 0),                       // no plug-ins
    });
    ASSERT_EQ(plain.size(), 52u);
    EXPECT_BYTES(written(atomic), plain);

    RwAtomicSection rendered;
    rendered.rightToRender.emplace(RwRightToRenderData{0x116, 1});
    EXPECT_BYTES(written(rendered), cat({
                                        header(20, 60),                     // atomic
                                        header(1, 16), u32s({0, 0, 5, 0}),  // Struct
                                        header(3, 20),                      // extension
                                        header(31, 8), u32s({0x116, 1}),    // right to render
                                    }));
}

// The list has no header or count of its own, which is why an empty one has size 0 and two atomics
// take exactly 2 * 52 = 104 bytes. In a clump, the count is kept in the clump's struct.
TEST(AtomicList, ContributesItsAtomicsDirectly) {
    RwAtomicList atomics;
    EXPECT_EQ(atomics.getSize(), 0);
    atomics.allocate(2, nullptr);
    atomics.at(1).frameIndex() = 1;
    EXPECT_EQ(atomics.getSize(), 104);
    EXPECT_BYTES(written(atomics), cat({
                                       header(20, 40), header(1, 16), u32s({0, 0, 5, 0}),  // 0
                                       header(3, 0),  // extension
                                       header(20, 40), header(1, 16), u32s({1, 0, 5, 0}),  // 1
                                       header(3, 0),  // extension
                                   }));
}

// A light is a 16-byte struct holding its frame, then a light section of 12 + 48 bytes, together
// 76. Each light here leaves some members unset, so the defaults for frame, radius and type are
// checked as well.
TEST(LightList, WritesEveryLightIn76BytesAsOneBlock) {
    RwLightList lights;
    lights.allocate(2, nullptr);
    lights.at(0).frameIndex = 4;
    lights.at(1).record.radius = 2.5f;
    lights.at(1).record.type = 0x80;
    const auto light = [](uint32_t frame, float radius, uint16_t type) {
        return cat({
            header(1, 4), u32s({frame}),                  // frame
            header(18, 48), header(1, 24),                // light section
            f32s({radius, 1, 1, 1, 0}), u16s({3, type}),  // record
            header(3, 0),                                 // no plug-ins
        });
    };
    // Uses the stream directly because the test also needs its count of write calls.
    MemoryOutStream out;
    lights.write(out);
    EXPECT_BYTES(out.bytes(), cat({light(4, 0, 0x01), light(0, 2.5f, 0x80)}));
    // Both lights must reach the stream in a single write, not one call per light or field.
    EXPECT_EQ(out.writeCalls(), 1u);
    EXPECT_EQ(lights.getSize(), 152);
}

}  // namespace
