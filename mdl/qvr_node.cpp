/*
 * Converts one raw node record into a QvrNode; the record's links and skeleton offset are not
 * followed here.
 */
#include "mdl/qvr_node.h"

uint32_t QvrNode::Record::nameLength() const {
    return lengthUpToZero(nameCharacters(), kNameSize);
}

QvrNode QvrNode::fromRecord(const Record& record, int32_t parent) {
    QvrNode node;
    for (uint32_t row = 0; row < 4; ++row) {
        // Row 3, column 2 comes from byte 64 + 48 + 8 = 120.
        for (uint32_t column = 0; column < 3; ++column) {
            node.matrix[row][column] = record.matrix(row, column);
        }
    }
    node.parent = parent;
    // Orthonormal, and not marked as an identity (NodeData).
    node.flagsLow = 3;
    node.flagsHigh = 0;
    node.name = SizedString(record.nameCharacters(), record.nameLength());
    return node;
}
