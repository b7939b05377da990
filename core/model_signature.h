// What marks a compressed model file of the game: its first four bytes, "ZRVQ", read as a
// little-endian word. The model reader inflates such a file (mdl/qvr_in_stream.h); the
// readers of RenderWare files name one that they are given by mistake.
#pragma once

#include <cstdint>

inline constexpr uint32_t kCompressedModelSignature = 0x5156525A;  // "ZRVQ"
