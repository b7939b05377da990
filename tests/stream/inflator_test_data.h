// Payloads for the decoder's differential tests, its fuzz seeds and its benchmark, in the
// shapes that compressed model files carry. Each is built from a seed and gives the same
// bytes on every run of one build.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace inflator_test_data {

// xorshift32: small, fast, and the same sequence everywhere.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state(seed != 0 ? seed : 0x9E3779B9u) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }
    uint32_t below(uint32_t bound) { return next() % bound; }

  private:
    uint32_t state;
};

inline void appendBytes(std::vector<uint8_t>& out, const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

inline void appendWord(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

inline void appendFloat(std::vector<uint8_t>& out, float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    appendWord(out, word);
}

// Meshes as a model file stores them, one after the other: a small header of counts, then
// vertex positions of a gently rolling height field, unit normals, texture coordinates,
// four bone weights and indices per vertex for every other mesh, and 16-bit triangle
// indices of the grid. The floats vary in their low mantissa bits and repeat in their
// exponents, so zlib compresses them by about a half, like real model data.
inline std::vector<uint8_t> modelLike(size_t size, uint32_t seed = 1) {
    std::vector<uint8_t> out;
    out.reserve(size + 65536);
    Noise noise(seed);
    for (uint32_t mesh = 0; out.size() < size; ++mesh) {
        const uint32_t width = 8 + noise.below(56);
        const uint32_t depth = 8 + noise.below(56);
        const uint32_t vertices = width * depth;
        const uint32_t triangles = 2 * (width - 1) * (depth - 1);
        const float scale = 0.25f + noise.unit();
        const float phase = noise.unit() * 6.2831853f;
        appendWord(out, mesh);
        appendWord(out, vertices);
        appendWord(out, triangles);
        auto height = [&](float x, float z) {
            return scale * (std::sin(x * 0.7f + phase) * std::cos(z * 0.4f) + 0.1f * x);
        };
        for (uint32_t j = 0; j < depth; ++j) {
            for (uint32_t i = 0; i < width; ++i) {
                float x = static_cast<float>(i) * 0.5f;
                float z = static_cast<float>(j) * 0.5f;
                appendFloat(out, x);
                appendFloat(out, height(x, z) + (noise.unit() - 0.5f) * 0.01f);
                appendFloat(out, z);
            }
        }
        for (uint32_t j = 0; j < depth; ++j) {
            for (uint32_t i = 0; i < width; ++i) {
                float x = static_cast<float>(i) * 0.5f;
                float z = static_cast<float>(j) * 0.5f;
                float dx = height(x + 0.01f, z) - height(x - 0.01f, z);
                float dz = height(x, z + 0.01f) - height(x, z - 0.01f);
                float nx = -dx / 0.02f, ny = 1.0f, nz = -dz / 0.02f;
                float length = std::sqrt(nx * nx + ny * ny + nz * nz);
                appendFloat(out, nx / length);
                appendFloat(out, ny / length);
                appendFloat(out, nz / length);
            }
        }
        for (uint32_t j = 0; j < depth; ++j) {
            for (uint32_t i = 0; i < width; ++i) {
                appendFloat(out, static_cast<float>(i) / static_cast<float>(width - 1));
                appendFloat(out, static_cast<float>(j) / static_cast<float>(depth - 1));
            }
        }
        if (mesh % 2 == 1) {
            for (uint32_t v = 0; v < vertices; ++v) {
                float first = 0.5f + 0.5f * noise.unit();
                appendFloat(out, first);
                appendFloat(out, 1.0f - first);
                appendFloat(out, 0.0f);
                appendFloat(out, 0.0f);
                uint32_t bone = v * 4 / vertices;
                appendWord(out, bone | (bone + 1) << 8);
            }
        }
        for (uint32_t j = 0; j + 1 < depth; ++j) {
            for (uint32_t i = 0; i + 1 < width; ++i) {
                uint16_t a = static_cast<uint16_t>(j * width + i);
                uint16_t b = static_cast<uint16_t>(a + 1);
                uint16_t c = static_cast<uint16_t>(a + width);
                uint16_t d = static_cast<uint16_t>(c + 1);
                const uint16_t quad[6] = {a, c, b, b, c, d};
                appendBytes(out, quad, sizeof quad);
            }
        }
    }
    out.resize(size);
    return out;
}

// Bytes without structure: deflate can only store or Huffman-code them.
inline std::vector<uint8_t> random(size_t size, uint32_t seed = 7) {
    std::vector<uint8_t> out(size);
    Noise noise(seed);
    for (uint8_t& byte : out) {
        byte = static_cast<uint8_t>(noise.next() >> 24);
    }
    return out;
}

// Lines of text drawn from a small vocabulary: many short and middle-distance matches.
inline std::vector<uint8_t> text(size_t size, uint32_t seed = 3) {
    static const char* const words[] = {"mesh",   "node",  "bone",  "frame", "vertex", "uv",
                                        "normal", "split", "skin",  "clump", "atomic", "0.5",
                                        "1.0",    "-0.25", "index", "name",  "=",      "{"};
    std::vector<uint8_t> out;
    Noise noise(seed);
    while (out.size() < size) {
        const char* word = words[noise.below(sizeof words / sizeof words[0])];
        appendBytes(out, word, std::strlen(word));
        out.push_back(noise.below(8) == 0 ? '\n' : ' ');
    }
    out.resize(size);
    return out;
}

// Long runs of one byte, of every length up to a few hundred: distance-1 matches, length
// 258 included, and runs that end in the middle of a match.
inline std::vector<uint8_t> runs(size_t size, uint32_t seed = 5) {
    std::vector<uint8_t> out;
    Noise noise(seed);
    while (out.size() < size) {
        out.insert(out.end(), 1 + noise.below(600), static_cast<uint8_t>(noise.next()));
    }
    out.resize(size);
    return out;
}

}  // namespace inflator_test_data
