// Damaged compressed model files: what the run makes of them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "mdl/qvr_model_list.h"
#include "tests/convert/model_conversion.h"
#include "tests/support/test_support.h"

namespace {

using fixture::Model;
using fixture::node;

// Damaged compressed files: the zlib trailer tells them, unless the caller says to ignore it.
TEST(Extraction, DamagedCompressedDataFailsUnlessTheChecksumIsIgnored) {
    const Model model = fixture::triangleModel("dented");
    const Bytes good = fixture::buildModelFile(model).compressed();
    const uint32_t dataStart = 10;  // signature, size, zlib header
    const uint32_t trailer = static_cast<uint32_t>(good.size() - 4);
    TempDir out;
    const auto converted = filesOfTheRun(good, out.path());
    ASSERT_TRUE(converted.has_value());

    Bytes trailerFlipped = good;
    trailerFlipped[trailer + 3] ^= 0x01;
    const std::string trailerFailure = thrownMessage([&] {
        RsMemoryInStream in(trailerFlipped);
        QvrModelList list(in);
    });
    EXPECT_EQ(trailerFailure.rfind("compressed data is damaged: checksum ", 0), 0u);
    EXPECT_EQ(trailerFailure.substr(trailerFailure.size() - 19, 10), ", expected");
    // Ignored, the same data converts as it is.
    EXPECT_EQ(filesOfTheRun(trailerFlipped, out.path(), Checksum::kIgnore), converted);

    // A flipped bit somewhere in the data.
    Bytes dataFlipped = good;
    dataFlipped[(dataStart + trailer) / 2] ^= 0x10;
    EXPECT_FALSE(filesOfTheRun(dataFlipped, out.path()).has_value());
}

// The converter's promise on damaged compressed files: every single flipped bit of the
// deflate data fails the conversion or changes nothing of its result.
TEST(Extraction, NoSingleFlippedBitConvertsToOtherBytes) {
    Model skinned;
    fixture::Node root = node("hips", {node("spine", {node("head")}), node("leg")});
    root.skeleton = std::vector<fixture::Bone>{{0, 0, 0}, {1, 2, 1}, {-1, 0, 2}, {3, 1, 3}};
    skinned.nodes = {root};
    fixture::Mesh mesh = fixture::gridMesh(fixture::format::kSkinnedUv2, 3, 2);
    mesh.boneMatrices = std::vector<fixture::Matrix>(4, fixture::identityMatrix());
    mesh.node = 1;
    skinned.meshes = {mesh, fixture::triangleMesh(fixture::format::kBare)};
    const Bytes good =
        fixture::buildModelFile(std::vector<Model>{skinned, fixture::triangleModel("prop")})
            .compressed();
    TempDir out;
    const auto converted = filesOfTheRun(good, out.path());
    ASSERT_TRUE(converted.has_value());
    ASSERT_EQ(converted->size(), 2u);

    const size_t dataStart = 10;
    const size_t dataEnd = good.size() - 4;
    unsigned changed = 0;
    unsigned unchanged = 0;
    for (size_t bit = dataStart * 8; bit < dataEnd * 8; ++bit) {
        Bytes flipped = good;
        flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        const auto result = filesOfTheRun(flipped, out.path());
        if (result && *result != *converted) {
            ++changed;
            ADD_FAILURE() << "bit " << bit % 8 << " of byte " << bit / 8 << " of " << good.size()
                          << " converts to other bytes";
        } else if (result) {
            ++unchanged;
        }
    }
    EXPECT_EQ(changed, 0u);
    // Bits that change nothing: the padding behind the final block, and the odd extra bit
    // of a distance into data that repeats.
    RecordProperty("flipped", static_cast<int>((dataEnd - dataStart) * 8));
    RecordProperty("unchanged", static_cast<int>(unchanged));
}

}  // namespace
