// The RenderWare release a texture dictionary is written for, and the platform that follows
// from it.
//
// A game reads the dictionaries beside its models with the library it was built on, so a
// dictionary carries the same release as the model files (rw/rw_version.h): 3.6.0.3 unless
// the writer is told another. The platform follows the release: Direct3D 8 engines are the
// RenderWare libraries before 3.5, Direct3D 9 ones those from 3.5 on.
#pragma once

#include <cstdint>

#include "core/rs_stream.h"
#include "rw/rw_version.h"
#include "txd/raster_format.h"

// Direct3D 8 for a release below 3.5, Direct3D 9 from 3.5 on.
constexpr TexturePlatform defaultPlatform(RwVersion version) {
    return version.library() < 0x35000 ? TexturePlatform::kDirect3D8 : TexturePlatform::kDirect3D9;
}

// {id, contentSize, the version's stamp}. A content of more than 2^31 - 1 bytes cannot be
// written: it fails with the write message before anything goes out.
void writeTxdHeader(RsOutStream& out, uint32_t id, uint64_t contentSize, RwVersion version);
