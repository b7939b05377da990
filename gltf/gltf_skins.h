// GltfSkins: the skins of a clump's geometries as the asset's skins.
//
// A skin's joints are the frames that the bone hierarchy names, in its order, which the
// skin's bone indices follow: bone b is the frame that carries the id of the hierarchy's
// entry b. A bone that no frame carries, a padding bone past the hierarchy's entries, and a
// second bone of a frame that is a joint already (glTF joins a node to a skin once) each get
// a joint of their own, a node at the hierarchy's frame. The inverse bind matrices are the
// skin's, times what each joint's node does not hold of its frame, so that the bind pose is
// exactly RenderWare's; one that is not finite is made from the joint's node.
//
// JOINTS_0 and WEIGHTS_0 hold each vertex's weights scaled to sum 1, a bone named twice given
// its weights once, and slots without weight naming joint 0, as glTF wants them. A skin
// without a bone hierarchy binds to nothing: its geometry is written unskinned.
#pragma once

#include <tiny_gltf.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class GltfBuffer;
class GltfNodes;
class RwSkinSection;

class GltfSkins {
  public:
    GltfSkins(tinygltf::Model& asset, GltfBuffer& buffer, GltfNodes& nodes,
              std::vector<std::string>& warnings);

    // The skin of geometry `index`, once the frames are in: its vertex attributes go into
    // `shape`, and the skin waits for the first node that draws it. False, with a warning,
    // when it binds to nothing.
    bool addGeometry(uint32_t index, const RwSkinSection& skin, tinygltf::Primitive& shape);
    // The skin of a geometry added above, made for its first node.
    int skinOf(uint32_t index);
    // Once every skin is made: each skin's skeleton, `root` where the joints of one have no
    // common root among the frames (the caller makes that root, when needsCommonRoot()).
    bool needsCommonRoot() const { return rootless; }
    void setSkeletons(int root);

  private:
    // Where a bone's joint is: its frame's node, or a node of its own below `frame`.
    struct Joint {
        int frame;
        bool own;
    };
    struct Planned {
        std::vector<Joint> joints;  // per bone
        int inverseBindMatrices = -1;
        int skin = -1;  // once made
    };

    void addAttributes(uint32_t index, const RwSkinSection& skin, tinygltf::Primitive& shape);
    std::vector<Joint> jointsOf(uint32_t index, uint32_t bones);
    int inverseBindMatricesOf(uint32_t index, const RwSkinSection& skin,
                              const std::vector<Joint>& joints);
    int ownJoint(uint32_t bone, int frame);

    tinygltf::Model& model;
    GltfBuffer& buffer;
    GltfNodes& nodes;
    std::vector<std::string>& warnings;
    std::map<uint32_t, Planned> planned;                // geometry: its skin
    std::map<std::pair<uint32_t, int>, int> ownJoints;  // bone index and frame: its node
    bool rootless = false;
};
