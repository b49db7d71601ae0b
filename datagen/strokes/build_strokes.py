#!/usr/bin/python3
"""Builds data/strokes/ from the pinned npm packages hanzi-writer (MIT) and hanzi-writer-data (Arphic Public
License).

Run from the repository root:
    (cd datagen/strokes && npm install --ignore-scripts) && /usr/bin/python3 datagen/strokes/build_strokes.py
Needs the zstd program (Debian package zstd).

Outputs (deterministic):
    strokes.txt.zst     zstd-compressed lines "字<TAB>{json}" for every character of the 8,105 standard characters
                        (data/namescience/standard_chars.txt, its lines without "|") that hanzi-writer-data draws, in the
                        table's order; the JSON is the package's own (strokes, medians, radStrokes), unchanged
    hanzi-writer.min.js the package's browser build, unchanged
Characters of the table without data are counted on standard error.
"""

import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MODULES = os.path.join(HERE, "node_modules")
OUT = os.path.join(ROOT, "data", "strokes")


def main():
    with open(os.path.join(ROOT, "data", "namescience", "standard_chars.txt"), encoding="utf-8") as f:
        chars = [c for line in f if "|" not in line for c in line.strip()]
    lines, missing = [], []
    for c in chars:
        path = os.path.join(MODULES, "hanzi-writer-data", c + ".json")
        if not os.path.exists(path):
            missing.append(c)
            continue
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        lines.append(c + "\t" + json.dumps(data, ensure_ascii=False, separators=(",", ":")))
    os.makedirs(OUT, exist_ok=True)
    raw = ("\n".join(lines) + "\n").encode("utf-8")
    packed = subprocess.run(["zstd", "-19", "-q", "-c", "--no-check"], input=raw, stdout=subprocess.PIPE,
                            check=True).stdout
    with open(os.path.join(OUT, "strokes.txt.zst"), "wb") as f:
        f.write(packed)
    shutil.copyfile(os.path.join(MODULES, "hanzi-writer", "dist", "hanzi-writer.min.js"),
                    os.path.join(OUT, "hanzi-writer.min.js"))
    print(f"{len(chars)} standard characters, {len(lines)} with stroke data, {len(missing)} without: "
          + "".join(missing), file=sys.stderr)


if __name__ == "__main__":
    main()
