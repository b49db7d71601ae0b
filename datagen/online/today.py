#!/usr/bin/python3
"""Entries of "历史上的今天" from the data of Debian's `calendar` package (BSD licence), as published (English).

    /usr/bin/python3 datagen/online/today.py

Writes data/online/today.txt: month/day|kind|text, kinds history, birthday, computer, music.
"""
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
SOURCES = ['history', 'birthday', 'computer', 'music']
LINE = re.compile(r'^(\d\d)/(\d\d)\*?\t(.*)$')


def entries(kind):
    rows = []
    with open(f'/usr/share/calendar/calendar.{kind}', encoding='utf-8') as f:
        for raw in f:
            raw = raw.rstrip('\n')
            m = LINE.match(raw)
            if m:
                rows.append([int(m.group(1)), int(m.group(2)), m.group(3).strip()])
            elif raw.startswith('\t') and rows:
                rows[-1][2] += ' ' + raw.strip()  # continuation line
    return rows


def main():
    out = ['# month/day|kind|text  (Debian package "calendar", /usr/share/calendar/calendar.<kind>, BSD licence)']
    rows = []
    for kind in SOURCES:
        rows += [(m, d, SOURCES.index(kind), kind, t) for m, d, t in entries(kind)]
    rows.sort(key=lambda r: (r[0], r[1], r[2]))
    out += [f'{m}/{d}|{kind}|{t.replace("|", "/")}' for m, d, _, kind, t in rows]
    with open(os.path.join(ROOT, 'data', 'online', 'today.txt'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
