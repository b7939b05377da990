// What the texture dictionaries say, exactly as the user reads it, with the first-guess
// buffer size of each formatted builder (core/messages.h explains both): the failures of
// pictures and textures, the warnings of building a dictionary, and the findings of its
// check. Each warning of a texture follows kTexture.
#pragma once

#include "core/messages.h"

namespace txdmsg {

// Pictures. Paths get their room by hand.
inline constexpr MessageFormat kPictureUnreadable{"cannot read the picture %s", 256};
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
inline constexpr MessageFormat kTooManyTextures{
    "warning: %u textures, more than the %u a dictionary holds; the first %u written", 112};

// Decoding the pixels of a texture.
inline constexpr MessageFormat kCannotDecode{"its pixels are of a format that cannot be decoded (%s)",
                                             80};
inline constexpr MessageFormat kLevelTooShort{
    "level %u holds %u bytes, fewer than the %u of its %u x %u pixels", 112};
inline constexpr MessageFormat kNoLevel{"it holds no level %u", 32};

}  // namespace txdmsg
