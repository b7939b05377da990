#include "gltf/gltf_skins.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "core/finding_text.h"
#include "core/messages.h"
#include "gltf/gltf_buffer.h"
#include "gltf/gltf_nodes.h"
#include "rw/clump_check.h"
#include "rw/skin_section.h"

namespace {

// "bone 3 is padding, a joint of its own" or "bones 1 to 3 are padding, joints of their own".
std::string paddingBones(uint32_t first, uint32_t last) {
    return first == last ? "bone " + std::to_string(first) + " is padding, a joint of its own"
                         : "bones " + std::to_string(first) + " to " + std::to_string(last) +
                               " are padding, joints of their own";
}

}  // namespace

GltfSkins::GltfSkins(tinygltf::Model& asset, GltfBuffer& arrays, GltfNodes& frames,
                     std::vector<std::string>& said)
    : model(asset), buffer(arrays), nodes(frames), warnings(said) {}

bool GltfSkins::addGeometry(uint32_t index, const RwSkinSection& skin, tinygltf::Primitive& shape) {
    const uint32_t bones = skin.inverseBoneMatrices.getCount();
    const auto geometry = static_cast<unsigned>(index);
    if (nodes.hierarchyFrame() < 0) {
        warnings.push_back(
            said(msg::kGltfNoHierarchy, geometry, counted(bones, "bone", "bones").c_str()));
        return false;
    }
    addAttributes(index, skin, shape);
    Planned plan;
    plan.joints = jointsOf(index, bones);
    plan.inverseBindMatrices = inverseBindMatricesOf(index, skin, plan.joints);
    planned[index] = std::move(plan);
    return true;
}

// The joint of each bone; what is not a frame of its own is said.
std::vector<GltfSkins::Joint> GltfSkins::jointsOf(uint32_t index, uint32_t bones) {
    const std::vector<int32_t>& ids = nodes.hierarchyIds();
    const int hierarchy = nodes.hierarchyFrame();
    std::vector<Joint> joints;
    std::set<int> taken;
    RwTally unknown;  // value: the id
    RwTally twice;    // value: the frame
    uint32_t twiceOf = 0;
    for (uint32_t b = 0; b < bones; ++b) {
        const int frame = b < ids.size() ? nodes.frameOfBone(ids[b]) : -1;
        if (frame < 0) {
            if (b < ids.size()) {
                unknown.add(b, static_cast<uint32_t>(ids[b]));
            }
            joints.push_back({hierarchy, true});
        } else if (!taken.insert(frame).second) {
            // A node of its own at the frame: where RenderWare puts the bone.
            if (twice.count == 0) {
                while (twiceOf < b && joints[twiceOf].frame != frame) {
                    ++twiceOf;
                }
            }
            twice.add(b, static_cast<uint32_t>(frame));
            joints.push_back({frame, true});
        } else {
            joints.push_back({frame, false});
        }
    }
    const auto geometry = static_cast<unsigned>(index);
    if (unknown.count != 0) {
        warnings.push_back(said(msg::kGltfMissingBones, geometry,
                                counted(unknown.count, "bone of the bone hierarchy has an id",
                                        "bones of the bone hierarchy have ids")
                                    .c_str(),
                                unknown.first, unknown.value));
    }
    if (bones > ids.size()) {
        const auto entries = static_cast<uint32_t>(ids.size());
        warnings.push_back(said(msg::kGltfPaddingJoints, geometry,
                                counted(bones, "bone", "bones").c_str(),
                                counted(entries, "entry", "entries").c_str(),
                                paddingBones(entries, bones - 1).c_str()));
    }
    if (twice.count != 0) {
        warnings.push_back(said(msg::kGltfJointTwice, geometry, twiceOf, twice.first, twice.value));
    }
    return joints;
}

// JOINTS_0 and WEIGHTS_0: each vertex's weights scaled to sum 1, a bone named twice given
// its weights once, and slots without weight naming joint 0, as glTF wants them.
void GltfSkins::addAttributes(uint32_t index, const RwSkinSection& skin,
                              tinygltf::Primitive& shape) {
    const uint32_t count = skin.boneIndices.getCount();
    const int jointView =
        buffer.addView(count * sizeof(VertexBone<unsigned char>), kGltfArrayBuffer);
    const int weightView = buffer.addView(count * sizeof(VertexBone<float>), kGltfArrayBuffer);
    // Both in place, now that neither view can move the buffer.
    unsigned char* jointData = buffer.viewData(jointView);
    auto* weights = reinterpret_cast<VertexBone<float>*>(buffer.viewData(weightView));
    RwTally negative;
    RwTally scaled;
    RwTally none;
    for (uint32_t v = 0; v < count; ++v) {
        const VertexBone<unsigned char>& bones = skin.boneIndices.getData()[v];
        const VertexBone<float>& stored = skin.boneWeights.getData()[v];
        unsigned char joints[4] = {};
        float weight[4] = {};
        bool bad = false;
        for (int slot = 0; slot < 4; ++slot) {
            float w = stored.values[slot];
            if (!(w >= 0.0f) || !std::isfinite(w)) {
                bad = bad || w != 0.0f;
                w = 0.0f;
            }
            if (w == 0.0f) {
                continue;
            }
            int same = 0;
            while (same < slot && !(weight[same] != 0.0f && joints[same] == bones.values[slot])) {
                ++same;
            }
            joints[same] = bones.values[slot];
            weight[same] += w;
        }
        if (bad) {
            negative.add(v);
        }
        const double sum = double{weight[0]} + weight[1] + weight[2] + weight[3];
        if (sum == 0.0) {
            none.add(v);
            joints[0] = bones.values[0];
            weight[0] = 1.0f;
        } else {
            if (!(std::fabs(sum - 1.0) <= kRwWeightTolerance)) {
                scaled.add(v);
            }
            float total = 0.0f;
            int last = 0;
            for (int slot = 0; slot < 4; ++slot) {
                if (weight[slot] != 0.0f) {
                    weight[slot] = static_cast<float>(weight[slot] / sum);
                    last = slot;
                }
            }
            for (int slot = 0; slot < last; ++slot) {
                total += weight[slot];
            }
            // The last weight takes what rounding left, so that the sum is 1 in floats.
            weight[last] = 1.0f - total;
        }
        for (int slot = 0; slot < 4; ++slot) {
            if (weight[slot] == 0.0f) {
                joints[slot] = 0;
            }
            weights[v].values[slot] = weight[slot];
        }
        std::memcpy(jointData + 4 * size_t{v}, joints, 4);
    }
    shape.attributes["JOINTS_0"] = buffer.addAccessor(
        jointView, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, count, TINYGLTF_TYPE_VEC4);
    shape.attributes["WEIGHTS_0"] =
        buffer.addAccessor(weightView, TINYGLTF_COMPONENT_TYPE_FLOAT, count, TINYGLTF_TYPE_VEC4);
    const auto geometry = static_cast<unsigned>(index);
    if (negative.count != 0) {
        warnings.push_back(
            said(msg::kGltfWeightsNegative, geometry,
                 counted(negative.count, "skin vertex has weights", "skin vertices have weights")
                     .c_str(),
                 static_cast<unsigned>(negative.first)));
    }
    if (none.count != 0) {
        warnings.push_back(
            said(msg::kGltfWeightsNone, geometry,
                 counted(none.count, "skin vertex has", "skin vertices have").c_str(),
                 static_cast<unsigned>(none.first)));
    }
    if (scaled.count != 0) {
        warnings.push_back(said(msg::kGltfWeightsScaled, geometry,
                                counted(scaled.count, "skin vertex", "skin vertices").c_str(),
                                static_cast<unsigned>(scaled.first)));
    }
}

// RenderWare's matrices are stored as frames are, a row per axis, with a padding word after
// each row where glTF has the matrix's last row: that is (0, 0, 0, 1). Each is the skin's,
// times what its joint's node does not hold of the frame (node x residual = frame, so
// node x residual x inverse = frame x inverse, the bind pose as RenderWare has it).
int GltfSkins::inverseBindMatricesOf(uint32_t index, const RwSkinSection& skin,
                                     const std::vector<Joint>& joints) {
    const uint32_t count = skin.inverseBoneMatrices.getCount();
    const int view = buffer.addView(count * sizeof(StaticVector<float, 16>), kGltfNoTarget);
    auto* out = reinterpret_cast<float*>(buffer.viewData(view));
    RwTally notFinite;
    for (uint32_t b = 0; b < count; ++b) {
        const float* m = skin.inverseBoneMatrices.getData()[b].values;
        const Joint& joint = joints[b];
        bool finite = true;
        Affine3 inverse;
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 3; ++r) {
                const float value = m[4 * c + r];
                finite = finite && std::isfinite(value);
                if (c < 3) {
                    inverse.linear.m[c][r] = value;
                } else {
                    inverse.translation[r] = value;
                }
            }
        }
        if (!finite) {
            notFinite.add(b);
            // The joint's node as it stands is its bind pose.
            inverse = nodes.worldOf(joint.frame).inverse();
        } else if (const Linear3* residual =
                       joint.own && joint.frame == nodes.hierarchyFrame()
                           ? nullptr
                           : nodes.residualOf(static_cast<uint32_t>(joint.frame))) {
            Affine3 carried;
            carried.linear = *residual;
            inverse = carried * inverse;
        }
        // As floats, which the accessor holds.
        const auto finiteAffine = [](const Affine3& a) {
            const auto single = [](double v) { return std::isfinite(static_cast<float>(v)); };
            return std::all_of(&a.linear.m[0][0], &a.linear.m[0][0] + 9, single) &&
                   std::all_of(a.translation, a.translation + 3, single);
        };
        if (!finiteAffine(inverse)) {
            inverse = nodes.worldOf(joint.frame).inverse();
        }
        if (!finiteAffine(inverse)) {
            inverse = Affine3{};
        }
        float* to = out + 16 * size_t{b};
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 3; ++r) {
                const double value = c < 3 ? inverse.linear.m[c][r] : inverse.translation[r];
                to[4 * c + r] = static_cast<float>(value);
            }
            to[4 * c + 3] = c == 3 ? 1.0f : 0.0f;
        }
    }
    if (notFinite.count != 0) {
        warnings.push_back(said(
            msg::kGltfBoneMatricesNotFinite, static_cast<unsigned>(index),
            counted(notFinite.count, "inverse bone matrix is", "inverse bone matrices are").c_str(),
            notFinite.first));
    }
    return buffer.addAccessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, count, TINYGLTF_TYPE_MAT4);
}

int GltfSkins::skinOf(uint32_t index) {
    Planned& plan = planned.at(index);
    if (plan.skin >= 0) {
        return plan.skin;
    }
    tinygltf::Skin skin;
    skin.inverseBindMatrices = plan.inverseBindMatrices;
    for (uint32_t b = 0; b < plan.joints.size(); ++b) {
        const Joint& joint = plan.joints[b];
        skin.joints.push_back(joint.own ? ownJoint(b, joint.frame) : joint.frame);
    }
    skin.skeleton = nodes.commonRoot(skin.joints);
    rootless = rootless || skin.skeleton < 0;
    model.skins.push_back(std::move(skin));
    plan.skin = static_cast<int>(model.skins.size() - 1);
    return plan.skin;
}

// A joint for a bone that is not a frame of its own: a node at `frame`.
int GltfSkins::ownJoint(uint32_t bone, int frame) {
    const auto known = ownJoints.find({bone, frame});
    if (known != ownJoints.end()) {
        return known->second;
    }
    const std::vector<int32_t>& ids = nodes.hierarchyIds();
    tinygltf::Node node;
    node.name =
        "bone " + std::to_string(bone < ids.size() ? static_cast<uint32_t>(ids[bone]) : bone);
    const int added = nodes.addNode(std::move(node), frame);
    ownJoints.emplace(std::pair{bone, frame}, added);
    return added;
}

void GltfSkins::setSkeletons(int root) {
    for (tinygltf::Skin& skin : model.skins) {
        skin.skeleton = root;
    }
}
