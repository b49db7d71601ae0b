"""The two 15 x 15 icons of the attribute and favourites pages, drawn by us.

Writes data/details/arrow_200.gif (the add icon: an orange arrow pointing right) and data/details/button_prvs.gif
(the remove icon: a grey-red arrow pointing left), GIF89a with a four-colour palette and a transparent background.
A comment block pads each file to 255 bytes. Run: python3 datagen/icons.py
"""

import os
import struct

SIZE = 15

# 0 transparent background, 1 fill, 2 outline, 3 white highlight
ADD_PALETTE = [(255, 255, 255), (254, 160, 16), (196, 104, 0), (255, 255, 255)]
REMOVE_PALETTE = [(255, 255, 255), (224, 96, 80), (160, 40, 32), (255, 255, 255)]


def arrow_right():
    """A filled arrow: a shaft on the left half, a triangular head on the right, outlined."""
    grid = [[0] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            d = abs(y - 7)
            in_shaft = 2 <= x <= 7 and d <= 2
            in_head = 7 <= x <= 13 and d <= 13 - x
            if in_shaft or in_head:
                grid[y][x] = 1
    # Outline: filled pixels that touch the background.
    out = [row[:] for row in grid]
    for y in range(SIZE):
        for x in range(SIZE):
            if grid[y][x] != 1:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if not (0 <= nx < SIZE and 0 <= ny < SIZE) or grid[ny][nx] == 0:
                    out[y][x] = 2
                    break
    for x in range(3, 7):
        if out[6][x] == 1:
            out[6][x] = 3
    return out


def mirrored(grid):
    return [list(reversed(row)) for row in grid]


def lzw_literal_codes(pixels, min_code_size=2):
    """Codes that keep the table from growing: a clear code before every pair of pixels (3-bit codes)."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    codes = []
    for i, p in enumerate(pixels):
        if i % 2 == 0:
            codes.append(clear)
        codes.append(p)
    codes.append(end)
    bits, nbits, out = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += min_code_size + 1
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def gif(grid, palette, total=255):
    head = b"GIF89a" + struct.pack("<HHBBB", SIZE, SIZE, 0x81, 0, 0)
    head += b"".join(bytes(c) for c in palette)
    gce = b"\x21\xF9\x04\x01\x00\x00\x00\x00"  # transparent index 0
    image = b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
    data = lzw_literal_codes([p for row in grid for p in row])
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    body = image + b"\x02" + blocks + b"\x00"
    size = len(head) + len(gce) + len(body) + 1
    comment = b""
    pad = total - size - 4  # 21 FE, length byte, text, terminator
    if 0 < pad <= 255:
        comment = b"\x21\xFE" + bytes([pad]) + (b"Lumio icon " + b"." * pad)[:pad] + b"\x00"
    return head + comment + gce + body + b"\x3B"


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "details")
    os.makedirs(root, exist_ok=True)
    icons = {"arrow_200.gif": gif(arrow_right(), ADD_PALETTE), "button_prvs.gif": gif(mirrored(arrow_right()), REMOVE_PALETTE)}
    for name, data in icons.items():
        with open(os.path.join(root, name), "wb") as f:
            f.write(data)
        print(name, len(data), "bytes")


if __name__ == "__main__":
    main()
