// Every message the system shows, exactly as the user reads it (spelling included: these
// texts are what existing users and their scripts know), with the first-guess buffer size
// of its formatted builder. Texts without arguments are built from the text itself.
//
// Every failure throws an RsString by value through throwMessage() or throwEmptyMessage();
// nothing returns error codes and nothing rewords a message on its way to the user.
#pragma once

#include "core/rs_string.h"

// Called only when a first guess is too small; not constexpr, so that such a message does
// not compile.
inline void messageFormatFirstGuessTooSmall() {}

struct MessageFormat {
    // The first guess holds the message with its widest arguments: every decimal number at
    // its ten digits, every hexadecimal one at its eight and every text at kUsualTextLength
    // characters. A message that did not fit would be formatted twice each time, and GCC's
    // -Wformat-truncation would say so.
    constexpr MessageFormat(const char* format, unsigned firstGuess)
        : text(format), initialSize(firstGuess) {
        const unsigned widest = widestLength(format);
        if (widest > 0 && firstGuess < widest + 1) {
            messageFormatFirstGuessTooSmall();
        }
    }

    const char* text;
    unsigned initialSize;  // 0 for texts without arguments

    // Format names and the mode words of file messages; paths get their room by hand.
    static constexpr unsigned kUsualTextLength = 16;

  private:
    // The length of the message with its widest arguments, 0 when it has none.
    static constexpr unsigned widestLength(const char* format) {
        unsigned length = 0;
        bool hasArguments = false;
        for (const char* c = format; *c != '\0'; ++c) {
            if (c[0] == '%' && c[1] == 'u') {
                length += 10;  // 4294967295
            } else if (c[0] == '%' && c[1] == 'X') {
                length += 8;  // FFFFFFFF
            } else if (c[0] == '%' && c[1] == '0' && c[2] >= '1' && c[2] <= '8' && c[3] == 'X') {
                length += 8;  // padded to at most the eight digits it can have anyway
                c += 2;
            } else if (c[0] == '%' && c[1] == 's') {
                length += kUsualTextLength;
            } else {
                ++length;
                continue;
            }
            hasArguments = true;
            ++c;
        }
        return hasArguments ? length : 0;
    }
};

namespace msg {

// Strings and containers
inline constexpr MessageFormat kFailedToBuildString{"failed to build String", 0};
inline constexpr MessageFormat kStringAllocationFailed{"failed to alocate %u Byte for String", 64};
inline constexpr MessageFormat kArrayAllocationFailed{"failed to alocate Array with %u elements",
                                                      64};
inline constexpr MessageFormat kIndexOutOfBounds{
    "Array index out of bounds: no index %u in Array with %u elements", 96};
inline constexpr MessageFormat kNullPointer{"null pointer exception", 0};

// Streams
inline constexpr MessageFormat kOffsetOutOfStream{
    "offset out of stream: no offset %u in stream of size %u", 80};
inline constexpr MessageFormat kCannotSkip{
    "offset out of stream: can`t skip %u byte from position %u", 80};
inline constexpr MessageFormat kNotValidFormat{"not a valide %s format", 64};
inline constexpr MessageFormat kSeekFailed{"seek failed", 0};
inline constexpr MessageFormat kReadFailed{"failed reading %u Byte from file", 64};
inline constexpr MessageFormat kWriteFailed{"failed writing %u Byte to file", 64};
// Room for a path of about 200 characters; a longer one is formatted again at its length.
inline constexpr MessageFormat kOpenFailed{"failed to open file %s for %s %s", 256};
inline constexpr MessageFormat kPrintFailed{"failed to print text to file", 0};
inline constexpr MessageFormat kOutsideBuffer{
    "going outside of buffer, unable to copy %u bytes from %u bytes position %u", 128};
// Output files are written beside their place and renamed into it when complete.
inline constexpr MessageFormat kRenameFailed{"failed to rename the written file to %s", 128};
// A name the program makes replaces only a file or a link.
inline constexpr MessageFormat kNotRegularOutput{"%s exists and is not a regular file", 256};
// An output whose place is a file the run reads (a container named like its model).
inline constexpr MessageFormat kOutputIsInput{"%s is an input of this run; not replaced", 256};
// Inputs that are no regular file are read whole first; positions are 32-bit.
inline constexpr MessageFormat kInputTooLarge{"input is larger than %u bytes", 64};
// The cause of an input that is a device: it may have no end (/dev/zero) and is no model
// file, so it is refused before any read.
inline constexpr MessageFormat kNotRegularOrPipe{"not a regular file or pipe", 0};

// Deflate decoder
inline constexpr MessageFormat kNotDeflated{"not deflated data", 0};
inline constexpr MessageFormat kUnknownBlockType{"unknown block type", 0};
inline constexpr MessageFormat kInputOverflow{"input overflow", 0};
inline constexpr MessageFormat kInvalidStoredBlock{"invalide uncompressed block", 0};
inline constexpr MessageFormat kStoredHeaderMissing{"uncompressed block header mising", 0};
// Malformed code lengths and codes (RFC 1951, 3.2.5 to 3.2.7); texts of our choosing.
inline constexpr MessageFormat kTooManySymbols{"too many length or distance symbols", 0};
inline constexpr MessageFormat kInvalidCodeLengthsSet{"invalid code lengths set", 0};
inline constexpr MessageFormat kInvalidLengthRepeat{"invalid bit length repeat", 0};
inline constexpr MessageFormat kInvalidLiteralLengthsSet{"invalid literal/lengths set", 0};
inline constexpr MessageFormat kInvalidDistancesSet{"invalid distances set", 0};
inline constexpr MessageFormat kInvalidLiteralLengthCode{"invalid literal/length code", 0};
inline constexpr MessageFormat kInvalidDistanceCode{"invalid distance code", 0};
// The zlib trailer (RFC 1950) against the Adler-32 of the decoded bytes.
inline constexpr MessageFormat kChecksumMismatch{
    "compressed data is damaged: checksum %08X, expected %08X", 80};

// Model files
inline constexpr MessageFormat kInflatorBufferAllocationFailed{
    "failed to alocate %u bytes for inflator buffer", 64};
inline constexpr MessageFormat kNotValidQuelvorFormat{"not a valide Quelvor %s format", 64};
inline constexpr MessageFormat kNotValidGeometry{"not a valide Quelvor geometry", 0};
// Links that never reach their end value would make a walk run forever.
inline constexpr MessageFormat kModelListLoop{"model list loops back to the entry at offset %u",
                                              64};
inline constexpr MessageFormat kMeshListLoop{"mesh list loops back to the link at offset %u", 64};
inline constexpr MessageFormat kNodeTreeLoop{"node tree loops back to the node at offset %u", 64};
// Shared subtrees are read once per link, so a few kilobytes can name 2^depth nodes; these
// bounds are far above any real model (which has at most a few thousand frames and bones).
inline constexpr MessageFormat kTooManyNodes{"more than %u nodes in one model", 64};
inline constexpr MessageFormat kTooManyBones{"more than %u skeleton bones in one model", 64};
// Mesh links may name one mesh any number of times, and each becomes a geometry of its own.
inline constexpr MessageFormat kClumpTooLarge{
    "the clump of this model would take %u MB, more than the %u MB allowed for this file", 128};

// Section reading
inline constexpr MessageFormat kUnexpectedHeader{
    "expected header of type %u at position %u, but got %u instead", 96};
// The same for tools that show section ids in hex everywhere else.
inline constexpr MessageFormat kUnexpectedHeaderInHex{
    "expected header of type 0x%X at position %u, but got 0x%X instead", 96};
inline constexpr MessageFormat kBadStringSize{"%u is incorect size for RWString", 64};
inline constexpr MessageFormat kWrongType{"wrong type", 0};
inline constexpr MessageFormat kUnknownEffectType{"unknown type %u for material effect", 64};
inline constexpr MessageFormat kUnsupportedEffectType{"unsuported effect type %u for this version",
                                                      64};
inline constexpr MessageFormat kTooManyUvMaps{"more than 2 uv maps not suported", 0};
// The fourth character is the acute accent of the Windows Western code page, one byte.
inline constexpr MessageFormat kUnknownVertexCount{
    "can\xB4t load section with unknown vertex count", 0};

// The skin header stores its bone counts in one byte each.
inline constexpr MessageFormat kTooManySkinBones{"a skin can hold at most 255 bones, not %u", 64};
inline constexpr MessageFormat kMeshHasTooManyBones{
    "mesh %u has a skin of %u bones, but a skin can hold at most 255", 80};

// Shown for any failure that is not one of ours.
inline constexpr MessageFormat kUnexpectedError{"unexpected error", 0};

// The command-line converter's own lines.
inline constexpr MessageFormat kOutOfMemory{"out of memory", 0};
inline constexpr MessageFormat kModelsShareName{
    "warning: %u models are named \"%s\"; %s holds the last", 96};
inline constexpr MessageFormat kModelsShareFileName{
    "warning: %u models give the file name %s; it holds the last, \"%s\"", 128};
// Triangles that name vertices their mesh does not have are left out of its geometry: one
// mesh says how many vertices it has, several meshes only how many triangles they lost.
inline constexpr MessageFormat kStrayTriangles{
    "warning: model \"%s\": %u %s vertices past its %u %s; left out", 128};
inline constexpr MessageFormat kStrayTrianglesOfMeshes{
    "warning: model \"%s\": %u triangles name vertices past the vertices of their %u meshes; "
    "left out",
    128};

// Pictures of models (dffrender, mdl2dff --preview). Atomics that name one large geometry
// again and again would keep a picture busy for hours; the bound is a hundred times a large
// real model.
inline constexpr MessageFormat kSceneTooLarge{
    "the atomics of this clump draw %u million vertices and triangles, more than the %u "
    "million a picture takes",
    128};
inline constexpr MessageFormat kPictureSizeOutOfRange{
    "a picture of %u pixels is not between %u and %u", 80};
inline constexpr MessageFormat kNoOffscreenContext{"failed to create an off-screen OpenGL context",
                                                   0};
// What the driver has instead, in its own words: "GDI Generic gives OpenGL 1.1.0".
inline constexpr MessageFormat kNoOpenGl21{"no OpenGL 2.1 with framebuffer objects: %s", 256};
inline constexpr MessageFormat kShadersFailed{"failed to build the shaders of the picture: %s",
                                              256};
inline constexpr MessageFormat kFramebufferIncomplete{
    "the off-screen framebuffer is incomplete (status 0x%X)", 64};
inline constexpr MessageFormat kDrawingFailed{"OpenGL failed while drawing (error 0x%X)", 64};
inline constexpr MessageFormat kPngFailed{"failed to write PNG data: %s", 128};

// glTF files (dff2gltf, mdl2dff --gltf): what is written otherwise than stored is a warning.
// Counted words ("3 skin vertices") are %s.
inline constexpr MessageFormat kGltfWriteFailed{"failed to write the glTF file %s", 64};
inline constexpr MessageFormat kGltfTooLarge{
    "%s would be larger than the 4 GiB that a .glb file can hold", 96};
inline constexpr MessageFormat kTextureFolderUnreadable{"failed to read the texture folder %s", 64};
inline constexpr MessageFormat kGltfFramesNotFinite{
    "warning: %s not finite (the first: frame %u); each node stands in its parent's place", 160};
inline constexpr MessageFormat kGltfFramesSheared{
    "warning: %s (the first: frame %u); each node holds the nearest "
    "rotation and scale, and the meshes on it and below it the rest",
    192};
inline constexpr MessageFormat kGltfPositionsNotFinite{
    "warning: geometry %u: %s not finite (the first: vertex %u); written as 0, and the "
    "triangles that name them left out",
    192};
inline constexpr MessageFormat kGltfTexCoordsNotFinite{
    "warning: geometry %u: %s not finite (the first: vertex %u); written as 0", 160};
inline constexpr MessageFormat kGltfNormalsReplaced{
    "warning: geometry %u: %s (the first: vertex %u); each given the normal of its faces", 192};
inline constexpr MessageFormat kGltfNoHierarchy{
    "warning: geometry %u: its skin has %s, but no frame carries a bone hierarchy; written "
    "unskinned",
    160};
inline constexpr MessageFormat kGltfMissingBones{
    "warning: geometry %u: %s that no frame carries (the first: bone %u, id %u); each is a "
    "joint of its own",
    192};
inline constexpr MessageFormat kGltfPaddingJoints{
    "warning: geometry %u: its skin has %s, but the bone hierarchy only %s; %s", 192};
inline constexpr MessageFormat kGltfJointTwice{
    "warning: geometry %u: bones %u and %u are both frame %u, which a glTF skin joins once; "
    "the later is a joint of its own there",
    192};
inline constexpr MessageFormat kGltfBoneMatricesNotFinite{
    "warning: geometry %u: %s not finite (the first: bone %u); made from the joints' nodes", 160};
inline constexpr MessageFormat kGltfWeightsScaled{
    "warning: geometry %u: the weights of %s do not sum to 1 (the first: vertex %u); "
    "written scaled to 1",
    160};
inline constexpr MessageFormat kGltfWeightsNone{
    "warning: geometry %u: %s no weight (the first: vertex %u); bound fully to the "
    "first bone named",
    160};
inline constexpr MessageFormat kGltfWeightsNegative{
    "warning: geometry %u: %s negative or not finite (the first: vertex %u); taken as 0", 160};

}  // namespace msg

// Builds the message with its arguments. Without arguments the text is used as it stands.
template <typename... Args>
RsString formatMessage(const MessageFormat& message, Args... args) {
    if constexpr (sizeof...(Args) == 0) {
        return RsString(message.text);
    } else {
        return RsString::format(message.text, message.initialSize, args...);
    }
}

// Builds the message and throws it.
template <typename... Args>
[[noreturn]] void throwMessage(const MessageFormat& message, Args... args) {
    throw formatMessage(message, args...);
}

// The failures that carry no text at all (a back-reference or stored block that does not
// fit the output, a split whose index count is not a multiple of 3).
[[noreturn]] inline void throwEmptyMessage() {
    throw RsString();
}
