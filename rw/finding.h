// What a check of a clump finds, and how it counts what many elements of one array share.
#pragma once

#include <cstdint>
#include <string>

// Something that is legal in the stream but is known to trip readers (a warning), or that is
// wrong in the model (an error).
struct RwFinding {
    bool error = false;
    std::string text;
    // A warning of what goes wrong in the game itself and a converted model can carry: it is
    // culled while in view, a name is cut short, bones stay behind. The converter tells of
    // these as it tells of errors.
    bool inGame = false;
};

// Elements of one array that share a fault: how many, and the first with its value. Findings
// about many elements are one line made from it, so that a hostile file cannot print
// millions of lines.
struct RwTally {
    uint64_t count = 0;
    uint32_t first = 0;
    uint32_t value = 0;

    void add(uint32_t element, uint32_t what = 0) {
        if (count++ == 0) {
            first = element;
            value = what;
        }
    }
};
