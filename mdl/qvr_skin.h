// QvrSkin: the skin part of a model file vertex, kept as read, zeroed on construction.
//    0  float[4]  bone weights
//   16  uint8[4]  bone indices
// The skin plug-in stores both in the reverse order (its VertexBone records); the clump
// assembly reverses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct QvrSkin {
    float weight[4] = {};
    uint8_t bone[4] = {};
};

static_assert(sizeof(QvrSkin) == 20 && offsetof(QvrSkin, bone) == 16);
static_assert(std::is_trivially_copyable_v<QvrSkin>);
