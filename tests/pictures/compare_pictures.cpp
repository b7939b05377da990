// compare_pictures EXPECTED.png ACTUAL.png MAX_PER_MILLE: how far a picture of the Windows
// build is from the Linux build's, for scripts/windows.sh. Prints "N of M pixels differ, by
// at most D" and exits with 0 when the sizes agree and at most MAX_PER_MILLE of every
// thousand pixels differ (in any channel, by any amount), 1 otherwise, 2 when a file does
// not read.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/pictures/png_reading.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: compare_pictures EXPECTED.png ACTUAL.png MAX_PER_MILLE\n");
        return 2;
    }
    const PngFile expected = readPng(argv[1]);
    const PngFile actual = readPng(argv[2]);
    for (const PngFile* png : {&expected, &actual}) {
        if (!png->read) {
            std::fprintf(stderr, "compare_pictures: %s is no PNG file\n",
                         argv[png == &expected ? 1 : 2]);
            return 2;
        }
    }
    const RgbaImage& a = expected.image;
    const RgbaImage& b = actual.image;
    if (a.width != b.width || a.height != b.height || expected.alpha != actual.alpha) {
        std::printf("%u x %u pixels%s, not %u x %u%s\n", b.width, b.height,
                    actual.alpha ? " with alpha" : "", a.width, a.height,
                    expected.alpha ? " with alpha" : "");
        return 1;
    }
    size_t differing = 0;
    int largest = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        bool differs = false;
        for (size_t c = 0; c < 4; ++c) {
            const int difference = std::abs(int{a.pixels[i + c]} - int{b.pixels[i + c]});
            differs = differs || difference != 0;
            largest = difference > largest ? difference : largest;
        }
        differing += differs;
    }
    const size_t total = size_t{a.width} * a.height;
    std::printf("%zu of %zu pixels differ, by at most %d\n", differing, total, largest);
    return differing * 1000 <= total * std::strtoul(argv[3], nullptr, 10) ? 0 : 1;
}
