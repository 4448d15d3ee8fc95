#!/usr/bin/env python3
"""Draws the page's icon (blocks, a ball, the puck) as SVG and as PNGs of the sizes the web
app manifest lists, into the folder given. Plain Python: shapes sampled several times per pixel."""
import struct
import sys
import zlib

BACKGROUND = (0x12, 0x12, 0x2A)
# (x, y, width, height, corner radius, colour) on a 100 x 100 board
SHAPES = [
    (14, 16, 20, 9, 2, (0xFF, 0x5F, 0x7E)), (40, 16, 20, 9, 2, (0xFF, 0xB3, 0x47)), (66, 16, 20, 9, 2, (0xFF, 0x5F, 0x7E)),
    (14, 29, 20, 9, 2, (0x9B, 0x7B, 0xFF)), (40, 29, 20, 9, 2, (0x5F, 0xD3, 0xFF)), (66, 29, 20, 9, 2, (0x9B, 0x7B, 0xFF)),
    (27, 80, 46, 8, 4, (0x5F, 0xD3, 0xFF)),  # the puck
]
BALL = (58, 60, 6, (0xF4, 0xF4, 0xFF))  # centre x, centre y, radius, colour
CORNER = 18  # radius of the board's rounded corners, where an icon shows them


def svg():
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">',
             '<rect width="100" height="100" rx="%d" fill="#%02x%02x%02x"/>' % ((CORNER,) + BACKGROUND)]
    for x, y, w, h, r, c in SHAPES:
        parts.append('<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="#%02x%02x%02x"/>' % ((x, y, w, h, r) + c))
    cx, cy, r, c = BALL
    parts.append('<circle cx="%d" cy="%d" r="%d" fill="#%02x%02x%02x"/>' % ((cx, cy, r) + c))
    parts.append('</svg>')
    return '\n'.join(parts) + '\n'


def inside_round_rect(px, py, x, y, w, h, r):
    if px < x or py < y or px > x + w or py > y + h:
        return False
    nx = min(max(px, x + r), x + w - r)
    ny = min(max(py, y + r), y + h - r)
    return (px - nx) ** 2 + (py - ny) ** 2 <= r * r


def colour_at(px, py):
    cx, cy, r, c = BALL
    if (px - cx) ** 2 + (py - cy) ** 2 <= r * r:
        return c
    for x, y, w, h, rr, c in SHAPES:
        if inside_round_rect(px, py, x, y, w, h, rr):
            return c
    return BACKGROUND  # full-bleed: the platform rounds or masks the corners itself


def png(size, rounded=False):
    """Full-bleed RGB; `rounded`: RGBA with the board's corners rounded as in the SVG and
    transparent outside them, as desktop icons are."""
    rows = []
    n = 4 if size <= 256 else 2  # large icons have more pixels at every edge already
    for j in range(size):
        row = bytearray([0])
        for i in range(size):
            acc = [0, 0, 0]
            covered = 0
            for sj in range(n):
                for si in range(n):
                    px = (i + (si + 0.5) / n) * 100.0 / size
                    py = (j + (sj + 0.5) / n) * 100.0 / size
                    if rounded and not inside_round_rect(px, py, 0, 0, 100, 100, CORNER):
                        continue
                    c = colour_at(px, py)
                    acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]
                    covered += 1
            row += bytes(v // covered for v in acc) if covered else bytes(3)
            if rounded:
                row.append(covered * 255 // (n * n))  # alpha: how much of the pixel the board covers
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    colour_type = 6 if rounded else 2  # RGB, or RGB and alpha
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, colour_type, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))


def main(out):
    with open(out + '/icon.svg', 'w') as f:
        f.write(svg())
    for size in (192, 512):
        with open('%s/icon-%d.png' % (out, size), 'wb') as f:
            f.write(png(size))


if __name__ == '__main__':
    main(sys.argv[1])
