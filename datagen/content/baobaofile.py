#!/usr/bin/env python3
"""Writes content/vipdata/baobaofile.txt: the element table the super filter fetches.

The section is copied from the program's own symbol table (data/namescience/symbol_table.txt), so the
server and the program always agree on the element of a character.
"""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
NAME = "汉字五行属性"

text = (ROOT / "data/namescience/symbol_table.txt").read_text(encoding="utf-8")
start = text.index(NAME + "_1[")
end = text.index("]" + NAME + "_2", start) + len("]" + NAME + "_2")
section = text[start:end].replace("\r\n", "\n")
header = "[Lumio] 汉字五行属性数据，男宝宝女宝宝取名通用\n"
out = (header + section + "\n").replace("\n", "\r\n")
target = ROOT / "content/vipdata/baobaofile.txt"
target.parent.mkdir(parents=True, exist_ok=True)
target.write_bytes(out.encode("gb18030"))
print(f"{target.relative_to(ROOT)}: {len(out.encode('gb18030'))} bytes")
