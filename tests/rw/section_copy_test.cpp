// Every section class: its size is the bytes it writes, and a copy (constructed, or assigned
// over a default section as the arrays of sections do) writes the same bytes on its own
// after the original is gone. The sanitizer build catches any plug-in a copy shares.
#include <gtest/gtest.h>

#include <optional>

#include "fixtures/rw_sections.h"
#include "rw/animation_section.h"
#include "rw/atomic_section.h"
#include "rw/bin_mesh_section.h"
#include "rw/binary_data_section.h"
#include "rw/breakable_section.h"
#include "rw/clump_section.h"
#include "rw/extra_vert_colour_section.h"
#include "rw/frame_extension_section.h"
#include "rw/frame_list_section.h"
#include "rw/frame_section.h"
#include "rw/geometry_list_section.h"
#include "rw/geometry_section.h"
#include "rw/light_list.h"
#include "rw/material_data_sections.h"
#include "rw/material_effects_section.h"
#include "rw/material_list_section.h"
#include "rw/material_section.h"
#include "rw/right_to_render_section.h"
#include "rw/skin_section.h"
#include "rw/string_section.h"
#include "rw/texture_section.h"
#include "rw/uv_animation_section.h"
#include "tests/rw/section_bytes.h"

namespace {

// A populated instance of each section class.
template <typename T>
T populated();

// populated is only declared above, so a type in SectionTypes without a specialisation of its own
// here breaks the build. The specialisations must also stand before the tests that call them.
template <>
RwStringSection populated() {
    return RwStringSection("name");
}
template <>
RwTextureSection populated() {
    return RwTextureSection("texture");
}
template <>
RwMaterialSection populated() {
    return fixture::fullMaterial();
}
template <>
RwMaterialListSection populated() {
    return fixture::fullGeometry().materialList;
}
// The dereference relies on the fixture having this plug-in present. The temporary material lives
// until the returned section has been built from it.
template <>
RwMaterialEffectsSection populated() {
    return *fixture::fullMaterial().materialEffects;
}
template <>
RwUVAnimationSection populated() {
    return *fixture::fullMaterial().uvAnimation;
}
template <>
RwRightToRenderSection populated() {
    return RwRightToRenderSection(RwRightToRenderData{0x120, 3});
}
template <>
RwReflectionSection populated() {
    return *fixture::fullMaterial().reflection;
}
template <>
RwSpecularSection populated() {
    return *fixture::fullMaterial().specularData;
}
template <>
RwFrameSection populated() {
    return RwFrameSection("frame");
}
template <>
RwAnimationSection populated() {
    return *fixture::fullClump().frameList.at(0).animation;
}
// at(0) needs a fixture clump with at least one frame. The result is returned by value, so it
// stands apart from the clump, which is destroyed when the return statement ends.
template <>
RwFrameExtensionSection populated() {
    return fixture::fullClump().frameList.at(0);
}
template <>
RwFrameListSection populated() {
    return fixture::fullClump().frameList;
}
template <>
RwAtomicSection populated() {
    return fixture::fullClump().atomics.at(0);
}
template <>
RwAtomicList populated() {
    return fixture::fullClump().atomics;
}
template <>
RwLightList populated() {
    return fixture::fullClump().lights;
}
template <>
RwGeometrySection populated() {
    return fixture::fullGeometry();
}
template <>
RwGeometryListSection populated() {
    return fixture::fullClump().geometryList;
}
template <>
RwBinMeshSection populated() {
    return fixture::fullGeometry().binMesh;
}
template <>
RwSkinSection populated() {
    return *fixture::fullGeometry().skin;
}
template <>
RwExtraVertColourSection populated() {
    return *fixture::fullGeometry().extraVertColour;
}
template <>
RwBreakableSection populated() {
    return *fixture::fullGeometry().breakable;
}
template <>
RwBinaryDataSection<kRwGeometryDataId> populated() {
    return *fixture::fullGeometry().binaryData;
}
template <>
RwClumpSection populated() {
    return fixture::fullClump();
}

// Empty because the tests need no shared state: each one makes its own section through populated
// and learns its class from TypeParam.
template <typename T>
class EverySection : public ::testing::Test {};

using SectionTypes =
    ::testing::Types<RwStringSection, RwTextureSection, RwMaterialSection, RwMaterialListSection,
                     RwMaterialEffectsSection, RwUVAnimationSection, RwRightToRenderSection,
                     RwReflectionSection, RwSpecularSection, RwFrameSection, RwAnimationSection,
                     RwFrameExtensionSection, RwFrameListSection, RwAtomicSection, RwAtomicList,
                     RwLightList, RwGeometrySection, RwGeometryListSection, RwBinMeshSection,
                     RwSkinSection, RwExtraVertColourSection, RwBreakableSection,
                     RwBinaryDataSection<kRwGeometryDataId>, RwClumpSection>;
// Has to come before the TYPED_TESTs. Each of them then runs once per listed type, so 24 types and
// two tests give 48 runs.
TYPED_TEST_SUITE(EverySection, SectionTypes);

TYPED_TEST(EverySection, SizeIsTheBytesWrittenAndWritingAgainRepeatsThem) {
    TypeParam section = populated<TypeParam>();
    const Bytes bytes = written(section);
    // A header alone takes 12 bytes (three 4-byte words), so anything above that proves the
    // instance has content.
    EXPECT_GT(bytes.size(), 12u);
    EXPECT_EQ(section.getSize(), static_cast<int32_t>(bytes.size()));
    // A second write must find everything the first one used: writing may not consume or alter the
    // section.
    EXPECT_BYTES(written(section), bytes);
}

// Four copies cover both ways of copying, before and after the original's size has been computed.
// A section keeps its size once computed, so the two moments copy different states.
TYPED_TEST(EverySection, CopiesWriteTheSameBytesAfterTheOriginalIsGone) {
    // The optional lets the test destroy the original at a chosen point while the copies stay in
    // scope.
    std::optional<TypeParam> original(populated<TypeParam>());
    TypeParam copiedBeforeSizing(*original);
    // Default construction followed by assignment runs the assignment operator; writing it as one
    // declaration would call the copy constructor again.
    TypeParam assignedBeforeSizing;
    assignedBeforeSizing = *original;

    // The first write, which also makes the original compute its size. The bytes are kept because
    // the original cannot be asked again after the reset.
    const Bytes bytes = written(*original);
    TypeParam copiedAfterSizing(*original);
    TypeParam assignedAfterSizing;
    assignedAfterSizing = *original;
    // From here on, storage that a copy still shared with the original is freed, so the writes
    // below would read freed memory.
    original.reset();

    EXPECT_BYTES(written(copiedBeforeSizing), bytes);
    EXPECT_BYTES(written(assignedBeforeSizing), bytes);
    EXPECT_BYTES(written(copiedAfterSizing), bytes);
    EXPECT_BYTES(written(assignedAfterSizing), bytes);
}

}  // namespace
