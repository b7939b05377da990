// RwLight and RwLightList: the lights of a clump, written one after another straight into the
// clump's content. Converted models have none; lights are only ever copied.
//
// Each light is a Struct section with its frame, then a light section (id 18), 76 bytes:
//    0  {1, 4}    Struct header
//   12  uint32    frame index in the frame list
//   16  {18, 48}  light section header
//   28  {1, 24}   its Struct header
//   40  24 bytes  the light record (RwLightData)
//   64  {3, 0}    its extension: no plug-ins
#pragma once

#include <cstdint>

#include "core/container.h"
#include "rw/section.h"
#include "rw/section_header.h"

class RwSectionInStream;

// The light record, in RenderWare's meaning:
//    0  float   radius (point and spot lights)
//    4  float   red, 8 green, 12 blue, each 0 to 1
//   16  float   minus the cosine of the cone angle (spot lights)
//   20  uint16  flags: 0x01 lights atomics, 0x02 lights the world
//   22  uint16  type: 0x01 directional, 0x02 ambient, 0x80 point, 0x81 spot, 0x82 soft spot
// A new record is a white directional light that lights everything.
struct RwLightData {
    float radius = 0.0f;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float minusCosAngle = 0.0f;
    uint16_t flags = 0x01 | 0x02;
    uint16_t type = 0x01;
};
static_assert(sizeof(RwLightData) == 24);

// The 76 bytes of one light as written (the table above).
struct RwLightImage {
    RwSectionHeader frameStruct;
    uint32_t frameIndex;
    RwSectionHeader light;
    RwSectionHeader lightStruct;
    RwLightData record;
    RwSectionHeader extension;
};
static_assert(sizeof(RwLightImage) == 76);

// A plain record: lists copy lights bytewise.
struct RwLight {
    static constexpr int32_t kSize = sizeof(RwLightImage);

    uint32_t frameIndex = 0;
    RwLightData record;
    // Set when the light has been read.
    bool loaded = false;
};

class RwLightList final : public RwContent, public ClonableContainer<RwLight> {
  public:
    void write(RsOutStream& out) override;
    int32_t getSize() override { return sumSizes(int64_t{RwLight::kSize} * count); }
    void setVersion(RwVersion newVersion) override { version = newVersion; }
    // Reads every light not read yet.
    virtual void read(RwSectionInStream& in);

    // What every light's headers are stamped with.
    RwVersion version;
};
