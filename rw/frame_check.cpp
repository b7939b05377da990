#include "rw/frame_check.h"

#include <algorithm>
#include <cmath>

#include "core/finding_text.h"
#include "rw/check_messages.h"
#include "rw/matrix_flags.h"

namespace {

// How far an inverse bind matrix times its frame's world matrix may stray from the identity:
// exporters write rounded matrices. The translation row may stray as much again for every
// unit its frame stands from the origin, where floats have fewer digits to spare.
constexpr float kBindTolerance = 1e-3f;

bool finite(const float* values, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

// Parents and bone ids are held unsigned in the tallies and maps. The cast brings back the stored
// sign, so a parent of -2, held as 4294967294, is shown as -2.
std::string signedText(uint32_t value) {
    return std::to_string(static_cast<int32_t>(value));
}

}  // namespace

void RwFrameCheck::frame(uint32_t index, const NodeData& record,
                         const RwFrameExtensionSection& extension) {
    if (record.parent == -1) {
        if (roots.size() < kRootsShown + 2) {
            roots.push_back(std::to_string(index));
        }
        ++rootCount;
    } else if (record.parent < 0 || static_cast<uint32_t>(record.parent) >= index) {
        badParents.add(index, static_cast<uint32_t>(record.parent));
    }
    parents.push_back(record.parent);
    if (!finite(&record.matrix[0][0], 12)) {
        nonFinite.add(index);
    } else {
        // The flags an engine takes the matrix for, against what the matrix is.
        const uint32_t claimed = record.flagsLow | uint32_t{record.flagsHigh} << 16;
        const uint32_t deserved =
            rwMatrixFlags(record.matrix) | (rwIsIdentity(record.matrix) ? kRwMatrixIdentity : 0);
        constexpr uint32_t kKnown = kRwMatrixNormal | kRwMatrixOrthogonal | kRwMatrixIdentity;
        if ((claimed & kKnown & ~deserved) != 0) {
            if (badFlags.count == 0) {
                firstDeserved = deserved;
            }
            badFlags.add(index, claimed);
        }
    }
    const RwAnimationSection* bone = extension.animation.get();
    if (bone == nullptr) {
        return;
    }
    boneFrames.emplace(static_cast<uint32_t>(bone->nodeId), index);
    hierarchy(index, bone->hierarchy);
    // Importers name bones by their frames, so two bones of one name become one, or get
    // renamed.
    if (extension.name.isPresent()) {
        const std::string text = nameText(*extension.name);
        const auto inserted = boneNames.emplace(std::hash<std::string>()(text), index);
        if (!inserted.second) {
            if (sameNames.count == 0) {
                firstSameName = text;
            }
            sameNames.add(index, inserted.first->second);
        }
    }
}

void RwFrameCheck::hierarchy(uint32_t index,
                             const DataArray<StaticVector<unsigned int, 3>>& bones) {
    const uint32_t count = bones.getCount();
    // The first bone list that is not empty becomes the skeleton. Its ids are kept in entry order,
    // since bindMismatches() takes bone i of a skin to be entry i.
    if (count != 0 && skeleton.empty()) {
        skeleton.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            skeleton.push_back(bones.getData()[i].values[0]);
        }
    }
    // Made anew for each list, so an id counts as repeated only within one frame's list.
    std::unordered_map<uint32_t, uint32_t> entryOfId;
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned int* entry = bones.getData()[i].values;
        // Kept until finish(), because the frame with this id may not have been seen yet.
        entries.push_back({index, i, entry[0]});
        // Readers look up a bone's matrices by this index.
        if (entry[1] >= count) {
            if (pastEntries.count == 0) {
                // The tally has room for the frame and the entry only, so the index itself is kept
                // beside it.
                firstPastIndex = entry[1];
            }
            pastEntries.add(index, i);
        }
        // With ids 4, 7, 4, entry 2 is counted and entry 0 is remembered as the earlier one.
        const auto inserted = entryOfId.emplace(entry[0], i);
        if (!inserted.second) {
            if (idsTwice.count == 0) {
                firstEarlierEntry = inserted.first->second;
                firstIdTwice = entry[0];
            }
            idsTwice.add(index, i);
        }
    }
}

// Works out the matrices on the first call and returns the same ones afterwards, whatever records
// are passed then. The records must therefore be complete at the first call. One pass is enough,
// as a parent's matrix is finished before its child needs it.
const std::vector<RwFrameCheck::Affine>& RwFrameCheck::worlds(
    const DataContainer<NodeData>& records) {
    if (worldsMade) {
        return worldMatrices;
    }
    worldsMade = true;
    const uint32_t count = records.getCount();
    worldMatrices.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const NodeData& record = records.getData()[i];
        Affine& world = worldMatrices[i];
        const float* local = &record.matrix[0][0];
        // A parent that is not an earlier frame is an error of its own; such a frame is taken
        // for a root.
        if (record.parent < 0 || static_cast<uint32_t>(record.parent) >= i) {
            std::copy(local, local + 12, world.begin());
            continue;
        }
        const Affine& parent = worldMatrices[static_cast<uint32_t>(record.parent)];
        // Local matrix times parent, with vectors as rows: rows 0 to 2 are the axes and row 3 the
        // translation, which adds the parent's own. A local translation of (1, 0, 0) under an
        // unrotated parent at (5, 0, 0) gives 1 * 1 + 5 = 6 in x.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 3; ++column) {
                float sum = row == 3 ? parent[9 + column] : 0.0f;
                for (int k = 0; k < 3; ++k) {
                    sum += local[3 * row + k] * parent[3 * k + column];
                }
                world[3 * row + column] = sum;
            }
        }
    }
    return worldMatrices;
}

RwTally RwFrameCheck::bindMismatches(const RwSkinSection& skin,
                                     const DataContainer<NodeData>& records) {
    RwTally mismatches;
    // Bones beyond either the skin or the skeleton have no partner and are left out. Without any
    // bone list the result is empty.
    const auto bones = static_cast<uint32_t>(
        std::min<uint64_t>(skin.inverseBoneMatrices.getCount(), skeleton.size()));
    for (uint32_t bone = 0; bone < bones; ++bone) {
        const auto frame = boneFrames.find(skeleton[bone]);
        // A bone whose id has no frame cannot be compared; finish() reports such ids. The second
        // test keeps the index inside the world matrices.
        if (frame == boneFrames.end() || frame->second >= records.getCount()) {
            continue;
        }
        const Affine& world = worlds(records)[frame->second];
        // The matrix as 4 rows of 4; the fourth column is (0, 0, 0, 1) in an affine map, and
        // what it holds is not used.
        const float* inverse = skin.inverseBoneMatrices.getData()[bone].values;
        // Numbers that are not finite cannot be compared with the identity; the stored ones have
        // their own warnings.
        if (!finite(inverse, 16) || !finite(world.data(), 12)) {
            continue;
        }
        // The largest distance along one axis, but at least 1. For a frame at (250, 3, -10) the
        // translation row may be off by 0.25, the other rows by 0.001.
        float reach = 1.0f;
        for (int column = 0; column < 3; ++column) {
            reach = std::max(reach, std::fabs(world[9 + column]));
        }
        bool inverts = true;
        for (int row = 0; row < 4 && inverts; ++row) {
            for (int column = 0; column < 3; ++column) {
                // Multiplies the inverse by the world matrix. The inverse steps by 4 floats a row
                // and the world matrix by 3, so the strides differ.
                float sum = row == 3 ? world[9 + column] : 0.0f;
                for (int k = 0; k < 3; ++k) {
                    sum += inverse[4 * row + k] * world[3 * k + column];
                }
                const float identity = row == column ? 1.0f : 0.0f;
                const float tolerance = row == 3 ? kBindTolerance * reach : kBindTolerance;
                // Negated so that a NaN from an overflowing product counts as a mismatch. The flag
                // also ends the row loop, so a bone is counted once.
                if (!(std::fabs(sum - identity) <= tolerance)) {
                    inverts = false;
                    break;
                }
            }
        }
        if (!inverts) {
            mismatches.add(bone, frame->second);
        }
    }
    return mismatches;
}

RwTally RwFrameCheck::bonesOutsideTheirHierarchy(uint32_t& firstId, uint32_t& firstFrame) const {
    RwTally outside;
    if (entries.empty()) {
        return outside;
    }
    // Each frame's place in a walk of the trees, depth first: a frame is below another when
    // the walk reaches it after entering that one and before leaving it. A parent that is
    // not an earlier frame is an error of its own; such a frame is walked as a root, and
    // where it and the frames below it belong is not known.
    constexpr uint32_t kNone = UINT32_MAX;
    const auto count = static_cast<uint32_t>(parents.size());
    const auto parentOf = [&](uint32_t frame) {
        const int32_t parent = parents[frame];
        return parent >= 0 && static_cast<uint32_t>(parent) < frame ? static_cast<uint32_t>(parent)
                                                                    : kNone;
    };
    std::vector<uint32_t> nextChild(count, kNone);
    std::vector<uint32_t> nextSibling(count, kNone);
    std::vector<bool> unplaced(count);
    for (uint32_t frame = 0; frame < count; ++frame) {
        const uint32_t parent = parentOf(frame);
        unplaced[frame] = parent == kNone ? parents[frame] != -1 : unplaced[parent];
    }
    for (uint32_t frame = count; frame-- > 0;) {
        const uint32_t parent = parentOf(frame);
        if (parent != kNone) {
            nextSibling[frame] = nextChild[parent];
            nextChild[parent] = frame;
        }
    }
    std::vector<uint32_t> enter(count);
    std::vector<uint32_t> leave(count);
    uint32_t clock = 0;
    for (uint32_t root = 0; root < count; ++root) {
        if (parentOf(root) != kNone) {
            continue;
        }
        enter[root] = clock++;
        uint32_t frame = root;
        while (true) {
            const uint32_t child = nextChild[frame];
            if (child != kNone) {
                nextChild[frame] = nextSibling[child];
                enter[child] = clock++;
                frame = child;
                continue;
            }
            leave[frame] = clock;
            if (frame == root) {
                break;
            }
            frame = parentOf(frame);
        }
    }
    for (const HierarchyEntry& entry : entries) {
        const auto bone = boneFrames.find(entry.id);
        if (entry.frame >= count || bone == boneFrames.end() || bone->second >= count) {
            continue;  // a bone without a frame is told of on its own
        }
        const uint32_t frame = bone->second;
        if (unplaced[frame] || unplaced[entry.frame]) {
            continue;
        }
        if (enter[frame] < enter[entry.frame] || enter[frame] >= leave[entry.frame]) {
            if (outside.count == 0) {
                firstId = entry.id;
                firstFrame = frame;
            }
            outside.add(entry.frame, entry.entry);
        }
    }
    return outside;
}

void RwFrameCheck::finish(uint32_t count, std::vector<RwFinding>& findings) const {
    if (count == 0) {
        findings.push_back({false, said(checkmsg::kNoFrames)});
        return;
    }
    const std::string firstParent = signedText(badParents.value);
    if (badParents.count == 1) {
        findings.push_back(
            {true, said(checkmsg::kBadParent, badParents.first, firstParent.c_str())});
    } else if (badParents.count > 1) {
        findings.push_back(
            {true, said(checkmsg::kBadParents, std::to_string(badParents.count).c_str(),
                        badParents.first, firstParent.c_str())});
    }
    if (nonFinite.count == 1) {
        findings.push_back({false, said(checkmsg::kFrameMatrixNotFinite, nonFinite.first)});
    } else if (nonFinite.count > 1) {
        findings.push_back({false, said(checkmsg::kFrameMatricesNotFinite,
                                        std::to_string(nonFinite.count).c_str(), nonFinite.first)});
    }
    if (flagsWords && badFlags.count != 0) {
        findings.push_back({true, said(checkmsg::kFrameFlags,
                                       counted(badFlags.count, "frame's flags word claims",
                                               "frames' flags words claim")
                                           .c_str(),
                                       badFlags.first, badFlags.value, firstDeserved)});
    }
    if (rootCount > 1) {
        // The roots after the first, whose trees engines leave behind.
        std::vector<std::string> shown(roots.begin() + 1,
                                       roots.begin() + std::min(roots.size(), kRootsShown + 1));
        if (rootCount - 1 > kRootsShown) {
            shown.push_back("...");
        }
        const std::string under = (rootCount == 2 ? "root " : "roots ") + joined(shown);
        findings.push_back({false, said(checkmsg::kSeveralRoots, under.c_str())});
    }
    if (sameNames.count == 1) {
        findings.push_back({false, said(checkmsg::kSameBoneName, sameNames.value, sameNames.first,
                                        quotedText(firstSameName).c_str())});
    } else if (sameNames.count > 1) {
        findings.push_back(
            {false, said(checkmsg::kSameBoneNames, std::to_string(sameNames.count).c_str(),
                         sameNames.value, sameNames.first, quotedText(firstSameName).c_str())});
    }
    if (pastEntries.count != 0) {
        findings.push_back({true, said(checkmsg::kHierarchyIndexPastEntries,
                                       counted(pastEntries.count, "bone hierarchy entry has",
                                               "bone hierarchy entries have")
                                           .c_str(),
                                       pastEntries.first, pastEntries.value, firstPastIndex)});
    }
    if (idsTwice.count != 0) {
        findings.push_back({true, said(checkmsg::kHierarchyIdTwice,
                                       counted(idsTwice.count, "bone hierarchy entry has",
                                               "bone hierarchy entries have")
                                           .c_str(),
                                       idsTwice.first, firstEarlierEntry, idsTwice.value,
                                       signedText(firstIdTwice).c_str())});
    }
    RwTally withoutFrame;
    uint32_t firstId = 0;
    uint32_t firstEntry = 0;
    for (const HierarchyEntry& entry : entries) {
        if (boneFrames.count(entry.id) == 0) {
            if (withoutFrame.count == 0) {
                firstId = entry.id;
                firstEntry = entry.entry;
            }
            withoutFrame.add(entry.frame);
        }
    }
    if (withoutFrame.count != 0) {
        findings.push_back(
            {false, said(checkmsg::kHierarchyIdWithoutFrame,
                         counted(withoutFrame.count, "bone hierarchy entry names a bone id",
                                 "bone hierarchy entries name bone ids")
                             .c_str(),
                         withoutFrame.first, firstEntry, signedText(firstId).c_str())});
    }
    uint32_t outsideId = 0;
    uint32_t outsideFrame = 0;
    const RwTally outside = bonesOutsideTheirHierarchy(outsideId, outsideFrame);
    if (outside.count != 0) {
        findings.push_back(
            {false,
             said(checkmsg::kBonesOutsideHierarchy,
                  counted(outside.count, "bone hierarchy entry names a bone",
                          "bone hierarchy entries name bones")
                      .c_str(),
                  outside.first, outside.value, signedText(outsideId).c_str(), outsideFrame),
             true});
    }
}
