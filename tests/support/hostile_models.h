// Small model files that ask the converter for far more work than their size: the inputs
// of the memory, disk and time bounds. Tests use them with small parameters; the benchmark
// and bench/make_hostile_files write them at the sizes the bounds are measured at.
#pragma once

#include <cstdint>

#include "tests/support/model_file_builder.h"

namespace fixture::hostile {

// The largest uncompressed size a file can declare: 2^31 - 1, just inside the largest
// array.
constexpr uint32_t largestDeclaredSize = 0x7FFFFFFF;

// A compressed file of 16 bytes: "ZRVQ", `declaredSize`, the zlib header, one empty final
// block and its Adler-32 trailer. The data never writes a byte of the buffer it declares.
Bytes unfilledDeclaredSize(uint32_t declaredSize = largestDeclaredSize);

// 268,435,455 triangles: 2 GiB of faces, just inside the largest array.
constexpr uint32_t largestTriangleCount = 268435455;

// One model whose mesh header counts `triangles` triangles (3 x that many indices) while
// its one split holds a single triangle, hung on the model through `links` mesh links
// that all name the same mesh.
ModelFile lyingTriangleCount(uint32_t triangles = largestTriangleCount, uint32_t links = 1);

// A file of about `bytes` bytes: one mesh of bare vertices taking half of it, named by as
// many mesh links as fill the other half.
ModelFile repeatedMeshLinks(uint32_t bytes);

// A model whose .dff is about 300 KB, listed again and again by `bytes` of list entries.
ModelFile repeatedModelOffsets(uint32_t bytes);

// Points the model's mesh list at `count` new mesh links, appended to the file, that all
// name the model's first mesh.
void repeatFirstMesh(ModelFile& file, uint32_t count);

}  // namespace fixture::hostile
