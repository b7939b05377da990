// Writes the seed corpus of the inflate fuzz target into the folder given: zlib streams of
// the payload shapes of the decoder's tests at several levels and strategies, and a few
// hand-made streams, each behind the 4-byte output size the target reads.
#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures/bytes_file.h"
#include "fixtures/inflator_payloads.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace data = fixture::payload;

std::string folder;
unsigned written = 0;

// One seed: the declared size, then the deflate data.
void seed(uint32_t declared, const Bytes& deflate) {
    Bytes bytes;
    data::appendWord(bytes, declared);
    bytes.insert(bytes.end(), deflate.begin(), deflate.end());
    std::string path = folder + "/seed-" + std::to_string(written++);
    if (!fixture::writeBytes(path, bytes)) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

// The deflate data of zlib's stream (behind its two header bytes, trailer kept).
Bytes deflateOf(const Bytes& input, int level, int strategy) {
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, 15, 8, strategy);
    Bytes output(deflateBound(&stream, static_cast<uLong>(input.size())));
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
        std::fprintf(stderr, "deflate failed\n");
        std::exit(1);
    }
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return Bytes(output.begin() + 2, output.end());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    folder = argv[1];
    mkdir(folder.c_str(), 0777);

    const Bytes shapes[] = {data::text(12000), data::modelLike(6000), data::runs(15000),
                            data::random(600), Bytes{'a'}};
    const int settings[][2] = {{0, Z_DEFAULT_STRATEGY},
                               {1, Z_DEFAULT_STRATEGY},
                               {6, Z_DEFAULT_STRATEGY},
                               {9, Z_DEFAULT_STRATEGY},
                               {6, Z_FIXED},
                               {6, Z_HUFFMAN_ONLY},
                               {6, Z_RLE}};
    for (const Bytes& shape : shapes) {
        for (const auto& setting : settings) {
            Bytes deflate = deflateOf(shape, setting[0], setting[1]);
            uint32_t size = static_cast<uint32_t>(shape.size());
            seed(size, deflate);
            if (setting[0] == 6 && setting[1] == Z_DEFAULT_STRATEGY) {
                seed(size / 2, deflate);    // stops inside the data
                seed(size + 100, deflate);  // ends before the declared size
            }
        }
    }
    seed(5, {0x01, 0x05, 0x00, 0xfa, 0xff, 'h', 'e', 'l', 'l', 'o'});  // stored, at input end
    seed(36, {0x4b, 0x24, 0x02, 0x00, 0x00});  // last bit is the last byte's lowest
    seed(8, {0x07, 0, 0, 0, 0});               // block type 3
    std::printf("%u seeds in %s\n", written, folder.c_str());
    return 0;
}
