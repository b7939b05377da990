#include "tests/support/test_support.h"

#ifdef _WIN32
// psapi.h needs the declarations of windows.h before it.
// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on
#else
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "core/rs_failure.h"
#include "core/serializable.h"

// `high` holds the first digit of a pair, or -1 between bytes. Whitespace is skipped without
// touching it, so a pair may even be split: "7 e" gives 0x7E, from 7 * 16 + 14. A digit still
// waiting at the end means an odd count.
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

// Two spaces stand before every fourth byte, one before the others: five bytes read "00 01 02 03
// 04". fromHex() takes the result back, since it skips whitespace.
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
        // Shifting puts the low byte first whatever the host's byte order: 0x0102 becomes 02 01 00
        // 00.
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
        // Copies the bit pattern, where a cast would convert the value: 1.0f is the word
        // 0x3F800000, stored as 00 00 80 3f.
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
    // Counts calls, not bytes: a write of 0 bytes still adds one.
    ++calls;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    written.insert(written.end(), bytes, bytes + count);
}

Bytes readAll(RsInStream& in) {
    Bytes bytes(in.size() - in.tell());
    // A stream already at its end gives an empty result without a read call.
    if (!bytes.empty()) {
        in.read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    return bytes;
}

namespace fs = std::filesystem;

namespace {

// Paths are 8-bit texts in UTF-8, as the program's own file layer takes them: on Windows a
// narrow path would go through the ANSI code page and lose what it cannot hold.
fs::path nativePath(const std::string& path) {
    return fs::u8path(path);
}

}  // namespace

TempDir::TempDir() {
    // The system's temporary folder: TMPDIR on POSIX systems, TMP or TEMP on Windows.
    const fs::path base = fs::temp_directory_path();
    // The clock is mixed in because the standard lets random_device return the same sequence in
    // each run.
    std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        // 12 characters of prefix, 12 hex digits from the 48-bit mask and the terminator make 25,
        // within the 32 of `name`.
        std::snprintf(name, sizeof name, "vorlen-test-%012llx",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        std::error_code error;
        // Created, not found: a folder that exists already belongs to someone else.
        if (fs::create_directory(base / name, error)) {
            root = (base / name).u8string();
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    // Links inside are removed, never followed.
    std::error_code error;
    // The error_code form reports failure without a filesystem_error, which would end the program
    // if it left a destructor.
    fs::remove_all(nativePath(root), error);
}

long peakResidentKilobytes() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    // Windows counts in bytes, hence the division; Linux gives ru_maxrss in kilobytes already.
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

void makeFolder(const std::string& path) {
    // An existing folder makes create_directory return false, which is an error here; a missing
    // parent makes it throw its own filesystem_error.
    if (!fs::create_directory(nativePath(path))) {
        throw std::runtime_error("cannot make the folder " + path);
    }
}

// `previous` is saved before the change. If the change throws, no destructor runs and none is
// needed. The current folder belongs to the whole process, so nested objects must end in reverse
// order, as scopes do.
CurrentFolder::CurrentFolder(const std::string& path) : previous(fs::current_path().u8string()) {
    fs::current_path(nativePath(path));
}

CurrentFolder::~CurrentFolder() {
    std::error_code error;
    fs::current_path(nativePath(previous), error);
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(nativePath(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed open: the stream is then in a failed state and the write does nothing.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

Bytes readFile(const std::string& path) {
    std::ifstream in(nativePath(path), std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    // Stream buffer iterators take raw characters, so bytes that look like whitespace are kept.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True for folders too; a path that cannot be examined counts as absent.
bool fileExists(const std::string& path) {
    std::error_code error;
    return fs::exists(nativePath(path), error);
}

std::vector<std::string> folderEntries(const std::string& path) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list, not an exception.
    for (fs::directory_iterator entry(nativePath(path), error), end; !error && entry != end;
         entry.increment(error)) {
        names.push_back(entry->path().filename().u8string());
    }
    // Directory order is unspecified. Sorting compares bytes, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> namedEntries(const std::string& path) {
    std::vector<std::string> names;
    for (const std::string& name : folderEntries(path)) {
        if (name.front() != '.') {
            names.push_back(name);
        }
    }
    return names;
}

namespace {

std::string thrownText(const std::function<void()>& action, bool withCause) {
    try {
        // Handlers are tried in order, so the more specific RsFailure must come before RsString
        // for its cause to be reachable.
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
    // ADD_FAILURE does not stop the test, so a placeholder goes back to the caller's comparison.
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

InputDamage thrownDamage(const std::function<void()>& action) {
    try {
        action();
    } catch (const RsFailure& failure) {
        return failure.damage();
    } catch (const RsString&) {
        return {};
    } catch (...) {
        ADD_FAILURE() << "threw something other than an RsString";
        return {};
    }
    ADD_FAILURE() << "threw nothing";
    return {};
}

// googletest finds this by argument-dependent lookup and uses it to show an RsString in failure
// messages.
void PrintTo(const RsString& text, std::ostream* out) {
    *out << '"' << text.text() << '"';
}

#ifdef _WIN32
namespace {

// The system's text for a Windows error, as one line without its full stop.
std::string windowsText(DWORD code) {
    wchar_t text[512];
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, 512, nullptr);
    // One UTF-16 unit needs at most 3 bytes of UTF-8 (a surrogate pair takes 4 for two units), so
    // this always suffices; the resize then cuts it to the length written.
    std::string utf8(static_cast<size_t>(length) * 3, '\0');
    utf8.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length),
                                                        &utf8[0], static_cast<int>(utf8.size()),
                                                        nullptr, nullptr)));
    while (!utf8.empty() && std::strchr("\r\n .", utf8.back()) != nullptr) {
        utf8.pop_back();
    }
    return utf8;
}

}  // namespace

std::string noSuchFileReason() {
    return windowsText(ERROR_FILE_NOT_FOUND);
}

std::string noSuchFolderReason() {
    return windowsText(ERROR_PATH_NOT_FOUND);
}
#else
// Asks the C library for its wording, so expected texts follow the system the tests run on.
std::string noSuchFileReason() {
    return std::strerror(ENOENT);
}

std::string noSuchFolderReason() {
    return std::strerror(ENOENT);
}
#endif
