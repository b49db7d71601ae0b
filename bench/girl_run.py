#!/usr/bin/env python3
"""The three-character high-score run for a girl behind 王, enumerated in plain Python: the yardstick that
bench_cli_generate times lumio-cli against. It reads the committed tables, applies the same rule (every ordered
pair of the female candidate list, lucky 人格/地格/总格, a lucky element triple, a score of at least 90) and prints
the number of names kept.

Usage: python3 bench/girl_run.py [source folder]   (default: the folder above this script)
"""
import os
import re
import sys

SURNAME = "王"


def read(root, name):
    with open(os.path.join(root, "data", name), encoding="utf-8") as f:
        return f.read()


def leading_number(text):
    m = re.match(r" *([0-9]*)", text)
    return int(m.group(1)) if m.group(1) else 0


def kangxi_strokes(root):
    """Kangxi counts by character: the plain list, the variant list, the stroke list, then the element table's
    stroke groups; an earlier source wins, and within a source the first entry."""
    counts = {}

    def add_source(source):
        for c, n in source.items():
            counts.setdefault(c, n)

    source = {}
    for m in re.finditer(r"√([^|√]*)\|([^√]*)", read(root, "namescience/kangxi_plain.txt")):
        if len(m.group(1)) == 1:
            source.setdefault(m.group(1), leading_number(m.group(2)))
    add_source(source)
    source = {}
    for m in re.finditer(r"√([^|√]*)\|([^√]*)", read(root, "namescience/kangxi_variant.txt")):
        if len(m.group(1)) == 1:
            rest = m.group(2)
            bar = rest.find("|")
            source.setdefault(m.group(1), 0 if bar < 0 else leading_number(rest[bar + 1:]))
    add_source(source)

    def structural(c):
        return ord(c) < 0x80 or c in "\u201c\u201d\uff1a\u3000"

    source = {}
    strokes = read(root, "namescience/stroke_list.txt")
    for i, c in enumerate(strokes):
        if not structural(c) and c not in source:
            source[c] = leading_number(strokes[i + 1:i + 3].replace(" ", ""))
    add_source(source)

    symbols = read(root, "namescience/symbol_table.txt")
    start = symbols.index("汉字五行属性_1[") + len("汉字五行属性_1[")
    table = symbols[start:symbols.index("]汉字五行属性_2", start)]
    group = 0
    i = 0
    while i < len(table):
        c = table[i]
        if c == "{":
            close = table.index("}", i + 1)
            group = leading_number(table[i + 1:close])
            i = close + 1
            continue
        if not structural(c):
            counts.setdefault(c, group)
        i += 1
    return counts


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    fields = read(root, "generation_parameters.txt").split("/")
    lucky_numbers = {int(n) for n in fields[2].split(",") if n}
    females = [c for c in fields[3].split("{|}")[1].split("\\") if c]
    small, medium, _, large = (float(x) for x in fields[4].split("\\")[1:5])

    counts = kangxi_strokes(root)
    surname_counts = {}
    for line in read(root, "namescience/surname_forms.txt").splitlines():
        f = line.strip().split("|")
        if len(f) == 4 and len(f[0]) == 1:
            surname_counts.setdefault(f[0], int(f[2]))
    s1 = surname_counts.get(SURNAME, counts.get(SURNAME, 0))

    # Grid elements by last digit in the order 木 火 土 金 水.
    elements = "木火土金水"

    def element(n):
        return (n % 10 + 9) % 10 // 2

    luck = {}
    f = read(root, "namescience/luck_classes.txt").split("\n")[0].split("|")
    for i in range(1, len(f) - 1, 2):
        n = int(f[i])
        if 1 <= n <= 81:
            luck.setdefault(n, f[i + 1])
    talents = {}
    for line in read(root, "namescience/three_talents.txt").splitlines():
        if line.startswith("|"):
            t = line[1:].split("|")
            talents.setdefault(t[0], t[1:4])
    relations = {}
    for line in read(root, "namescience/relation_classes.txt").splitlines():
        if line.startswith("|"):
            t = line[1:].split("|")
            relations.setdefault((int(t[0]), int(t[1])), t[2])

    def by(c, fair, bad):
        return fair if c == "平" else bad if c == "凶" else 0

    grid_deduction = [[0, 1, 1], [5, 15, 15], [1, 10, 10], [5, 15, 15], [1, 2, 2]]
    classes = {"半吉": 0, "凶": 1, "大凶": 2}

    def grid_points(g, n):
        c = luck.get(n) if 1 <= n <= 81 else None
        return grid_deduction[g][classes[c]] if c in classes else 0

    def talent_points(triple):
        overall, base, success = talents.get(triple, ["", "", ""])
        return by(overall, small, large) + by(base, 0.5, medium) + by(success, 0.5, medium)

    lucky_triples = {(a, b, c) for a in range(5) for b in range(5) for c in range(5)
                     if talents.get(elements[a] + elements[b] + elements[c], [""])[0] == "吉"}

    kept = 0
    heaven = s1 + 1
    for a in females:
        ga = counts.get(a, 0)
        person = s1 + ga
        for b in females:
            gb = counts.get(b, 0)
            earth = ga + gb
            total = s1 + ga + gb
            outer = total - person + 1
            if person not in lucky_numbers or earth not in lucky_numbers or total not in lucky_numbers:
                continue
            if not 1 <= person <= 81 or not 1 <= earth <= 81 or not 1 <= total <= 81:
                continue
            triple = (element(heaven), element(person), element(earth))
            if triple not in lucky_triples:
                continue
            if "死" in a + b:
                continue
            deduction = (grid_points(0, heaven) + grid_points(1, person) + grid_points(2, earth) +
                         grid_points(3, total) + grid_points(4, outer) +
                         talent_points("".join(elements[i] for i in triple)) +
                         by(relations.get((person % 10, outer % 10)), 0.5, small))
            if round(100 - deduction, 1) >= 90 - 1e-7:
                kept += 1
    print(kept)


if __name__ == "__main__":
    main()
