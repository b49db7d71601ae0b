#!/usr/bin/python3
"""The dictionary's index by Kangxi radical, and the coverage note of its caption.

    /usr/bin/python3 datagen/online/radicals.py

Reads data/char_index.txt (the characters that have a page under /P20111229/html3/), Unihan kRSKangXi and kTGH
and CJKRadicals.txt of Debian's unicode-data. Writes content/P20111229/html/index.htm and data/online/dictionary.txt.
"""
import bz2
import html
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
UNIHAN = '/usr/share/unicode'


def unihan_field(file_name, field):
    values = {}
    with bz2.open(os.path.join(UNIHAN, file_name), 'rt', encoding='utf-8') as f:
        for line in f:
            parts = line.rstrip('\n').split('\t')
            if len(parts) == 3 and parts[1] == field:
                values[chr(int(parts[0][2:], 16))] = parts[2]
    return values


def main():
    index = []
    with open(os.path.join(ROOT, 'data', 'char_index.txt'), encoding='utf-8') as f:
        for line in f:
            c, _, page = line.strip().partition('|')
            if c:
                index.append((c, page))
    kangxi = unihan_field('Unihan_RadicalStrokeCounts.txt.bz2', 'kRSKangXi')
    unicode_rs = unihan_field('Unihan_IRGSources.txt.bz2', 'kRSUnicode')
    tgh = unihan_field('Unihan_OtherMappings.txt.bz2', 'kTGH')
    radicals = {}
    with open(os.path.join(UNIHAN, 'CJKRadicals.txt'), encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            number, _, ideograph = (p.strip() for p in line.split(';'))
            if "'" not in number:
                radicals[int(number)] = chr(int(ideograph, 16))

    groups = {}
    for c, page in index:
        value = kangxi.get(c) or unicode_rs.get(c)
        if not value:
            continue
        radical, _, rest = value.split()[0].partition('.')
        groups.setdefault(int(radical.rstrip("'")), []).append((int(rest or 0), c, page))

    body = ['<h1>按部首查字</h1>\n<p class="note">部首按《康熙字典》214部排列，'
            '同一部首内按部首外笔画数排列。</p>\n<p class="letters">']
    body += [f'<a href="#r{n}">{radicals.get(n, n)}</a> ' for n in sorted(groups)]
    body.append('</p>\n<table class="list">\n')
    for n in sorted(groups):
        chars = sorted(groups[n])
        links = ''.join(f'<a href="../html3/{html.escape(p)}">{c}</a>' for _, c, p in chars)
        body.append(f'<tr><th id="r{n}">{radicals.get(n, "")} {n}</th><td>{links}</td></tr>\n')
    body.append('</table>\n')
    text = ('<!DOCTYPE html>\n<html>\n<head>\n<meta http-equiv="Content-Type" content="text/html; charset=gb2312">\n'
            '<title>汉字部首索引</title>\n<link rel="stylesheet" href="../style.css">\n</head>\n<body>\n'
            + ''.join(body) + '</body>\n</html>\n')
    folder = os.path.join(ROOT, 'content', 'P20111229', 'html')
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'index.htm'), 'wb') as f:
        f.write(text.replace('\n', '\r\n').encode('gb18030'))

    have = {c for c, _ in index}
    missing = sorted(c for c in tgh if c not in have)
    with open(os.path.join(ROOT, 'data', 'online', 'dictionary.txt'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('# characters of data/char_index.txt; kTGH: the 通用规范汉字表 characters of Unihan, and those missing\n')
        f.write(f'characters={len(index)}\nstandard={len(tgh)}\nmissing={len(missing)}\n')
        f.write('missingList=' + ''.join(missing) + '\n')


if __name__ == '__main__':
    main()
