// SystemFont through GDI. Built on Windows only.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "pictures/system_font.h"
#include "stream/file_system.h"

namespace {

// GetFontData's name for the whole of a font collection ("ttcf", as a table tag is read).
constexpr DWORD kCollection = 0x66637474;

// The bytes of the font file behind the font selected into `dc`: the whole collection when
// it is one, since the offsets inside a face of a collection count from the collection's
// start.
bool fontFileData(HDC dc, std::vector<unsigned char>& data) {
    for (const DWORD table : {kCollection, DWORD{0}}) {
        const DWORD size = GetFontData(dc, table, 0, nullptr, 0);
        if (size == GDI_ERROR || size == 0) {
            continue;
        }
        data.resize(size);
        if (GetFontData(dc, table, 0, data.data(), size) == size) {
            return true;
        }
    }
    data.clear();
    return false;
}

}  // namespace

bool findSystemFont(SystemFont& font) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return false;
    }
    const HFONT handle = CreateFontIndirectW(&metrics.lfMessageFont);
    const HDC dc = CreateCompatibleDC(nullptr);
    bool found = false;
    if (handle != nullptr && dc != nullptr) {
        const HGDIOBJ before = SelectObject(dc, handle);
        found = fontFileData(dc, font.data);
        SelectObject(dc, before);
    }
    if (dc != nullptr) {
        DeleteDC(dc);
    }
    if (handle != nullptr) {
        DeleteObject(handle);
    }
    font.family = fileSystem::narrowed(metrics.lfMessageFont.lfFaceName, -1);
    // The terminator that a length of -1 converts with.
    if (!font.family.empty() && font.family.back() == '\0') {
        font.family.pop_back();
    }
    font.faceIndex = -1;
    return found;
}
