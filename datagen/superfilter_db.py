#!/usr/bin/env python3
"""Writes data/superfilter/superfilter.mdb, the carried copy of the super filter's "超吉筛选.mdb" (SQLite).

Sources (all in this repository, written by us): data/texts/numbers.txt (the 81 numbers),
data/texts/talents.txt (texts of the 125 element triples) and data/namescience/three_talents.txt (classes).

Table n81: num, yy, jx, "as", content in the order 1..81; multi-line texts joined by "\\r<BR>".
Table sc: title, yy, jx, content, jcy, cgy, rjgx, jx1, jx2, jx3, xg. Stored order: 金金火, 火水木, 火水火, 火水土,
then the 39 triples of the window's default list in its order, then the others in the order of three_talents.txt.
jcy/jx1 = base-luck text and class, cgy/jx2 = success-luck text and class, rjgx and xg = the 社交 and 性格
paragraphs of the long verdict, jx3 empty.

Usage: python3 datagen/superfilter_db.py   (from the repository root or anywhere)
"""
import os
import sqlite3
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "superfilter", "superfilter.mdb")

FIRST = ["金金火", "火水木", "火水火", "火水土"]
DEFAULT = ("土木木,土木火,土火木,土火火,土火土,土火金,土土火,土土土,土土金,土金土,土金金,金土木,金土火,金土土,金土金,"
           "金金土,金水金,水木木,水木火,水木土,木木木,木木火,木木土,木火木,木火火,木火土,木土火,木水木,木水水,火木木,"
           "火木火,火木土,火火木,火火火,火土木,火土火,火土土,水金土,水金金,").rstrip(",").split(",")


def records(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line.startswith("|"):
                yield line.strip("|").split("|")


def joined(text):
    return text.replace("<BR>", "\r<BR>")


def paragraph(long_verdict, topic):
    for part in long_verdict.split("<BR>"):
        head, _, rest = part.partition(":")
        if head.endswith(topic):
            return rest
    sys.exit("no %s paragraph in %s" % (topic, long_verdict[:20]))


def main():
    numbers = list(records(os.path.join(ROOT, "data", "texts", "numbers.txt")))
    talents = {r[0]: r for r in records(os.path.join(ROOT, "data", "texts", "talents.txt"))}
    classes = [r for r in records(os.path.join(ROOT, "data", "namescience", "three_talents.txt"))]
    if len(numbers) != 81 or len(talents) != 125 or len(classes) != 125:
        sys.exit("unexpected record counts")
    overall = {r[0]: r[1] for r in classes}
    for t in DEFAULT:
        if overall[t] not in ("吉", "平"):
            sys.exit("default triple %s is %s" % (t, overall[t]))
    order = FIRST + DEFAULT + [r[0] for r in classes if r[0] not in FIRST and r[0] not in DEFAULT]
    if len(order) != 125 or len(set(order)) != 125 or len(DEFAULT) != 39:
        sys.exit("bad sc order")

    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    if os.path.exists(OUT):
        os.remove(OUT)
    db = sqlite3.connect(OUT)
    db.execute("PRAGMA page_size = 4096")
    db.execute('CREATE TABLE n81 (num VARCHAR(50), yy VARCHAR(255), jx VARCHAR(255), "as" VARCHAR(255), content TEXT)')
    db.execute("CREATE TABLE sc (title VARCHAR(50), yy VARCHAR(255), jx VARCHAR(50), content TEXT, jcy TEXT, cgy TEXT,"
               " rjgx TEXT, jx1 VARCHAR(50), jx2 VARCHAR(50), jx3 VARCHAR(50), xg TEXT)")
    for num, yy, jx, hint, content in numbers:
        db.execute('INSERT INTO n81 (num, yy, jx, "as", content) VALUES (?, ?, ?, ?, ?)',
                   (num, yy, jx, joined(hint), joined(content)))
    for title in order:
        _, yy, jx, long_verdict, base, base_class, success, success_class = talents[title]
        if jx != overall[title]:
            sys.exit("class of %s differs" % title)
        db.execute("INSERT INTO sc (title, yy, jx, content, jcy, cgy, rjgx, jx1, jx2, jx3, xg)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?)",
                   (title, yy, jx, joined(long_verdict), base, success, paragraph(long_verdict, "社交"),
                    base_class, success_class, paragraph(long_verdict, "性格")))
    db.commit()
    db.execute("VACUUM")
    db.close()
    print("wrote", OUT, os.path.getsize(OUT), "bytes")


if __name__ == "__main__":
    main()
