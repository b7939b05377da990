#include "stream/inflator.h"

// Placeholder until the decoder lands: refuses every stream.
Inflator::Inflator(unsigned char* input, uint32_t size)
    : inputBuffer(input), inputCursor(input), inputEnd(input + size) {}

Inflator::~Inflator() {
    delete[] inputBuffer;
}

void Inflator::inflate(InflatorStream&) {
    throwMessage(msg::unknownBlockType);
}
