#!/usr/bin/python3
"""Draws data/modes/backpic2.gif, the background of the English-name result table: a 233 x 144 GIF89a,
a pale warm band running down the picture, so the table's text stays readable. Our own drawing; no input.
Run from anywhere: python3 datagen/english/backpic.py
"""
import math
import pathlib
import struct

OUT = pathlib.Path(__file__).resolve().parent.parent.parent / 'data' / 'modes' / 'backpic2.gif'
WIDTH, HEIGHT = 233, 144
SHADES = 16


def palette():
    # From white to a light apricot.
    colours = []
    for i in range(SHADES):
        t = i / (SHADES - 1)
        colours.append((255, round(255 - 16 * t), round(255 - 36 * t)))
    return colours


def pixels():
    # Shades change down the picture only and come back to white at the edges, so the tiles of a table
    # background join without seams (233 is prime: no pattern across can repeat inside the width).
    rows = []
    for y in range(HEIGHT):
        shade = round((SHADES - 1) * (1 - math.cos(2 * math.pi * y / HEIGHT)) / 2)
        rows.extend([shade] * WIDTH)
    return rows


def lzw(data, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    table = {bytes([i]): i for i in range(clear)}
    size, nxt = min_size + 1, end + 1
    bits = bitcount = 0
    out = bytearray()

    def emit(code):
        nonlocal bits, bitcount
        bits |= code << bitcount
        bitcount += size
        while bitcount >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            bitcount -= 8

    emit(clear)
    w = b''
    for p in data:
        wc = w + bytes([p])
        if wc in table:
            w = wc
            continue
        emit(table[w])
        if nxt < 4096:
            table[wc] = nxt
            nxt += 1
            if nxt > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {bytes([i]): i for i in range(clear)}
            size, nxt = min_size + 1, end + 1
        w = bytes([p])
    emit(table[w])
    emit(end)
    if bitcount:
        out.append(bits & 0xFF)
    return bytes(out)


def main():
    colours = palette()
    min_size = 4
    gif = bytearray(b'GIF89a')
    gif += struct.pack('<HHBBB', WIDTH, HEIGHT, 0x80 | (min_size - 1), 0, 0)
    for r, g, b in colours:
        gif += bytes((r, g, b))
    gif += b',' + struct.pack('<HHHHB', 0, 0, WIDTH, HEIGHT, 0)
    data = lzw(pixels(), min_size)
    gif.append(min_size)
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        gif.append(len(chunk))
        gif += chunk
    gif += b'\x00;'
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_bytes(bytes(gif))
    print(f'{OUT}: {len(gif)} bytes')


if __name__ == '__main__':
    main()
