// Where an asset puts a clump's vertices against where RenderWare puts them, composed here
// on their own from the frames' records and the nodes' translations, rotations and scales:
// each vertex of each atomic at its frame's world matrix, each normal by that matrix's
// inverse transpose, and each joint of a skin times its inverse bind matrix against its
// frame's world matrix times the skin's (what places a skinned vertex).
#pragma once

#include <tiny_gltf.h>

#include <string>

#include "rw/clump_section.h"

struct Placement {
    double position = 0;  // the largest distance, over the size of the model
    double normal = 0;    // the largest 1 - cos of the angle between the normals
    double bindPose = 0;  // the largest difference of an element, over the matrix's largest
    unsigned vertices = 0;
    unsigned joints = 0;
    std::string worst;  // where the largest of each is
};

Placement placementOf(const RwClumpSection& clump, const tinygltf::Model& model);
