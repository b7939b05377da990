// Arbitrary bytes read as a clump the way dff2gltf reads one, made into a glTF asset and
// written as a .glb into memory: what does not read or what the check calls an error must
// fail with a message, everything else give an asset, and every index the asset holds must
// point at something in it.
#include <tiny_gltf.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>

#include "core/rs_string.h"
#include "fuzz/fuzz_input.h"
#include "gltf/clump_gltf.h"

namespace {

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// A stream buffer that takes everything and keeps nothing.
class Discard final : public std::streambuf {
  protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void checkModel(const tinygltf::Model& model) {
    const auto within = [](int index, size_t count) {
        return index >= 0 && static_cast<size_t>(index) < count;
    };
    for (const tinygltf::Node& node : model.nodes) {
        // tinygltf writes a node of no property as null, which no reader takes.
        check(!node.name.empty() || !node.children.empty() || node.mesh >= 0 ||
              !node.translation.empty() || !node.rotation.empty() || !node.scale.empty());
        check(node.mesh == -1 || within(node.mesh, model.meshes.size()));
        check(node.skin == -1 || within(node.skin, model.skins.size()));
        for (int child : node.children) {
            check(within(child, model.nodes.size()));
        }
    }
    const size_t bufferSize = model.buffers.empty() ? 0 : model.buffers[0].data.size();
    for (const tinygltf::BufferView& view : model.bufferViews) {
        check(view.byteOffset + view.byteLength <= bufferSize);
    }
    for (const tinygltf::Mesh& mesh : model.meshes) {
        check(!mesh.primitives.empty());
        for (const tinygltf::Primitive& primitive : mesh.primitives) {
            check(within(primitive.indices, model.accessors.size()));
            for (const auto& attribute : primitive.attributes) {
                check(within(attribute.second, model.accessors.size()));
            }
        }
    }
    for (const tinygltf::Skin& skin : model.skins) {
        check(!skin.joints.empty());
        for (size_t j = 0; j < skin.joints.size(); ++j) {
            check(within(skin.joints[j], model.nodes.size()));
            for (size_t k = 0; k < j; ++k) {
                check(skin.joints[k] != skin.joints[j]);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BufferStream buffer;
    if (!loadInput(data, size, buffer)) {
        return 0;
    }
    try {
        ClumpGltf asset(GltfOptions{});
        readFileGltf(buffer, asset);
        checkModel(asset.model());
        Discard discard;
        std::ostream out(&discard);
        tinygltf::TinyGLTF writer;
        check(writer.WriteGltfSceneToStream(&asset.model(), out, false, true));
    } catch (const RsString&) {
        // Files that do not read, and those that dffinfo --check finds an error in.
    }
    return 0;
}
