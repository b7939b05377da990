#include "gltf/gltf_nodes.h"

#include <algorithm>
#include <cmath>

#include "core/eight_bit_text.h"
#include "core/finding_text.h"
#include "core/messages.h"
#include "rw/frame_extension_section.h"

namespace {

// A name of the file as the file names made of model names read theirs: text of the game's
// code page, Windows-1252, whatever bytes it holds.
std::string utf8Name(const DataContainer<char>& stored) {
    return windows1252ToUtf8(nameText(stored).c_str());
}

NodeData identityFrame() {
    NodeData frame{};
    for (int i = 0; i < 3; ++i) {
        frame.matrix[i][i] = 1.0f;
    }
    return frame;
}

bool finite(const NodeTransform& transform) {
    const Linear3& k = transform.residual;
    return std::all_of(transform.translation, transform.translation + 3,
                       [](double v) { return std::isfinite(v); }) &&
           std::all_of(transform.scale, transform.scale + 3,
                       [](double v) { return std::isfinite(v); }) &&
           std::all_of(&k.m[0][0], &k.m[0][0] + 9, [](double v) { return std::isfinite(v); }) &&
           std::isfinite(transform.rotation[0] + transform.rotation[1] + transform.rotation[2] +
                         transform.rotation[3]);
}

void setTransform(tinygltf::Node& node, const NodeTransform& transform) {
    const double* t = transform.translation;
    if (t[0] != 0.0 || t[1] != 0.0 || t[2] != 0.0) {
        node.translation.assign(t, t + 3);
    }
    const double* r = transform.rotation;
    if (r[3] != 1.0) {
        node.rotation.assign(r, r + 4);
    }
    const double* s = transform.scale;
    if (s[0] != 1.0 || s[1] != 1.0 || s[2] != 1.0) {
        node.scale.assign(s, s + 3);
    }
}

}  // namespace

GltfNodes::GltfNodes(tinygltf::Model& asset, std::vector<std::string>& said)
    : model(asset), warnings(said) {}

void GltfNodes::addFrame(uint32_t index, const NodeData& record,
                         const RwFrameExtensionSection& extension) {
    tinygltf::Node node;
    if (extension.name.isPresent()) {
        node.name = utf8Name(*extension.name);
    }
    // A parent that is not an earlier frame fails the clump once it is in (the frame check);
    // until then the frame stands as a root.
    const int parent =
        record.parent >= 0 && static_cast<uint32_t>(record.parent) < index ? record.parent : -1;
    const Linear3* carried = parent >= 0 ? residualOf(static_cast<uint32_t>(parent)) : nullptr;
    const Linear3 none = Linear3::identity();
    NodeData matrix = record;
    if (!finiteMatrix(record)) {
        notFinite.add(index);
        matrix = identityFrame();
    } else if (nodeTransformOf(record, none).residual.fromIdentity() > kOrthonormalTolerance) {
        sheared.add(index);
    }
    NodeTransform transform = nodeTransformOf(matrix, carried != nullptr ? *carried : none);
    if (!finite(transform)) {
        // Finite numbers whose products are not (a translation near the largest float under
        // a stretching parent): the frame stands in its parent's place.
        if (notFinite.count == 0 || notFinite.first != index) {
            notFinite.add(index);
        }
        transform = nodeTransformOf(identityFrame(), carried != nullptr ? *carried : none);
    }
    setTransform(node, transform);
    if (transform.hasResidual) {
        residuals.emplace(index, transform.residual);
    }
    const Affine3 local = affineOf(transform);
    worlds.push_back(parent >= 0 ? worlds[static_cast<size_t>(parent)] * local : local);
    model.nodes.push_back(std::move(node));
    parents.push_back(record.parent);
    ++frames;

    if (const RwAnimationSection* bone = extension.animation.get()) {
        if (bone->nodeId >= 0) {
            framesOfBones.emplace(bone->nodeId, index);
        }
        if (bone->hierarchy.getCount() != 0 && hierarchy < 0) {
            hierarchy = static_cast<int32_t>(index);
            const StaticVector<unsigned int, 3>* entries = bone->hierarchy.getData();
            for (uint32_t e = 0; e < bone->hierarchy.getCount(); ++e) {
                ids.push_back(static_cast<int32_t>(entries[e].values[0]));
            }
        }
    }
}

void GltfNodes::finishFrames() {
    if (notFinite.count != 0) {
        warnings.push_back(
            said(msg::kGltfFramesNotFinite,
                 counted(notFinite.count, "frame's matrix is", "frames' matrices are").c_str(),
                 notFinite.first));
    }
    if (sheared.count != 0) {
        warnings.push_back(said(msg::kGltfFramesSheared,
                                counted(sheared.count, "frame's matrix shears or flattens its axes",
                                        "frames' matrices shear or flatten their axes")
                                    .c_str(),
                                sheared.first));
    }
}

int GltfNodes::addNode(tinygltf::Node node, int parent) {
    const auto added = static_cast<int>(model.nodes.size());
    Affine3 world = parent >= 0 ? worlds[static_cast<size_t>(parent)] : Affine3{};
    if (!node.translation.empty() || !node.rotation.empty() || !node.scale.empty()) {
        NodeTransform transform;
        std::copy(node.translation.begin(), node.translation.end(), transform.translation);
        std::copy(node.rotation.begin(), node.rotation.end(), transform.rotation);
        std::copy(node.scale.begin(), node.scale.end(), transform.scale);
        world = world * affineOf(transform);
    }
    model.nodes.push_back(std::move(node));
    parents.push_back(parent);
    worlds.push_back(world);
    return added;
}

std::vector<int> GltfNodes::frameRoots() const {
    std::vector<int> roots;
    for (uint32_t f = 0; f < frames; ++f) {
        if (parents[f] < 0) {
            roots.push_back(static_cast<int>(f));
        }
    }
    return roots;
}

std::vector<int> GltfNodes::linkChildren() {
    std::vector<int> roots;
    for (size_t n = 0; n < parents.size(); ++n) {
        if (parents[n] < 0) {
            roots.push_back(static_cast<int>(n));
        } else {
            model.nodes[static_cast<size_t>(parents[n])].children.push_back(static_cast<int>(n));
        }
    }
    for (tinygltf::Node& node : model.nodes) {
        if (node.name.empty() && node.children.empty() && node.mesh < 0 && node.skin < 0 &&
            node.translation.empty() && node.rotation.empty() && node.scale.empty()) {
            node.translation = {0.0, 0.0, 0.0};
        }
    }
    return roots;
}

const Linear3* GltfNodes::residualOf(uint32_t frame) const {
    const auto found = residuals.find(frame);
    return found != residuals.end() ? &found->second : nullptr;
}

int GltfNodes::frameOfBone(int32_t boneId) const {
    const auto found = framesOfBones.find(boneId);
    return found != framesOfBones.end() ? static_cast<int>(found->second) : -1;
}

int GltfNodes::commonRoot(const std::vector<int>& nodes) const {
    if (nodes.empty()) {
        return -1;
    }
    std::vector<int> chain;  // the first node and its ancestors, nearest first
    for (int n = nodes.front(); n >= 0; n = parentOf(n)) {
        chain.push_back(n);
    }
    size_t deepest = 0;
    for (int node : nodes) {
        bool found = false;
        for (int n = node; n >= 0 && !found; n = parentOf(n)) {
            const auto at =
                std::find(chain.begin() + static_cast<std::ptrdiff_t>(deepest), chain.end(), n);
            if (at != chain.end()) {
                deepest = static_cast<size_t>(at - chain.begin());
                found = true;
            }
        }
        if (!found) {
            return -1;
        }
    }
    return chain[deepest];
}
