#include "core/file_names.h"

#include <cstring>
#include <string>

#include "core/eight_bit_text.h"
#include "core/file_paths.h"

namespace {

// The bytes of Windows-1252 that stand for no character.
bool unassignedInWindows1252(unsigned char byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// What Windows refuses in a name, or reads as a separator.
bool refusedByWindows(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || std::strchr("/\\<>:\"|?*", byte) != nullptr;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether the UTF-8 text is, in any case, a name Windows keeps for a device.
bool isDeviceName(const std::string& part) {
    std::string name;
    for (char c : part) {
        name += upper(c);
    }
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (name == device) {
            return true;
        }
    }
    if (name.compare(0, 3, "COM") != 0 && name.compare(0, 3, "LPT") != 0) {
        return false;
    }
    const std::string number = name.substr(3);
    // Windows counts the superscript digits as digits here.
    return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

}  // namespace

RsString outputFileNameFor(const RsString& modelName, const char* extension) {
    std::string bytes = modelName.text();
    for (char& c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (unassignedInWindows1252(byte) || refusedByWindows(byte)) {
            c = '_';
        }
    }
    for (size_t end = bytes.size(); end > 0 && (bytes[end - 1] == '.' || bytes[end - 1] == ' ');
         --end) {
        bytes[end - 1] = '_';
    }
    std::string name = windows1252ToUtf8(bytes.c_str());
    const size_t dot = name.find('.');
    const size_t partEnd = dot == std::string::npos ? name.size() : dot;
    if (isDeviceName(name.substr(0, partEnd))) {
        name.insert(partEnd, "_");
    }
    name += '.';
    name += extension;
    return RsString(name.c_str());
}

RsString outputPathFor(const char* directory, const RsString& modelName, const char* extension) {
    const RsString fileName = outputFileNameFor(modelName, extension);
    if (directory == nullptr || *directory == '\0') {
        return fileName;
    }
    // "%s/%s" as the window has always made it; '/' serves Windows too, and what the
    // programs print of it has the platform's own separators.
    const std::string folder = directory;
    return RsString(
        (isPathSeparator(folder.back()) ? folder + fileName.text() : folder + "/" + fileName.text())
            .c_str());
}

RsString besideModelPath(const RsString& modelPath, const char* extension) {
    std::string path = modelPath.text();
    const std::string modelEnd = std::string(".") + kModelExtension;
    if (path.size() >= modelEnd.size() &&
        path.compare(path.size() - modelEnd.size(), modelEnd.size(), modelEnd) == 0) {
        path.resize(path.size() - modelEnd.size());
    }
    path = path + "." + extension;
    return RsString(path.c_str());
}

std::string outputNameOfModelFile(const std::string& path, const char* extension) {
    std::string name = path.substr(fileNameStart(path));
    const std::string modelEnd = std::string(".") + kModelExtension;
    if (hasExtension(name, modelEnd.c_str())) {
        name.resize(name.size() - modelEnd.size());
    } else {
        name = fileStem(name);
    }
    return name + "." + extension;
}
