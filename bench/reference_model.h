// The reference model of the benchmarks, built by the model file builder: a skinned model with
// two texture coordinate sets (vertex format 0x125E), at size 10 (in tenths) 20 meshes of
// 50,176 vertices (1,003,520 in all), each with 2,048 triangles in 16 splits over 4 materials
// and up to 255 bone matrices, on a node tree of 301 frames whose root holds a skeleton that
// names every frame as a bone. A model of size n has n/10 of its meshes and frames.
#pragma once

#include <cstdint>

#include "tests/support/model_file_builder.h"

fixture::Model referenceModel(uint32_t tenths);
