// The inputs of a run, which no output of the run may take the place of.
//
// A model container named like a model it holds (self.dff holding "self"), or a .dff given
// to dff2gltf under the name of its .glb, would otherwise be replaced by what was made of it,
// or by what another input of the run makes, before it is read. While an RsRunInputs lives,
// every output file (RsReplacingFileOutStream) whose place is one of its files, by the file
// system's identity (device and inode: the same file under a link or another hard link
// too), fails before anything is written: "PATH is an input of this run; not replaced".
//
// Runs nest: what a conversion names for its own input adds to what the program named for
// all of its inputs, and goes with it. An identity is held only while its run lasts, since a
// file system gives the inode of a removed file to the next new one.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class RsRunInputs {
  public:
    RsRunInputs();
    RsRunInputs(const RsRunInputs&) = delete;
    RsRunInputs& operator=(const RsRunInputs&) = delete;
    // Forgets its files; those of the runs around it stay.
    ~RsRunInputs();

    // Holds the file that `path` leads to; nothing when there is none (a missing file, "-"
    // for standard input).
    void add(const char* path);

    // Whether the file or link at `path` itself is an input of a run that lives.
    static bool holds(const char* path);

  private:
    // Of all runs that live, by device and file: a folder of thousands of inputs is looked
    // up for each of its outputs.
    using Held = std::multiset<std::pair<uint64_t, uint64_t>>;
    static Held& held();

    std::vector<Held::iterator> own;  // this run's files among them
};
