// Every line dffinfo says about a file, exactly as the user reads it, with the first-guess
// buffer size of its formatted builder (core/messages.h explains both). The findings of
// --check are errors, what is wrong in the model, or warnings, what is legal in the stream
// but known to trip readers; their severity is given where they are made.
//
// A %s that stands before a verb is a count with its noun and verb, counted() in
// dffinfo_format.h: "1 triangle names", "2 triangles name"; signed numbers come as texts too.
// Offsets are in hex, as hex viewers show them and the section tree gives them.
#pragma once

#include "core/messages.h"

namespace dffmsg {

// The file as a whole.
inline constexpr MessageFormat kNotAStream{
    "not a RenderWare stream: the first section is of type 0x%X", 80};

// The section tree, as the headers lay it out.
inline constexpr MessageFormat kTooFewForAHeader{
    "%u bytes at 0x%x are too few for a section header", 80};
inline constexpr MessageFormat kSectionPastItsParent{
    "the %s section 0x%X at 0x%x does not fit in its parent or the file", 128};
inline constexpr MessageFormat kEmptyString{
    "the string section at 0x%x holds no bytes: readers read an empty name as whatever their "
    "buffer held",
    128};
// Readers copy texture and mask names into buffers of 128 bytes, without a bound.
inline constexpr MessageFormat kLongTextureName{
    "%s longer than the 128 bytes that readers copy texture and mask names into (the first: "
    "%u bytes at 0x%x)",
    160};
// Readers assert the one version of the bone hierarchy there is.
inline constexpr MessageFormat kHierarchyVersion{
    "%s a version other than 0x100 (the first: 0x%x at 0x%x)", 128};
// Some readers refuse the stamps of other releases.
inline constexpr MessageFormat kStampOutsideReleases{
    "%s a version stamp outside the releases that readers know, 3.1 to 3.6.0.3 (the first: "
    "the %s section 0x%X at 0x%x, %s)",
    192};

}  // namespace dffmsg
