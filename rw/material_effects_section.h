// The material effects plug-in of a material (section id 288, 0x120): two effect records
// whose combination gives the overall effect type.
//
//   {288, 4 + first + second}
//     0  uint32  overall type: first.type + 2 when second.type is not 0, else first.type
//     4  first effect, then second effect, each:
//          type 1, bump map        uint32 1, float coefficient, uint32 texture flag,
//                                  [texture], uint32 second texture flag, [second texture]
//          type 2, environment map uint32 2, float coefficient, uint32 frame buffer alpha,
//                                  uint32 texture flag, [texture]
//          type 4, dual texture    uint32 4, uint32 source blend, uint32 destination blend,
//                                  uint32 texture flag, [texture]
//          type 0 none, 5 UV transform (and any other): the uint32 type alone
//        A texture flag is 1 when the texture follows, else 0.
//
// The pairs in use: a single effect (overall 1, 2, 4, 5), bump + environment (overall 3) and
// dual texture + UV transform (overall 6).
#pragma once

#include <cstdint>

#include "rw/optional_section.h"
#include "rw/section.h"
#include "rw/texture_section.h"

class RwSectionInStream;

// One effect record; copied member by member, its textures deeply.
struct RwMaterialEffect {
    enum Type : uint32_t {
        kNone = 0,
        kBumpMap = 1,
        kEnvironmentMap = 2,
        kDualTexture = 4,
        kUvTransform = 5,
    };
    // "bump map", "environment map", ... for a type; "unknown" for one not above.
    static const char* typeName(uint32_t type);

    // What each kind of record stores before its first texture, as stored. A texture flag
    // follows a dual texture's head on its own, and a bump map's second one its texture.
    struct BumpMapHead {
        uint32_t type;
        float coefficient;
        uint32_t textured;
    };
    static_assert(sizeof(BumpMapHead) == 12);
    struct EnvironmentMapHead {
        uint32_t type;
        float coefficient;
        uint32_t frameBufferAlpha;
        uint32_t textured;
    };
    static_assert(sizeof(EnvironmentMapHead) == 16);
    struct DualTextureHead {
        uint32_t type;
        uint32_t sourceBlend;
        uint32_t destinationBlend;
    };
    static_assert(sizeof(DualTextureHead) == 12);
    // The older layout's environment map, the only effect it knows: no frame buffer alpha.
    struct ShortEnvironmentMapHead {
        uint32_t type;
        float coefficient;
        uint32_t textured;
    };
    static_assert(sizeof(ShortEnvironmentMapHead) == 12);
    using TextureFlag = uint32_t;

    // Bytes that write() produces.
    int32_t getSize();
    void write(RsOutStream& out);

    float coefficient = 0.0f;       // bump intensity (type 1) or environment coefficient (2)
    RwTexture texture;              // bump (1), environment (2) or dual (4) texture
    RwTexture secondTexture;        // second bump texture (1 only)
    bool frameBufferAlpha = false;  // environment map only
    uint32_t sourceBlend = 0;       // dual texture only
    uint32_t destinationBlend = 0;  // dual texture only
    uint32_t type = kNone;
};

class RwMaterialEffectsSection final : public RwSizedSection<kRwMaterialEffectsId> {
  public:
    uint32_t getOverallType() const;

    int32_t computeContentSize() override;
    void writeContent(RsOutStream& out) override;
    // Reaches the effects' textures too.
    void setVersion(RwVersion newVersion) override;

    RwMaterialEffect firstEffect;
    RwMaterialEffect secondEffect;
};

class RwMaterialEffects : public RwOptionalSection<RwMaterialEffectsSection> {
  public:
    void load(RwSectionInStream& in) override;
};
