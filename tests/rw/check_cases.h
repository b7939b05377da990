// The findings of the check of a clump file (rw/clump_check.h, rw/section_walk.h), one
// hand-built file each: the fully populated fixture clump with one thing changed and nothing
// else wrong. dffinfo --check says each of them, and dff2gltf refuses exactly the errors,
// in the same words.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "rw/clump_section.h"
#include "tests/support/test_support.h"

struct CheckCase {
    const char* name;
    std::function<void(RwClumpSection&)> change;  // of fixture::fullClump()
    std::function<void(Bytes&)> patch;            // of its bytes, once written
    std::vector<std::string> findings;            // "error: TEXT" or "warning: TEXT", in order
};

void PrintTo(const CheckCase& row, std::ostream* out);

// The file of a row.
Bytes bytesOf(const CheckCase& row);

// Rows of one error each; of warnings only; of what is right, though the check once took it,
// or might take it, for wrong.
const std::vector<CheckCase>& checkErrorCases();
const std::vector<CheckCase>& checkWarningCases();
const std::vector<CheckCase>& checkRightCases();

// Where the first section of an id starts, by the walk of the section tree.
uint32_t offsetOf(const Bytes& bytes, uint32_t id);
// Sets the word at `offset` in the first section of `id` (offset 4 is the content size, 12
// the first word of the content).
void setWord(Bytes& bytes, uint32_t id, uint32_t offset, uint32_t value);
// Gives the first section of an id another content, and every section around it the size
// that follows.
void replaceContent(Bytes& bytes, uint32_t id, const Bytes& content);
