#!/usr/bin/env python3
"""Checks that a screenshot shows the island: sky along the top and grass along the bottom.

    tools/island_picture.py FILE.png

Exits with 1, saying what it saw, when the top fifth is less than a third sky or the bottom third is less than
half grass; a menu, a dialog, the big map, a black or a blank picture all fail."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    at, idat, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
    step = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(b"".join(idat)), width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up, corner = previous[x], previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, step, rows


def share(rows, step, top, bottom, test):
    hits = total = 0
    for line in rows[top:bottom]:
        for x in range(0, len(line), step * 4):
            r, g, b = line[x], line[x + 1], line[x + 2]
            hits += test(r, g, b)
            total += 1
    return hits / max(total, 1)


if __name__ == "__main__":
    _, height, step, rows = read_png(sys.argv[1])
    sky = share(rows, step, 0, height // 5, lambda r, g, b: b > r + 20 and b >= g)
    grass = share(rows, step, height * 2 // 3, height, lambda r, g, b: g > r + 10 and g > b + 10)
    if sky < 1 / 3 or grass < 1 / 2:
        sys.exit(f"{sys.argv[1]} does not show the island: {sky:.0%} sky along the top, "
                 f"{grass:.0%} grass along the bottom")
