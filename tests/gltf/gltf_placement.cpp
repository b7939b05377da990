#include "tests/gltf/gltf_placement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "fixtures/random_clumps.h"

namespace {

// 4 x 4, m[column][row], the last row 0 0 0 1.
struct Matrix {
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

Matrix operator*(const Matrix& a, const Matrix& b) {
    Matrix c;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            c.m[col][row] = 0;
            for (int k = 0; k < 4; ++k) {
                c.m[col][row] += a.m[k][row] * b.m[col][k];
            }
        }
    }
    return c;
}

void place(const Matrix& a, const double in[3], double w, double out[3]) {
    for (int r = 0; r < 3; ++r) {
        out[r] = a.m[0][r] * in[0] + a.m[1][r] * in[1] + a.m[2][r] * in[2] + a.m[3][r] * w;
    }
}

// The normal direction of a map's 3 x 3 part: its cofactors, column by column.
void normalOf(const Matrix& a, const double in[3], double out[3]) {
    double c[3][3];
    for (int col = 0; col < 3; ++col) {
        const double* u = a.m[(col + 1) % 3];
        const double* v = a.m[(col + 2) % 3];
        c[col][0] = u[1] * v[2] - u[2] * v[1];
        c[col][1] = u[2] * v[0] - u[0] * v[2];
        c[col][2] = u[0] * v[1] - u[1] * v[0];
    }
    for (int r = 0; r < 3; ++r) {
        out[r] = c[0][r] * in[0] + c[1][r] * in[1] + c[2][r] * in[2];
    }
}

bool unit(double v[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > 1e-12) || !std::isfinite(length)) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        v[i] /= length;
    }
    return true;
}

Matrix frameWorld(const RwClumpSection& clump, uint32_t f) {
    const fixture::FrameWorld world = fixture::frameWorld(clump, f);
    Matrix m;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r) {
            m.m[c][r] = world.m[c][r];
        }
    }
    return m;
}

Matrix nodeLocal(const tinygltf::Node& node) {
    Matrix local;
    if (!node.matrix.empty()) {
        for (int i = 0; i < 16; ++i) {
            local.m[i / 4][i % 4] = node.matrix[static_cast<size_t>(i)];
        }
        return local;
    }
    Matrix t, r, s;
    if (!node.translation.empty()) {
        for (int i = 0; i < 3; ++i) {
            t.m[3][i] = node.translation[static_cast<size_t>(i)];
        }
    }
    if (!node.rotation.empty()) {
        const double x = node.rotation[0], y = node.rotation[1], z = node.rotation[2],
                     w = node.rotation[3];
        const double columns[3][3] = {
            {1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
            {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
            {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}};
        for (int c = 0; c < 3; ++c) {
            for (int row = 0; row < 3; ++row) {
                r.m[c][row] = columns[c][row];
            }
        }
    }
    if (!node.scale.empty()) {
        for (int i = 0; i < 3; ++i) {
            s.m[i][i] = node.scale[static_cast<size_t>(i)];
        }
    }
    return t * r * s;
}

struct Nodes {
    explicit Nodes(const tinygltf::Model& asset) : model(asset), parents(asset.nodes.size(), -1) {
        for (size_t n = 0; n < asset.nodes.size(); ++n) {
            for (int child : asset.nodes[n].children) {
                parents[static_cast<size_t>(child)] = static_cast<int>(n);
            }
        }
    }
    Matrix world(int node) const {
        const Matrix local = nodeLocal(model.nodes[static_cast<size_t>(node)]);
        const int parent = parents[static_cast<size_t>(node)];
        return parent < 0 ? local : world(parent) * local;
    }
    const tinygltf::Model& model;
    std::vector<int> parents;
};

template <typename T>
const T* elements(const tinygltf::Model& model, int accessor) {
    const tinygltf::Accessor& a = model.accessors.at(static_cast<size_t>(accessor));
    const tinygltf::BufferView& view = model.bufferViews.at(static_cast<size_t>(a.bufferView));
    return reinterpret_cast<const T*>(model.buffers.at(0).data.data() + view.byteOffset +
                                      a.byteOffset);
}

}  // namespace

Placement placementOf(const RwClumpSection& clump, const tinygltf::Model& model) {
    Placement result;
    const Nodes nodes(model);
    const uint32_t frameCount = clump.frameList.frames.getCount();

    // The node that holds each unskinned atomic's mesh: the first on a frame the frame's own,
    // the others the frame's children after the frames, in order; a skinned one a root of
    // its own, in order.
    std::vector<int> skinnedNodes;
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        if (model.nodes[n].skin >= 0) {
            skinnedNodes.push_back(static_cast<int>(n));
        }
    }
    bool hierarchy = false;
    for (uint32_t f = 0; f < clump.frameList.getCount(); ++f) {
        const RwAnimationSection* bone = clump.frameList.at(f).animation.get();
        hierarchy = hierarchy || (bone != nullptr && bone->hierarchy.getCount() != 0);
    }
    std::vector<uint32_t> drawnOnFrame(frameCount, 0);
    struct Drawn {
        uint32_t frame;
        uint32_t geometry;
        int node;
    };
    std::vector<Drawn> drawn;
    size_t skinned = 0;
    for (uint32_t a = 0; a < clump.atomics.getCount(); ++a) {
        const RwAtomicSection& atomic = clump.atomics.at(a);
        const uint32_t f = atomic.frameIndex();
        const uint32_t g = atomic.geometryIndex();
        const tinygltf::Node& frameNode = model.nodes.at(f);
        // Skinned: bound to a hierarchy, which some frame holds.
        const RwSkinSection* skin = clump.geometryList.at(g).skin.get();
        const bool isSkinned = skin != nullptr && skin->inverseBoneMatrices.getCount() != 0 &&
                               hierarchy && skinned < skinnedNodes.size();
        if (isSkinned) {
            drawn.push_back({f, g, skinnedNodes[skinned++]});
            continue;
        }
        int node = -1;
        if (drawnOnFrame[f] == 0) {
            node = frameNode.mesh >= 0 ? static_cast<int>(f) : -1;
        } else {
            uint32_t k = 0;
            for (int child : frameNode.children) {
                if (static_cast<uint32_t>(child) >= frameCount &&
                    model.nodes[static_cast<size_t>(child)].mesh >= 0 &&
                    model.nodes[static_cast<size_t>(child)].skin < 0 && ++k == drawnOnFrame[f]) {
                    node = child;
                }
            }
        }
        if (node >= 0) {
            ++drawnOnFrame[f];
            drawn.push_back({f, g, node});
        }
    }

    // Positions and normals of the unskinned meshes, against the model's size.
    std::vector<double> errors;
    double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    std::vector<std::string> where;
    for (const Drawn& d : drawn) {
        const tinygltf::Node& node = model.nodes[static_cast<size_t>(d.node)];
        if (node.skin >= 0) {
            continue;
        }
        const RwGeometrySection& geometry = clump.geometryList.at(d.geometry);
        const tinygltf::Primitive& primitive =
            model.meshes.at(static_cast<size_t>(node.mesh)).primitives.front();
        const float* p = elements<float>(model, primitive.attributes.at("POSITION"));
        const auto normals = primitive.attributes.find("NORMAL");
        const float* n = normals != primitive.attributes.end()
                             ? elements<float>(model, normals->second)
                             : nullptr;
        const Matrix frame = frameWorld(clump, d.frame);
        const Matrix placed = nodes.world(d.node);
        for (uint32_t v = 0; v < geometry.positions.getCount(); ++v) {
            const Vertex& stored = geometry.positions.getData()[v];
            const double in[3] = {stored.x, stored.y, stored.z};
            const double made[3] = {p[3 * v], p[3 * v + 1], p[3 * v + 2]};
            double a[3], b[3];
            place(frame, in, 1, a);
            place(placed, made, 1, b);
            if (!std::isfinite(a[0] + a[1] + a[2])) {
                continue;
            }
            for (int i = 0; i < 3; ++i) {
                low[i] = std::min(low[i], a[i]);
                high[i] = std::max(high[i], a[i]);
            }
            errors.push_back(std::sqrt((a[0] - b[0]) * (a[0] - b[0]) +
                                       (a[1] - b[1]) * (a[1] - b[1]) +
                                       (a[2] - b[2]) * (a[2] - b[2])));
            where.push_back("frame " + std::to_string(d.frame) + ", geometry " +
                            std::to_string(d.geometry) + ", vertex " + std::to_string(v));
            ++result.vertices;
            if (n != nullptr && geometry.normals.getCount() > v) {
                const Vertex& sn = geometry.normals.getData()[v];
                const double nin[3] = {sn.x, sn.y, sn.z};
                const double nmade[3] = {n[3 * v], n[3 * v + 1], n[3 * v + 2]};
                double na[3], nb[3];
                normalOf(frame, nin, na);
                normalOf(placed, nmade, nb);
                if (unit(na) && unit(nb)) {
                    const double off = 1 - (na[0] * nb[0] + na[1] * nb[1] + na[2] * nb[2]);
                    if (off > result.normal) {
                        result.normal = off;
                    }
                }
            }
        }
    }
    double size = 0;
    for (int i = 0; i < 3; ++i) {
        size = std::max(size, high[i] - low[i]);
    }
    size = std::max(size, 1e-9);
    for (size_t e = 0; e < errors.size(); ++e) {
        if (errors[e] / size > result.position) {
            result.position = errors[e] / size;
            result.worst = where[e];
        }
    }

    // Each joint that is a frame: node x inverse bind = frame x the skin's inverse.
    for (const Drawn& d : drawn) {
        const tinygltf::Node& node = model.nodes[static_cast<size_t>(d.node)];
        if (node.skin < 0) {
            continue;
        }
        const tinygltf::Skin& skin = model.skins.at(static_cast<size_t>(node.skin));
        const RwSkinSection& stored = *clump.geometryList.at(d.geometry).skin;
        const float* inverse = elements<float>(model, skin.inverseBindMatrices);
        for (size_t b = 0; b < skin.joints.size(); ++b) {
            const int joint = skin.joints[b];
            if (static_cast<uint32_t>(joint) >= frameCount) {
                continue;
            }
            Matrix made, kept;
            const float* m = stored.inverseBoneMatrices.getData()[b].values;
            bool finite = true;
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 4; ++r) {
                    made.m[c][r] = inverse[16 * b + static_cast<size_t>(4 * c + r)];
                    if (r < 3) {
                        kept.m[c][r] = m[4 * c + r];
                        finite = finite && std::isfinite(m[4 * c + r]);
                    }
                }
            }
            if (!finite) {
                continue;
            }
            const Matrix a = frameWorld(clump, static_cast<uint32_t>(joint)) * kept;
            const Matrix bMade = nodes.world(joint) * made;
            double largest = 1e-9;
            double off = 0;
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 3; ++r) {
                    largest = std::max(largest, std::fabs(a.m[c][r]));
                    off = std::max(off, std::fabs(a.m[c][r] - bMade.m[c][r]));
                }
            }
            ++result.joints;
            if (off / largest > result.bindPose) {
                result.bindPose = off / largest;
            }
        }
    }
    return result;
}
