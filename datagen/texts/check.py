#!/usr/bin/env python3
"""Checks the numerology report texts in data/texts/.

Usage: check.py [numbers] [relations] [personality] [talents]   (default: all four)
Exits with status 1 and lists every problem when a file is malformed or a class
disagrees with the class tables below.
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TEXTS = os.path.join(ROOT, "data", "texts")
ELEMENTS = "木火土金水"

NUMBER_CLASSES = {
    "大吉": {1, 3, 5, 11, 13, 15, 16, 18, 21, 23, 24, 25, 31, 32, 33, 35, 37, 39, 41,
             45, 47, 48, 52, 57, 61, 63, 65, 67, 81},
    "吉": {7, 8},
    "半吉": {6, 17, 26, 27, 29, 30, 38, 49, 51, 55, 58, 71, 72, 75, 77},
    "大凶": {2, 34},
}

RELATION_CLASSES = [
    "凶平平凶凶平凶平平平",
    "吉吉吉吉吉吉平平凶吉",
    "凶吉平吉吉平凶凶凶平",
    "凶吉吉吉平吉平平平平",
    "凶吉吉凶凶吉平凶凶凶",
    "凶吉平吉吉吉吉吉吉凶",
    "凶吉平吉吉吉平吉平凶",
    "凶平凶凶凶吉吉吉吉吉",
    "凶吉凶凶凶吉吉平平吉",
    "平吉吉平平平平吉吉平",
]
RELATION_EXAMPLE = "|3|8|虚荣心强，快热快冷，无感情倾向，多受外部刺激，易浪费，易外伤。数佳者，可安全。　　|平|"

# heaven+person -> five cells (earth 木 火 土 金 水), each overall, base, success
TALENT_CLASSES = {
    "木木": "吉吉吉 吉吉吉 吉吉吉 凶凶吉 凶凶吉",
    "木火": "吉吉吉 平吉吉 吉吉吉 凶平吉 凶凶吉",
    "木土": "凶凶凶 平吉凶 凶吉凶 凶吉凶 凶凶凶",
    "木金": "凶凶凶 凶凶凶 凶吉凶 凶凶凶 凶凶凶",
    "木水": "吉凶凶 凶凶凶 凶凶凶 凶凶凶 平凶凶",
    "火木": "吉吉吉 吉吉吉 吉吉吉 凶凶吉 凶凶吉",
    "火火": "吉吉平 平吉平 凶吉平 凶平平 凶凶平",
    "火土": "平凶吉 吉吉吉 吉吉吉 凶吉吉 凶凶吉",
    "火金": "凶凶凶 凶凶凶 凶吉凶 凶凶凶 凶凶凶",
    "火水": "凶凶凶 凶凶凶 凶凶凶 凶凶凶 凶凶凶",
    "土木": "平吉凶 平吉凶 凶吉凶 凶凶凶 凶凶凶",
    "土火": "吉吉吉 平吉吉 吉吉吉 平平吉 凶凶吉",
    "土土": "凶凶吉 吉吉吉 吉吉吉 吉吉吉 凶凶吉",
    "土金": "凶凶吉 凶凶吉 吉吉吉 吉凶吉 凶凶吉",
    "土水": "凶凶凶 凶凶凶 凶凶凶 凶凶凶 凶凶凶",
    "金木": "凶吉凶 凶吉凶 凶吉凶 凶凶凶 凶凶凶",
    "金火": "凶吉凶 凶吉凶 凶吉凶 凶平凶 凶凶凶",
    "金土": "平凶吉 平吉吉 吉吉吉 吉吉吉 凶凶吉",
    "金金": "凶凶凶 凶凶凶 吉吉凶 凶凶凶 凶凶凶",
    "金水": "凶凶凶 凶凶凶 凶凶凶 吉凶凶 凶凶凶",
    "水木": "吉吉吉 平吉吉 吉吉吉 凶凶吉 凶凶吉",
    "水火": "凶吉凶 凶吉凶 凶吉凶 凶平凶 凶凶凶",
    "水土": "凶凶平 凶吉平 凶吉平 凶吉平 凶凶平",
    "水金": "凶凶吉 凶凶吉 吉吉吉 平凶吉 凶凶吉",
    "水水": "凶凶凶 凶凶凶 凶凶凶 凶凶凶 凶凶凶",
}
OVERALL_GOOD = set("土火木 土火土 土土火 土土土 土土金 土金土 土金金 金土土 金土金 金金土 金水金 水木木 "
                   "水木土 木木木 木木火 木木土 木火木 木火土 木水木 火木木 火木火 火木土 火火木 火土火 "
                   "火土土 水金土".split())

HEADINGS_FIRST, HEADINGS_LAST = "总论", "老运"
HINT_ITEM = re.compile(r"^[\u4e00-\u9fff]{2,4}运（[^（）]+）$")

problems = []


def problem(where, text):
    problems.append(f"{where}: {text}")


def read_lines(name):
    path = os.path.join(TEXTS, name)
    with open(path, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        problem(name, f"not UTF-8 ({e})")
        return []
    if "\r" in text:
        problem(name, "contains CR; lines must end with LF only")
    if text.startswith("\ufeff"):
        problem(name, "starts with a byte order mark")
    if not text.endswith("\n"):
        problem(name, "last line lacks its LF")
    return text.rstrip("\n").split("\n")


def split_record(where, line, count, closed=True):
    """Fields of a "|"-delimited record; no field can hold "|" or a line break by construction."""
    if not line.startswith("|") or (closed and not line.endswith("|")):
        problem(where, "record must start" + (" and end" if closed else "") + " with |")
        return None
    fields = line[1:-1].split("|") if closed else line[1:].split("|")
    if len(fields) != count:
        problem(where, f"{len(fields)} fields, expected {count}")
        return None
    for i, field in enumerate(fields):
        if field == "":
            problem(where, f"field {i + 1} is empty")
        if field != field.strip(" \t"):
            problem(where, f"field {i + 1} has leading or trailing blanks")
    return fields


def sentences(text):
    return [s for s in re.split(r"(?<=[。！？])", text) if s]


def number_class(n):
    for name, numbers in NUMBER_CLASSES.items():
        if n in numbers:
            return name
    return "凶"


def check_numbers():
    lines = read_lines("numbers.txt")
    if len(lines) != 81:
        problem("numbers.txt", f"{len(lines)} records, expected 81")
    counts = {}
    for i, line in enumerate(lines, start=1):
        where = f"numbers.txt:{i}"
        f = split_record(where, line, 5)
        if f is None:
            continue
        number, short, cls, hint, long_ = f
        if number != str(i):
            problem(where, f"number {number!r}, expected {i}")
        m = re.match(r"^（([^（）]+)）\1，.+。$", short)
        if not m:
            problem(where, "short verdict must read （name）name，...。")
        if cls != number_class(i):
            problem(where, f"class {cls}, expected {number_class(i)}")
        counts[cls] = counts.get(cls, 0) + 1
        for item in hint.split("<BR>"):
            if not HINT_ITEM.match(item):
                problem(where, f"hint item {item!r} is not a luck kind with its explanation")
        parts = long_.split("<BR>")
        if not 3 <= len(parts) <= 6:
            problem(where, f"long verdict has {len(parts)} lines, expected 3 to 6")
        if any(not p.endswith("。") for p in parts):
            problem(where, "every long-verdict line must end with 。")
    if len(lines) >= 7 and "|吉祥运（表示健全、幸福、名誉等）<BR>刚情运（性刚固执、意气用事）|" not in lines[6]:
        problem("numbers.txt:7", "hint must read 吉祥运（表示健全、幸福、名誉等）<BR>刚情运（性刚固执、意气用事）")
    if lines and not lines[0].startswith("|1|（太极之数）太极之数，万物开泰，生发无穷，利禄亨通。|大吉|"):
        problem("numbers.txt:1", "short verdict of 1 differs from the agreed sentence")
    expected = {"大吉": 29, "吉": 2, "半吉": 15, "凶": 33, "大凶": 2}
    if counts != expected:
        problem("numbers.txt", f"class counts {counts}, expected {expected}")
    return f"numbers.txt: {len(lines)} records, classes {counts}"


def check_relations():
    lines = read_lines("relations.txt")
    if len(lines) != 100:
        problem("relations.txt", f"{len(lines)} lines, expected 100")
    seen, counts, texts = set(), {}, set()
    for i, line in enumerate(lines, start=1):
        where = f"relations.txt:{i}"
        f = split_record(where, line, 4)
        if f is None:
            continue
        p, o, text, cls = f
        if not (re.fullmatch(r"\d", p) and re.fullmatch(r"\d", o)):
            problem(where, "person and outer digits must be single digits")
            continue
        if (p, o) in seen:
            problem(where, f"pair {p},{o} repeated")
        seen.add((p, o))
        if not text.endswith("　　") or text.endswith("　　　"):
            problem(where, "text must end with exactly two full-width spaces")
        if not 1 <= len(sentences(text.rstrip("　"))) <= 2:
            problem(where, "text must be one or two sentences")
        if text in texts:
            problem(where, "text repeats another pair's text")
        texts.add(text)
        expected = RELATION_CLASSES[int(p)][int(o)]
        if cls != expected:
            problem(where, f"class {cls}, expected {expected}")
        counts[cls] = counts.get(cls, 0) + 1
    if len(seen) != 100 and len(lines) == 100:
        problem("relations.txt", "not every digit pair is present")
    if RELATION_EXAMPLE not in lines:
        problem("relations.txt", "the agreed line for 3 and 8 is missing or changed")
    if counts != {"吉": 42, "平": 30, "凶": 28}:
        problem("relations.txt", f"class counts {counts}, expected 吉 42, 平 30, 凶 28")
    return f"relations.txt: {len(lines)} lines, classes {counts}"


def check_personality():
    lines = read_lines("personality.txt")
    if len(lines) != 10:
        problem("personality.txt", f"{len(lines)} lines, expected 10")
    total = 0
    for i, line in enumerate(lines):
        where = f"personality.txt:{i + 1}"
        f = split_record(where, line, 2, closed=False)
        if f is None:
            continue
        d, text = f
        if d != str(i):
            problem(where, f"digit {d!r}, expected {i}")
        n = len(sentences(text))
        if not 2 <= n <= 4 or not text.endswith("。"):
            problem(where, f"{n} sentences, expected 2 to 4 ending with 。")
        total += len(line.encode("gb18030")) + 2  # as carried with CR LF
    if len(lines) > 6 and not lines[6].startswith("|6|其表面温和，内心刚毅。"):
        problem("personality.txt:7", "the text for 6 must start 其表面温和，内心刚毅。")
    if not 1500 <= total <= 1900:
        problem("personality.txt", f"{total} GBK bytes, expected about 1,700")
    return f"personality.txt: {len(lines)} lines, {total} GBK bytes with CR LF"


def check_talents():
    lines = read_lines("talents.txt")
    triples = [h + p + e for h in ELEMENTS for p in ELEMENTS for e in ELEMENTS]
    if len(lines) != 125:
        problem("talents.txt", f"{len(lines)} records, expected 125")
    combos, good, longs, shorts = {}, set(), set(), set()
    for i, line in enumerate(lines):
        where = f"talents.txt:{i + 1}"
        f = split_record(where, line, 8)
        if f is None:
            continue
        triple, short, overall, long_, base_text, base, success_text, success = f
        if i < 125 and triple != triples[i]:
            problem(where, f"triple {triple}, expected {triples[i]}")
        if len(triple) != 3 or any(c not in ELEMENTS for c in triple):
            problem(where, f"bad triple {triple!r}")
            continue
        cell = TALENT_CLASSES[triple[:2]].split()[ELEMENTS.index(triple[2])]
        if overall + base + success != cell:
            problem(where, f"classes {overall}{base}{success}, expected {cell}")
        combos[cell] = combos.get(cell, 0) + 1
        if overall == "吉":
            good.add(triple)
        paragraphs = long_.split("<BR>")
        if len(paragraphs) != 12:
            problem(where, f"{len(paragraphs)} paragraphs, expected 12")
        else:
            for k, para in enumerate(paragraphs, start=1):
                m = re.match(rf"^{k}、([\u4e00-\u9fff]{{2}}):\S", para)
                if not m:
                    problem(where, f"paragraph {k} must start {k}、heading:")
                elif k == 1 and m.group(1) != HEADINGS_FIRST or k == 12 and m.group(1) != HEADINGS_LAST:
                    problem(where, f"paragraph {k} has heading {m.group(1)}")
                if not para.endswith("。"):
                    problem(where, f"paragraph {k} must end with 。")
        for name, text in (("short verdict", short), ("base-luck text", base_text),
                           ("success-luck text", success_text)):
            if not text.endswith("。"):
                problem(where, f"{name} must end with 。")
        if long_ in longs:
            problem(where, "long verdict repeats another triple's")
        if short in shorts:
            problem(where, "short verdict repeats another triple's")
        longs.add(long_)
        shorts.add(short)
    if good != OVERALL_GOOD:
        problem("talents.txt", f"overall 吉 triples differ: extra {sorted(good - OVERALL_GOOD)}, "
                               f"missing {sorted(OVERALL_GOOD - good)}")
    for cell, n in (("凶凶凶", 42), ("吉吉吉", 21), ("凶凶吉", 18), ("凶吉凶", 14)):
        if combos.get(cell, 0) != n:
            problem("talents.txt", f"{cell} appears {combos.get(cell, 0)} times, expected {n}")
    return f"talents.txt: {len(lines)} records, {len(good)} overall 吉, {combos.get('凶凶凶', 0)} 凶凶凶, " \
           f"{combos.get('吉吉吉', 0)} 吉吉吉"


CHECKS = {"numbers": check_numbers, "relations": check_relations,
          "personality": check_personality, "talents": check_talents}


def main(argv):
    names = argv or list(CHECKS)
    unknown = [n for n in names if n not in CHECKS]
    if unknown:
        sys.exit(f"unknown check(s): {', '.join(unknown)}")
    for name in names:
        print(CHECKS[name]())
    if problems:
        print(f"{len(problems)} problem(s):")
        for p in problems:
            print("  " + p)
        return 1
    print("all texts OK")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
