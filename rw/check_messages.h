// Every finding of a clump check (rw/clump_check.h, rw/frame_check.h), exactly as the user
// reads it, with the first-guess buffer size of its formatted builder (core/messages.h
// explains both). Findings are errors, what is wrong in the model, or warnings, what is legal
// in the stream but known to trip readers; their severity is given where they are made.
//
// A %s that stands before a verb is a count with its noun and verb, counted() in
// core/finding_text.h: "1 triangle names", "2 triangles name"; signed numbers come as texts
// too. Offsets are in hex, as hex viewers show them.
#pragma once

#include "core/messages.h"

namespace checkmsg {
// The file as a whole, and the section tree as its headers lay it out (rw/section_walk.h).
inline constexpr MessageFormat kNotAStream{
    "not a RenderWare stream: the first section is of type 0x%X", 80};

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

// Readers take the layout of what differs by release from the stamp of the section that
// holds it, so a section laid out for another one is misread.
inline constexpr MessageFormat kLayoutAgainstStamp{
    "%s laid out for another release than stamped (the first: the %s section 0x%X at 0x%x, "
    "stamped %s, is laid out as %s)",
    256};
inline constexpr char kLaidOutWithLighting[] = "before 3.4, with lighting floats";
inline constexpr char kLaidOutWithoutLighting[] = "from 3.4 on, without lighting floats";
inline constexpr char kLaidOutAsOlderSkin[] = "before 3.4, with marked matrices";
inline constexpr char kLaidOutAsLaterSkin[] = "from 3.4 on, with used bones";
inline constexpr char kLaidOutAsOlderClump[] = "up to 3.3.0.0, with the atomic count alone";
inline constexpr char kLaidOutAsLaterClump[] = "after 3.3.0.0, with light and camera counts";
inline constexpr char kLaidOutWithoutSurface[] = "before 3.0.4, without surface properties";
inline constexpr char kLaidOutWithSurface[] = "from 3.0.4 on, with surface properties";
// A game's library refuses sections stamped newer than itself: one of several stamps is
// likely one too new.
inline constexpr MessageFormat kMixedStamps{
    "%s another version stamp than the file's first, %s (the first: the %s section 0x%X at "
    "0x%x, %s)",
    192};

// A geometry; each of its findings follows this.
inline constexpr MessageFormat kGeometry{"geometry %u: ", 32};
inline constexpr MessageFormat kStructSize{"its Struct's %s not what its counts make (%s)", 128};
inline constexpr MessageFormat kTrianglesPastVertices{
    "%s a vertex at or past the %u vertices (the first: triangle %u, vertex %u)", 128};
inline constexpr MessageFormat kTrianglesPastMaterials{
    "%s a material past the %u of the material list (the first: triangle %u, material %u)", 128};
inline constexpr MessageFormat kSplitPastMaterials{
    "bin mesh split %u names material %u, past the %u of the material list", 96};
inline constexpr MessageFormat kBinMeshPastVertices{
    "%s at or past the %u vertices (the first: split %u, vertex %u)", 128};
// Readers pick 16- or 32-bit indices by the total.
inline constexpr MessageFormat kBinMeshTotal{
    "the bin mesh gives its index total as %u, but its splits hold %s", 96};
inline constexpr MessageFormat kBinMeshOfOtherTriangles{
    "the bin mesh holds %s, but the geometry's %s make %s", 96};
// Readers that draw the bin mesh size their buffers by its splits.
inline constexpr MessageFormat kBinMeshWithoutSplits{
    "the bin mesh has no splits for the geometry's %s", 80};
inline constexpr MessageFormat kNotFinite{"%s not finite (the first: vertex %u)", 64};
inline constexpr MessageFormat kTexCoordsNotFinite{
    "%s of set %u %s not finite (the first: vertex %u)", 96};
inline constexpr MessageFormat kSphereNotFinite{"its bounding sphere is not finite", 0};
// Engines cull a geometry whose sphere is out of view.
inline constexpr MessageFormat kSphereLeavesOut{
    "its bounding sphere leaves out %s (the first: vertex %u): engines cull the geometry "
    "while it is in view",
    160};
// RenderWare keeps 31 characters and a terminator; librw copies 32 unterminated.
inline constexpr MessageFormat kLongTextureNames{
    "%s a texture or mask name of 32 bytes or more, of which readers keep 31 (the first: "
    "material %u, %s)",
    192};
inline constexpr MessageFormat kSkinPastBones{
    "%s a bone at or past the skin's %s (the first: vertex %u, bone %u)", 128};
inline constexpr MessageFormat kWeightsNotOne{
    "the weights of %s do not sum to 1 (the first: vertex %u)", 96};
inline constexpr MessageFormat kBoneMatricesNotFinite{"%s not finite (the first: bone %u)", 80};
inline constexpr MessageFormat kSkinSize{
    "the skin's %s not what its counts and the geometry's %s make", 96};
inline constexpr MessageFormat kTooManyWeights{
    "the skin gives %u weights per vertex, more than the 4 that readers take", 96};
inline constexpr MessageFormat kNoUsedBones{
    "the skin's used-bone count is 0 in a skin of %s: readers take it for the older skin "
    "layout",
    128};
inline constexpr MessageFormat kUsedBonesMissing{
    "the used-bone list misses bones that carry weight: %s", 96};
// Importers place bones by the inverse bind matrices, engines by the frames.
inline constexpr MessageFormat kBindMatrices{"%s within 1e-3 (the first: bone %u, frame %u)", 192};
inline constexpr const char* kBindMatrixOne =
    "bone's inverse bind matrix does not invert its frame's world matrix";
inline constexpr const char* kBindMatrixMany =
    "bones' inverse bind matrices do not invert their frames' world matrices";

// The frames.
inline constexpr MessageFormat kNoFrames{
    "the clump has no frames: readers refuse it, or leave its atomics without a frame", 0};
inline constexpr MessageFormat kBadParent{
    "frame %u has parent %s: a parent is -1 or an earlier frame", 96};
inline constexpr MessageFormat kBadParents{
    "%s frames have a parent that is neither -1 nor an earlier frame (the first: frame %u has "
    "parent %s)",
    160};
inline constexpr MessageFormat kFrameMatrixNotFinite{"frame %u: its matrix is not finite", 64};
inline constexpr MessageFormat kFrameMatricesNotFinite{
    "%s frames have matrices that are not finite (the first: frame %u)", 96};
// Engines invert a matrix flagged orthonormal by transposing it.
inline constexpr MessageFormat kFrameFlags{
    "%s what the matrix is not (the first: frame %u claims 0x%X, its matrix is 0x%X): engines "
    "that trust the word invert the matrix wrongly",
    192};
// Engines attach only frame 0's tree to the clump.
inline constexpr MessageFormat kSeveralRoots{
    "more than one root frame: frames under %s do not follow the clump in engines that attach "
    "only frame 0's tree",
    160};
inline constexpr MessageFormat kSameBoneName{"frames %u and %u are bones of the same name %s", 96};
inline constexpr MessageFormat kSameBoneNames{
    "%s bones have the frame name of an earlier bone (the first: frames %u and %u, %s)", 160};
inline constexpr MessageFormat kHierarchyIndexPastEntries{
    "%s an index at or past the entry count of the hierarchy (the first: frame %u, entry %u, "
    "index %u)",
    192};
inline constexpr MessageFormat kHierarchyIdTwice{
    "%s the bone id of an earlier entry of the hierarchy (the first: frame %u, entries %u and "
    "%u, bone %s)",
    192};
// The hierarchy's entries count in the skins' bone indices, so a converter keeps them.
inline constexpr MessageFormat kHierarchyIdWithoutFrame{
    "%s that no frame carries (the first: frame %u, entry %u, bone %s)", 192};
// Engines move the bones of a hierarchy with its frame.
inline constexpr MessageFormat kBonesOutsideHierarchy{
    "%s not under the hierarchy's frame (the first: frame %u, entry %u, bone %s on frame %u): "
    "engines leave such bones behind when that frame moves",
    224};

// Atomics and lights.
inline constexpr MessageFormat kAtomicFrame{"atomic %u names frame %u, but the clump has %s", 96};
inline constexpr MessageFormat kAtomicGeometry{"atomic %u names geometry %u, but the clump has %s",
                                               96};
inline constexpr MessageFormat kLightFrame{"light %u names frame %u, but the clump has %s", 96};

}  // namespace checkmsg
