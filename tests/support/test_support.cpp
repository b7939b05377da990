#include "tests/support/test_support.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/messages.h"
#include "core/rs_failure.h"
#include "core/serializable.h"

Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    int high = -1;
    for (char c : hex) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            continue;
        }
        int value = std::isdigit(static_cast<unsigned char>(c))
                        ? c - '0'
                        : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        if (value < 0 || value > 15) {
            throw std::invalid_argument("bad hex digit in " + hex);
        }
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + value));
            high = -1;
        }
    }
    if (high >= 0) {
        throw std::invalid_argument("odd number of hex digits in " + hex);
    }
    return bytes;
}

std::string toHex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) {
            text += (i % 4 == 0) ? "  " : " ";
        }
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

Bytes u32s(std::initializer_list<uint32_t> words) {
    Bytes bytes;
    for (uint32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(word >> shift));
        }
    }
    return bytes;
}

Bytes f32s(std::initializer_list<float> values) {
    Bytes bytes;
    for (float value : values) {
        uint32_t word;
        std::memcpy(&word, &value, 4);
        Bytes one = u32s({word});
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

Bytes textBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes dataBytes(const SerializableObject& array) {
    MemoryOutStream out;
    array.writeData(out);
    return out.bytes();
}

Bytes faceBytes(uint16_t second, uint16_t first, uint16_t material, uint16_t third) {
    Bytes bytes;
    for (uint16_t index : {second, first, material, third}) {
        bytes.push_back(static_cast<uint8_t>(index));
        bytes.push_back(static_cast<uint8_t>(index >> 8));
    }
    return bytes;
}

void MemoryOutStream::write(const void* data, uint32_t count) {
    ++calls;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    written.insert(written.end(), bytes, bytes + count);
}

void MemoryInStream::read(void* buffer, uint32_t count) {
    if (count == 0 || position > content.size() || content.size() - position < count) {
        throwMessage(msg::kReadFailed, static_cast<unsigned>(count));
    }
    std::memcpy(buffer, content.data() + position, count);
    position += count;
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vorlen-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    root = buffer.data();
}

namespace {

void removeTree(const std::string& path) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) {
        return;
    }
    if (S_ISDIR(status.st_mode)) {
        if (DIR* dir = opendir(path.c_str())) {
            while (dirent* entry = readdir(dir)) {
                std::string name = entry->d_name;
                if (name != "." && name != "..") {
                    removeTree(path + "/" + name);
                }
            }
            closedir(dir);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

}  // namespace

TempDir::~TempDir() {
    removeTree(root);
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

std::vector<std::string> folderEntries(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

std::string thrownText(const std::function<void()>& action, bool withCause) {
    try {
        action();
    } catch (const RsFailure& failure) {
        const std::string text = failure.text();
        return withCause ? text + " (" + failure.cause().text() + ")" : text;
    } catch (const RsString& message) {
        return message.text();
    } catch (...) {
        ADD_FAILURE() << "threw something other than an RsString";
        return "<not an RsString>";
    }
    ADD_FAILURE() << "threw nothing";
    return "<nothing thrown>";
}

}  // namespace

std::string thrownMessage(const std::function<void()>& action) {
    return thrownText(action, false);
}

std::string thrownFailure(const std::function<void()>& action) {
    return thrownText(action, true);
}

void PrintTo(const RsString& text, std::ostream* out) {
    *out << '"' << text.text() << '"';
}
