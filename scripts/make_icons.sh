#!/usr/bin/env bash
# Makes every icon file from the one drawing, data/icons/vorlen.svg:
#   data/icons/hicolor/NxN/apps/vorlen.png   the freedesktop theme icons, 16 to 256 px
#   app/vorlen_icon.xpm                      the 32 px window icon compiled into vorlen
#   app/vorlen.ico                           the Windows icon resource, 16, 32, 48, 256 px
# The results are committed, so that building needs no image tools; run this after
# changing the drawing. Needs rsvg-convert (Debian: librsvg2-bin) and python3.
#   scripts/make_icons.sh [ROOT]   writes below ROOT instead of the repository (for checks)
set -euo pipefail
repository=$(dirname "$(readlink -f "$0")")/..
root=$(readlink -m "${1:-$repository}")
cd "$repository"

svg=data/icons/vorlen.svg
mkdir -p "$root/app"
for size in 16 22 24 32 48 64 128 256; do
  dir=$root/data/icons/hicolor/${size}x${size}/apps
  mkdir -p "$dir"
  rsvg-convert --width "$size" --height "$size" "$svg" --output "$dir/vorlen.png"
done

# XPM knows only opaque and transparent pixels: a pixel at least half covered keeps its
# colour, the others become transparent.
python3 - "$root/data/icons/hicolor" "$root/app" <<'PYTHON'
import struct, sys, zlib

def read_rgba(path):
    """The pixels of an 8-bit RGBA, non-interlaced PNG (what rsvg-convert writes)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour, interlace) == (8, 6, 0), "expected 8-bit RGBA"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(row)
        prev = row
    return width, height, rows

theme, app = sys.argv[1], sys.argv[2]

def png_of(size):
    return "%s/%dx%d/apps/vorlen.png" % (theme, size, size)

def write_ico(target, sizes):
    """An icon file as Windows' own tools make them: the small sizes as 32-bit bitmaps with
    their transparency mask, which every reader takes, and 256 px as the PNG itself."""
    images = []
    for size in sizes:
        if size >= 256:
            images.append((size, open(png_of(size), "rb").read()))
            continue
        _, _, rows = read_rgba(png_of(size))
        # Bottom-up rows of BGRA, then the AND mask: one bit per pixel, set where
        # transparent, each row padded to 32 bits.
        colour = b"".join(bytes(row[4 * x + k] for x in range(size) for k in (2, 1, 0, 3))
                          for row in reversed(rows))
        mask_stride = ((size + 31) // 32) * 4
        mask = b""
        for row in reversed(rows):
            bits = bytearray(mask_stride)
            for x in range(size):
                if row[4 * x + 3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bytes(bits)
        # The header's height counts the colour and the mask rows together.
        header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0,
                             len(colour) + len(mask), 0, 0, 0, 0)
        images.append((size, header + colour + mask))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, data = b"", b""
    for size, image in images:
        # A size of 256 is written as 0.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image),
                               offset + len(data))
        data += image
    with open(target, "wb") as out:
        out.write(directory + entries + data)

write_ico(app + "/vorlen.ico", [16, 32, 48, 256])

source, target = png_of(32), app + "/vorlen_icon.xpm"
width, height, rows = read_rgba(source)
pixels = [[None if row[4 * x + 3] < 128 else "#%02X%02X%02X" % tuple(row[4 * x:4 * x + 3])
           for x in range(width)] for row in rows]
colours = sorted({p for line in pixels for p in line if p is not None})
# Printable characters that need no escaping in a C string; the space stands for None.
symbols = [chr(c) for c in range(33, 127) if chr(c) not in '"\\']
per_pixel = 1 if len(colours) < len(symbols) else 2
codes = {None: " " * per_pixel}
for i, colour in enumerate(colours):
    codes[colour] = (symbols[i] if per_pixel == 1 else
                     symbols[i // len(symbols)] + symbols[i % len(symbols)])
lines = ["%d %d %d %d" % (width, height, len(colours) + 1, per_pixel),
         "%s c None" % codes[None]]
lines += ["%s c %s" % (codes[c], c) for c in colours]
lines += ["".join(codes[p] for p in line) for line in pixels]
with open(target, "w") as out:
    out.write("/* XPM */\n")
    out.write("/* The window icon, made from data/icons/vorlen.svg by scripts/make_icons.sh. */\n")
    out.write("static const char* const vorlen_icon_xpm[] = {\n")
    out.write(",\n".join('"%s"' % line for line in lines))
    out.write("\n};\n")
PYTHON
