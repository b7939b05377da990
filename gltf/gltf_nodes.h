// GltfNodes: the frames of a clump as the asset's nodes, node i for frame i, under its
// parent's node, named as the file names are (the bytes read as Windows-1252), each with the
// translation, rotation and scale of its frame's nearest rotation with scale
// (node_transform.h). What a node cannot hold of its frame is its residual, which the meshes
// on it are baked with and the joints' inverse bind matrices make up for, so that everything
// lands where RenderWare puts it. A frame whose matrix is not finite is a node in its
// parent's place.
//
// The nodes also know the bones: the bone id each frame carries, and the first bone hierarchy
// with the frame that holds it.
#pragma once

#include <tiny_gltf.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/element_types.h"
#include "gltf/node_transform.h"
#include "rw/finding.h"

class RwFrameExtensionSection;

class GltfNodes {
  public:
    GltfNodes(tinygltf::Model& asset, std::vector<std::string>& warnings);

    // Frames in order, each after its parent.
    void addFrame(uint32_t index, const NodeData& record, const RwFrameExtensionSection& extension);
    // Once the frames are in: what they became otherwise than stored, said once for all.
    void finishFrames();

    uint32_t frameCount() const { return frames; }
    // Appends a node below `parent` (-1: none); returns its index.
    int addNode(tinygltf::Node node, int parent);
    int parentOf(int node) const { return parents[static_cast<size_t>(node)]; }
    // The frames without a parent; a node of theirs hung under another (a root above them
    // all, which the world matrices leave out).
    std::vector<int> frameRoots() const;
    void setParent(int node, int parent) { parents[static_cast<size_t>(node)] = parent; }
    // Hangs every node under its parent; returns the roots, in order. A node that would say
    // nothing at all gets an explicit place, since glTF has no empty node object.
    std::vector<int> linkChildren();

    // What the node of a frame does not hold of it: null when nothing.
    const Linear3* residualOf(uint32_t frame) const;
    // The world matrix of a node as glTF composes it, without the z-up root.
    const Affine3& worldOf(int node) const { return worlds[static_cast<size_t>(node)]; }

    // The frame that carries a bone id, or -1.
    int frameOfBone(int32_t boneId) const;
    // The frame of the first bone hierarchy, or -1 when no frame holds one; its entries' ids.
    int32_t hierarchyFrame() const { return hierarchy; }
    const std::vector<int32_t>& hierarchyIds() const { return ids; }

    // The deepest node that is each of the nodes or above it; -1 when they lie under
    // different roots.
    int commonRoot(const std::vector<int>& nodes) const;

  private:
    tinygltf::Model& model;
    std::vector<std::string>& warnings;
    uint32_t frames = 0;
    std::vector<int> parents;                        // per node, -1 for a root
    std::vector<Affine3> worlds;                     // per node
    std::map<uint32_t, Linear3> residuals;           // frame: what its node does not hold
    std::multimap<int32_t, uint32_t> framesOfBones;  // bone id: frame
    int32_t hierarchy = -1;
    std::vector<int32_t> ids;
    RwTally sheared;    // frames whose residual is more than float drift
    RwTally notFinite;  // frames whose matrix is not finite
};
