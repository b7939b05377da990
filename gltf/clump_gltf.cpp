#include "gltf/clump_gltf.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>

#include "core/finding_text.h"
#include "core/version.h"
#include "gltf/gltf_buffer.h"
#include "gltf/gltf_materials.h"
#include "gltf/gltf_meshes.h"
#include "gltf/gltf_nodes.h"
#include "gltf/gltf_skins.h"
#include "rw/check_messages.h"
#include "rw/clump_check.h"
#include "rw/clump_reading.h"
#include "rw/clump_section.h"
#include "rw/geometry_section.h"
#include "rw/section_header.h"
#include "rw/section_ids.h"
#include "rw/section_in_stream.h"
#include "rw/section_walk.h"

namespace {

void refuseErrors(const std::vector<RwFinding>& findings) {
    for (const RwFinding& finding : findings) {
        if (finding.error) {
            throw RsString(finding.text.c_str());
        }
    }
}

}  // namespace

// The rooms of the asset, in the order a clump reaches them: nodes (gltf_nodes.h), the
// buffer (gltf_buffer.h), materials (gltf_materials.h), skins (gltf_skins.h) and meshes
// (gltf_meshes.h); this puts the atomics' meshes on their nodes and makes the scene.
class ClumpGltf::Builder {
  public:
    explicit Builder(const GltfOptions& chosen)
        : options(chosen),
          buffer(model),
          nodes(model, warnings),
          materials(model, buffer, chosen.textures, chosen.embedImages, chosen.outputFolder,
                    warnings),
          skins(model, buffer, nodes, warnings),
          meshes(model, buffer, materials, skins, warnings) {
        // glTF keeps each node's matrix, whatever an engine would take it for.
        frameCheck.flagsWords = false;
        model.asset.version = "2.0";
        model.asset.generator = std::string("vorlen ") + kVorlenVersion;
    }

    void addFrame(uint32_t index, const NodeData& record,
                  const RwFrameExtensionSection& extension) {
        frameCheck.frame(index, record, extension);
        nodes.addFrame(index, record, extension);
    }

    void addGeometry(uint32_t index, const RwGeometrySection& geometry,
                     const DataContainer<NodeData>& records, const RwGeometryLayout* layout) {
        if (index == 0) {
            nodes.finishFrames();
        }
        std::vector<RwFinding> findings;
        checkGeometry(index, geometry, layout != nullptr ? *layout : RwGeometryLayout{}, frameCheck,
                      records, findings);
        refuseErrors(findings);
        meshes.add(index, geometry);
        ++geometryCount;
    }

    void finish(RwClumpSection& clump) {
        std::vector<RwFinding> findings;
        frameCheck.finish(nodes.frameCount(), findings);
        checkClumpIndices(clump, geometryCount, findings);
        refuseErrors(findings);
        if (geometryCount == 0) {
            nodes.finishFrames();
        }
        placeAtomics(clump);

        if (options.zUp || skins.needsCommonRoot()) {
            tinygltf::Node root;
            root.name = options.name;
            if (options.zUp) {
                // Turns +Z up into +Y up: -90 degrees about x, as (x, y, z, w).
                const double half = std::sqrt(0.5);
                root.rotation = {-half, 0.0, 0.0, half};
            }
            const std::vector<int> frameRoots = nodes.frameRoots();
            const int rootIndex = nodes.addNode(std::move(root), -1);
            for (int frame : frameRoots) {
                nodes.setParent(frame, rootIndex);
            }
            skins.setSkeletons(rootIndex);
        }
        std::vector<int> roots = nodes.linkChildren();
        // The skinned meshes after the frames' tree, as glTF places them by their joints.
        std::stable_partition(roots.begin(), roots.end(), [this](int node) {
            return model.nodes[static_cast<size_t>(node)].skin < 0;
        });
        if (!roots.empty()) {
            tinygltf::Scene scene;
            scene.name = options.name;
            scene.nodes = roots;
            model.scenes.push_back(std::move(scene));
            model.defaultScene = 0;
        }
        buffer.finish();
    }

    void reserveBuffer(uint64_t bytes) { buffer.reserve(bytes); }

    tinygltf::Model model;
    std::vector<std::string> warnings;

  private:
    // Each atomic's mesh on its frame's node (below it when the node holds one already), or
    // for a skinned one on a node of its own at the root, as glTF wants it.
    void placeAtomics(RwClumpSection& clump) {
        const auto residualOf = [this](const RwAtomicSection& atomic) {
            return nodes.residualOf(atomic.frameIndex());
        };
        for (uint32_t a = 0; a < clump.atomics.getCount(); ++a) {
            const RwAtomicSection& atomic = clump.atomics.at(a);
            const uint32_t geometry = atomic.geometryIndex();
            if (meshes.hasMesh(geometry)) {
                meshes.plan(geometry, meshes.skinned(geometry) ? nullptr : residualOf(atomic));
            }
        }
        for (uint32_t a = 0; a < clump.atomics.getCount(); ++a) {
            const RwAtomicSection& atomic = clump.atomics.at(a);
            const uint32_t geometry = atomic.geometryIndex();
            if (!meshes.hasMesh(geometry)) {
                continue;
            }
            const bool skinned = meshes.skinned(geometry);
            const int mesh = skinned ? meshes.meshFor(geometry, nullptr)
                                     : meshes.meshFor(geometry, residualOf(atomic));
            const auto frame = static_cast<int>(atomic.frameIndex());
            tinygltf::Node& frameNode = model.nodes[static_cast<size_t>(frame)];
            // Importers name what they make of a mesh on a joint after the mesh.
            std::string& meshName = model.meshes[static_cast<size_t>(mesh)].name;
            if (meshName.empty()) {
                meshName = frameNode.name;
            }
            if (skinned) {
                tinygltf::Node node;
                node.name = frameNode.name;
                node.mesh = mesh;
                node.skin = skins.skinOf(geometry);
                nodes.addNode(std::move(node), -1);
            } else if (frameNode.mesh < 0) {
                frameNode.mesh = mesh;
            } else {
                // A node holds one mesh: a frame's further atomics hang below it.
                tinygltf::Node node;
                node.name = frameNode.name;
                node.mesh = mesh;
                nodes.addNode(std::move(node), frame);
            }
        }
    }

    const GltfOptions options;
    RwFrameCheck frameCheck;
    GltfBuffer buffer;
    GltfNodes nodes;
    GltfMaterials materials;
    GltfSkins skins;
    GltfMeshes meshes;
    uint32_t geometryCount = 0;
};

ClumpGltf::ClumpGltf(const GltfOptions& options) : builder(std::make_unique<Builder>(options)) {}

// Defined here, where Builder is complete: unique_ptr needs the full type to delete it.
ClumpGltf::~ClumpGltf() = default;

void ClumpGltf::addFrame(uint32_t index, const NodeData& record,
                         const RwFrameExtensionSection& extension) {
    builder->addFrame(index, record, extension);
}

void ClumpGltf::addGeometry(uint32_t index, const RwGeometrySection& geometry,
                            const DataContainer<NodeData>& frames, const RwGeometryLayout* layout) {
    builder->addGeometry(index, geometry, frames, layout);
}

void ClumpGltf::reserveBuffer(uint64_t bytes) {
    builder->reserveBuffer(bytes);
}

void ClumpGltf::finish(RwClumpSection& clump) {
    builder->finish(clump);
}

// Complete only after finish; before that, nodes lack their children and there is no scene. The
// reference is into the builder and lasts as long as this object.
const tinygltf::Model& ClumpGltf::model() const {
    return builder->model;
}

tinygltf::Model& ClumpGltf::model() {
    return builder->model;
}

const std::vector<std::string>& ClumpGltf::warnings() const {
    return builder->warnings;
}

void addClump(RwClumpSection& clump, ClumpGltf& asset) {
    // A frame is its record; a clump built without its extensions has frames without names.
    const RwFrameListSection& frames = clump.frameList;
    // An empty extension for the frames past the end of the extension list, so each record still
    // becomes a node and the indices stay in step.
    const RwFrameExtensionSection none;
    for (uint32_t f = 0; f < frames.frames.getCount(); ++f) {
        asset.addFrame(f, frames.frames.at(f), f < frames.getCount() ? frames.at(f) : none);
    }
    // Must follow the frames, since the geometry check uses what the frame check has gathered.
    for (uint32_t g = 0; g < clump.geometryList.getCount(); ++g) {
        asset.addGeometry(g, clump.geometryList.at(g), frames.frames);
    }
    asset.finish(clump);
}

void readClumpGltf(RwSectionInStream& in, ClumpGltf& asset,
                   const std::vector<RwGeometryLayout>* layouts) {
    // The buffer holds what the file's arrays hold, in about as many bytes: taken at once, it
    // is not moved as the geometries come. Pages are taken only as they are written.
    asset.reserveBuffer(in.size());
    RwClumpSection clump;
    uint32_t cameras = 0;
    readClump(
        in, clump, cameras,
        [&](uint32_t index, RwGeometrySection& geometry) {
            const RwGeometryLayout* layout =
                layouts != nullptr && index < layouts->size() ? &(*layouts)[index] : nullptr;
            asset.addGeometry(index, geometry, clump.frameList.frames, layout);
        },
        [&](uint32_t index, const NodeData& record, RwFrameExtensionSection& extension) {
            asset.addFrame(index, record, extension);
        });
    asset.finish(clump);
}

void readFileGltf(RsInStream& file, ClumpGltf& asset) {
    requireRenderWareStream(file);
    const RwSectionWalk walk = walkSections(file);
    file.seek(0);
    RwSectionInStream in(file);
    in.idsInHex = true;
    const auto error = std::find_if(walk.findings.begin(), walk.findings.end(),
                                    [](const RwFinding& finding) { return finding.error; });
    if (error != walk.findings.end()) {
        // dffinfo --check says first what the readers fail with, where they do.
        RwClumpSection clump;
        uint32_t cameras = 0;
        readClump(
            in, clump, cameras, [](uint32_t, RwGeometrySection&) {},
            [](uint32_t, const NodeData&, RwFrameExtensionSection&) {});
        throw RsString(error->text.c_str());
    }
    readClumpGltf(in, asset, &walk.layouts);
}
