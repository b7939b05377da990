// What the texture dictionaries say, exactly as the user reads it, with the first-guess
// buffer size of each formatted builder (core/messages.h explains both): the failures of
// pictures and textures, the warnings of building a dictionary, and the findings of its
// check. Each warning of a texture follows kTexture.
#pragma once

#include "core/messages.h"

namespace txdmsg {

// Pictures. Paths get their room by hand.
inline constexpr MessageFormat kPictureNotDecoded{"the picture %s does not decode", 256};
inline constexpr MessageFormat kPictureEmpty{"the picture %s has no pixels (%u x %u)", 256};
inline constexpr MessageFormat kPictureTooLarge{
    "the picture %s is %u x %u, larger than 8192 on a side", 256};
inline constexpr MessageFormat kPictureClaimsTooMuch{
    "the picture %s claims %u x %u pixels, more than its %u bytes can hold", 256};

// Building a dictionary: what was left out or changed, each after kTexture.
inline constexpr MessageFormat kTexture{"warning: texture \"%s\": ", 64};
inline constexpr MessageFormat kNoPicture{"no picture %s.png, .tga, .bmp, .jpg or .jpeg in %s",
                                          256};
inline constexpr MessageFormat kNameTooLong{
    "its name is %u bytes, more than the 31 a texture name holds; left out", 80};
inline constexpr MessageFormat kScaled{
    "%s is %u x %u; scaled to %u x %u, as engines need sides that are powers of two", 256};
inline constexpr MessageFormat kSkipped{"%s; left out", 256};
// Drawing a model with the textures of a dictionary (dffrender --txd, dff2gltf --txd).
inline constexpr MessageFormat kNotInDictionary{"not in %s", 256};
inline constexpr MessageFormat kTooManyTextures{
    "warning: %u textures, more than the %u a dictionary holds; the first %u written", 112};

// Decoding the pixels of a texture.
inline constexpr MessageFormat kCannotDecode{
    "its pixels are of a format that cannot be decoded (%s)", 80};
inline constexpr MessageFormat kLevelTooShort{
    "level %u holds %u bytes, fewer than the %u of its %u x %u pixels", 112};
inline constexpr MessageFormat kNoLevel{"it holds no level %u", 32};

// The findings of a dictionary's check (txd/dictionary_check.h), errors or warnings as given
// where they are made. A texture's findings follow kCheckedTexture; names are quoted as
// quotedText() (core/finding_text.h) shows them.
inline constexpr MessageFormat kCheckedTexture{"texture %u %s: ", 48};
inline constexpr MessageFormat kNotRead{"texture native %u at 0x%x does not read: %s", 128};
inline constexpr MessageFormat kStoppedAt{
    "the %s section 0x%X at 0x%x runs past the dictionary, which is read no further: %s", 192};
inline constexpr MessageFormat kOtherSection{
    "the %s section 0x%X at 0x%x is no texture native; readers take it for one", 128};
inline constexpr MessageFormat kCountDiffers{
    "the dictionary's Struct counts %u textures, but it holds %u", 80};
inline constexpr MessageFormat kDictionaryStructSize{
    "the dictionary's Struct holds %u bytes, not the 4 of its count and device", 96};
inline constexpr MessageFormat kDeviceOfOtherPlatform{
    "the dictionary's device id %u is not that of its textures' platform, %s (device %u)", 128};
inline constexpr MessageFormat kUnknownDevice{
    "the dictionary's device id %u is none of Direct3D 8 (1) and Direct3D 9 (2)", 96};
// Engines look textures up by name, ignoring case, and take the first.
inline constexpr MessageFormat kDuplicateName{
    "its name is that of texture %u in another case or the same; engines find only the first", 112};
inline constexpr MessageFormat kEmptyName{"its name is empty: no material finds it", 0};
// RenderWare keeps 31 characters and a terminator; readers copy the field whole.
inline constexpr MessageFormat kNameUnterminated{
    "its %s fills its 32 bytes without a terminator: readers read past it", 96};
inline constexpr MessageFormat kOtherPlatform{
    "it is for %s (platform id 0x%X), which no Direct3D engine reads", 96};
inline constexpr MessageFormat kUnknownFormat{
    "its pixels are of no format Direct3D engines draw (raster format 0x%04X, %s)", 96};
inline constexpr MessageFormat kNoLevels{"it holds no level", 0};
inline constexpr MessageFormat kTooManyLevels{
    "it holds %u levels, more than the %u from %u x %u down to 1 x 1", 96};
inline constexpr MessageFormat kIncompleteChain{
    "its mipmaps stop at %u x %u, before 1 x 1 (%u of %u levels): engines sample what is "
    "missing as black",
    160};
inline constexpr MessageFormat kMipmapFlag{
    "its raster format says %s mipmaps, but it holds %u levels", 96};
inline constexpr MessageFormat kLevelSize{
    "level %u holds %u bytes, not the %u that %u x %u pixels of %s take", 128};
inline constexpr MessageFormat kNotPowerOfTwo{
    "its sides, %u x %u, are not powers of two, which older engines and cards need", 96};
inline constexpr MessageFormat kTextureStructSize{
    "its Struct holds %u bytes, %u more than its record, palette and levels", 96};
inline constexpr MessageFormat kRasterType{"its raster type is %u, not 4 (a texture)", 64};

}  // namespace txdmsg
