#!/usr/bin/python3
"""Builds the character and surname pages of the content server and the two indexes the program carries.

Run from the repository root after building lumio-cli:
    /usr/bin/python3 datagen/charpages.py [path/to/lumio-cli]

Inputs: the character tables of data/namescience/ (which characters exist), lumio-cli's `chars` and
`heaven-grid` (strokes, element, readings, traditional form and 天格 exactly as the program computes them; the
surname pages take the surname form of `chars --surname`),
Unihan of the Debian package unicode-data (the English gloss kDefinition and the Kangxi radical), and
datagen/surnames.py (the surname list and origins, written by us).

Outputs (deterministic; old pages are removed first):
    data/char_index.txt, data/surname_index.txt
    content/P20111229/html3/<N>.html, content/P20111229/html2/index.htm, content/P20111229/style.css
    content/P20111229/page3/2009_05_27_<N>.htm, content/P20111229/page3/index.htm
"""

import bz2
import html
import json
import os
import subprocess
import sys
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import surnames as surname_data  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLES = os.path.join(ROOT, 'data', 'namescience')
FOLDER = os.path.join(ROOT, 'content', 'P20111229')
UNIHAN = '/usr/share/unicode'
TABLE_FILES = ['pinyin.txt', 'kangxi_plain.txt', 'kangxi_variant.txt', 'stroke_list.txt', 'symbol_table.txt']


def is_han(c):
    return unicodedata.category(c) == 'Lo' and ('CJK' in unicodedata.name(c, '') or 0x3400 <= ord(c) <= 0x9FFF)


def table_characters():
    """Every character the name tables know; a variant row's traditional form counts only through its own rows."""
    chars = set()
    for name in TABLE_FILES:
        with open(os.path.join(TABLES, name), encoding='utf-8') as f:
            for line in f:
                if name == 'kangxi_variant.txt':
                    line = line.split('|')[0]
                chars.update(c for c in line if is_han(c))
    return sorted(chars, key=ord)


def character_rows(cli, chars, surname=False):
    """The facts of each character; with `surname` as a surname character (its surname form and count)."""
    flags = ['--surname'] if surname else []
    out = subprocess.run([cli, 'chars', *flags, ''.join(chars)], capture_output=True, text=True, encoding='utf-8',
                         check=True).stdout
    rows = {}
    for line in out.splitlines():
        r = json.loads(line)
        rows[r['char']] = {'simplified': r['simplified'], 'kangxi': r['kangxi'], 'element': r['element'],
                           'readings': [x for x in r['pinyin'].split(',') if x], 'traditional': r['traditional'] or r['char']}
    missing = [c for c in chars if c not in rows]
    if missing:
        sys.exit('lumio-cli gave no row for: ' + ''.join(missing[:20]))
    return rows


def heaven_grids(cli, names):
    out = subprocess.run([cli, 'heaven-grid', *names], capture_output=True, text=True, encoding='utf-8',
                         check=True).stdout
    grids = {}
    for line in out.splitlines():
        s, n, element, luck = line.split('\t')
        grids[s] = (int(n), element, luck)
    return grids


def load_unihan():
    wanted = {'kDefinition', 'kRSKangXi', 'kRSUnicode'}
    data = {}
    for name in ('Unihan_Readings.txt.bz2', 'Unihan_RadicalStrokeCounts.txt.bz2', 'Unihan_IRGSources.txt.bz2'):
        with bz2.open(os.path.join(UNIHAN, name), 'rt', encoding='utf-8') as f:
            for line in f:
                if line.startswith('#') or not line.strip():
                    continue
                cp, key, value = line.rstrip('\n').split('\t', 2)
                if key in wanted:
                    data.setdefault(chr(int(cp[2:], 16)), {})[key] = value
    return data


def load_radicals():
    radicals = {}
    with open(os.path.join(UNIHAN, 'CJKRadicals.txt'), encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            number, _, ideograph = (p.strip() for p in line.split(';'))
            if "'" not in number:
                radicals[int(number)] = chr(int(ideograph, 16))
    return radicals


def radical_of(c, traditional, unihan, radicals):
    """The Kangxi radical the dictionary files the traditional form under."""
    for form in (traditional, c):
        info = unihan.get(form, {})
        value = info.get('kRSKangXi') or info.get('kRSUnicode')
        if value:
            return radicals.get(int(value.split()[0].split('.')[0].rstrip("'")), '')
    return ''


def plain(reading):
    return ''.join(ch for ch in unicodedata.normalize('NFD', reading) if 'a' <= ch <= 'z' or ch == '\u0308') \
        .replace('u\u0308', 'v')


def write_page(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(text.replace('\n', '\r\n').encode('gb18030'))


def write_index(path, lines):
    with open(path, 'w', encoding='utf-8', newline='') as f:
        f.write(''.join(line + '\r\n' for line in lines))


def page(title, body, css='../style.css'):
    return ('<!DOCTYPE html>\n<html>\n<head>\n'
            '<meta http-equiv="Content-Type" content="text/html; charset=gb2312">\n'
            f'<title>{html.escape(title)}</title>\n<link rel="stylesheet" href="{css}">\n</head>\n'
            f'<body>\n{body}</body>\n</html>\n')


def strokes_text(n):
    return str(n) if n > 0 else '未知'


def simplified_text(n):
    return str(n) if n > 0 else '不在GB2312中'


def element_text(e):
    return e if e and e != '未' else '未知'


def kangxi_text(row, radical):
    if row['kangxi'] <= 0:
        return '未知'
    source = f'繁体“{row["traditional"]}”' if row['traditional'] != row['c'] else '本字'
    note = f'按{source}计' + (f'，部首“{radical}”' if radical else '')
    return f'{row["kangxi"]}（{note}）'


STYLE = '''body { font-family: "Noto Sans CJK SC", "SimSun", sans-serif; font-size: 14px; margin: 16px; color: #222; }
.zi { font-size: 72px; line-height: 1.2; margin: 4px 0 12px; }
h1 { font-size: 28px; margin: 4px 0 12px; }
h2 { font-size: 16px; margin: 18px 0 6px; color: #a33; }
table.attr { border-collapse: collapse; min-width: 320px; }
table.attr th, table.attr td { border: 1px solid #ccc; padding: 5px 10px; text-align: left; vertical-align: top; }
table.attr th { background: #f4f0e6; font-weight: normal; white-space: nowrap; }
table.list td { padding: 3px 8px; vertical-align: top; }
table.list th { padding: 3px 8px; text-align: right; font-weight: normal; color: #777; white-space: nowrap; }
table.list a, p.names a { text-decoration: none; color: #124; margin-right: 4px; }
.letters a { margin-right: 6px; }
.note { color: #777; font-size: 12px; margin-top: 16px; }
'''


def famous_lines(chars, per_char=2):
    """Character -> up to two lines of famous poems holding it, "line——poet《title》", from the poetry corpus."""
    wanted = set(chars)
    found = {}
    text = subprocess.run(['zstd', '-dc', os.path.join(ROOT, 'content', 'poetry', 'poems.txt.zst')],
                          capture_output=True, check=True).stdout.decode('gb18030')
    for record in text.splitlines():
        f = record.split('\t')
        if len(f) < 8 or f[5] != '1':
            continue
        for line in f[7].split('|'):
            if len(line) > 24:
                continue
            for c in set(line) & wanted:
                lines = found.setdefault(c, [])
                if len(lines) < per_char:
                    lines.append(f'{line}——{f[3]}《{f[4]}》')
    return found


def build_character_pages(chars, rows, unihan, radicals):
    poem_lines = famous_lines(chars)
    html3 = os.path.join(FOLDER, 'html3')
    if os.path.isdir(html3):
        for name in os.listdir(html3):
            os.remove(os.path.join(html3, name))
    index = []
    pages = {}
    for n, c in enumerate(chars, start=1):
        row = dict(rows[c], c=c)
        pages[c] = f'{n}.html'
        index.append(f'{c}|{n}.html')
        readings = row['readings']
        anchor = plain(readings[0]) if readings else ''
        cells = [('读音', ', '.join(readings) or '未知'),
                 ('简体笔画', simplified_text(row['simplified'])),
                 ('繁体', row['traditional']),
                 ('康熙笔画', kangxi_text(row, radical_of(c, row['traditional'], unihan, radicals))),
                 ('五行', element_text(row['element']))]
        for line in poem_lines.get(c, []):
            cells.append(('诗句', line))
        definition = unihan.get(c, {}).get('kDefinition') or unihan.get(row['traditional'], {}).get('kDefinition')
        if definition:
            cells.append(('英文释义（仅供参考）', definition))
        table = ''.join(f'<tr><th>{k}</th><td>{html.escape(v)}</td></tr>\n' for k, v in cells)
        body = (f'<div class="zi">{html.escape(c)}</div>\n<table class="attr">\n{table}</table>\n'
                f'<p class="note">英文释义是 Unicode 汉字库里的简短英文说明，仅供参考，本软件暂时没有中文释义；'
                f'诗句取自开源古诗词库里的名篇。'
                f'<a href="../html2/index.htm#{anchor or "other"}">按拼音查看全部汉字</a></p>\n')
        write_page(os.path.join(html3, f'{n}.html'), page(f'“{c}”字的属性', body))
    write_index(os.path.join(ROOT, 'data', 'char_index.txt'), index)
    return pages


def build_pinyin_index(chars, rows, pages):
    groups = {}
    for c in chars:
        readings = rows[c]['readings']
        groups.setdefault(plain(readings[0]) if readings else '', []).append(c)
    syllables = sorted(s for s in groups if s)
    letters = sorted({s[0] for s in syllables})
    nav = ' '.join(f'<a href="#{x}">{x.upper()}</a>' for x in letters)
    out = [f'<h1>汉字拼音索引</h1>\n<p class="letters">{nav}</p>\n<table class="list">\n']
    seen_letters = set()
    for s in syllables + ([''] if '' in groups else []):
        ids = [s or 'other']
        if s and s[0] not in seen_letters:
            seen_letters.add(s[0])
            if s[0] != s:
                ids.insert(0, s[0])
        anchors = ''.join(f'<a id="{i}"></a>' for i in ids[:-1])
        # Common (GB2312) characters first, each part by strokes.
        ordered = sorted(groups[s], key=lambda c: (rows[c]['simplified'] <= 0,
                                                   rows[c]['simplified'] if rows[c]['simplified'] > 0
                                                   else rows[c]['kangxi'], ord(c)))
        links = ''.join(f'<a href="../html3/{pages[c]}">{c}</a>' for c in ordered)
        out.append(f'<tr><th id="{ids[-1]}">{anchors}{s or "其他"}</th><td>{links}</td></tr>\n')
    out.append('</table>\n<p class="note">每个汉字按第一个读音排列，常用字在前，按笔画排序；点击汉字查看它的读音、笔画、康熙笔画、五行、含这个字的名句和英文释义（本软件暂无中文释义）。</p>\n')
    write_page(os.path.join(FOLDER, 'html2', 'index.htm'), page('汉字拼音索引', ''.join(out)))


SURNAME_NOTE = ('天格由姓氏的康熙笔画数算出：单姓为笔画数加一，复姓为两字笔画数之和。'
                '姓氏是固定的，所以天格也是固定的。')


def surname_reading(s, rows):
    if s in surname_data.READINGS:
        return surname_data.READINGS[s]
    return ' '.join(rows[c]['readings'][0] if rows[c]['readings'] else '?' for c in s)


def surname_form_reasons():
    """Why a surname keeps its own traditional form (data/namescience/surname_forms.txt)."""
    reasons = {}
    with open(os.path.join(TABLES, 'surname_forms.txt'), encoding='utf-8') as f:
        for line in f:
            c, _, _, reason = line.rstrip('\n').split('|')
            reasons[c] = reason
    return reasons


def build_surname_pages(names, rows, grids, pages):
    reasons = surname_form_reasons()
    page3 = os.path.join(FOLDER, 'page3')
    if os.path.isdir(page3):
        for name in os.listdir(page3):
            os.remove(os.path.join(page3, name))
    index = []
    files = {}
    for n, s in enumerate(names, start=1):
        files[s] = f'2009_05_27_{n}.htm'
        index.append(f'|{s}|{files[s]}')
        heaven, grid_element, luck = grids[s]
        head = ''.join(f'<th><a href="../html3/{pages[c]}">{c}</a></th>' for c in s) if len(s) > 1 else ''
        def row(label, values):
            return f'<tr><th>{label}</th>' + ''.join(f'<td>{html.escape(v)}</td>' for v in values) + '</tr>\n'
        table = (f'<tr><th></th>{head}</tr>\n' if head else '')
        table += row('读音', [surname_reading(s, rows)] if len(s) == 1 else surname_reading(s, rows).split(' '))
        table += row('简体笔画', [simplified_text(rows[c]['simplified']) for c in s])
        table += row('繁体', [rows[c]['traditional'] for c in s])
        table += row('康熙笔画', [strokes_text(rows[c]['kangxi']) for c in s])
        table += row('五行', [element_text(rows[c]['element']) for c in s])
        span = f' colspan="{len(s)}"' if len(s) > 1 else ''
        table += f'<tr><th>天格</th><td{span}>{heaven}（{grid_element}，{luck}）</td></tr>\n'
        body = f'<h1>{s}姓</h1>\n<table class="attr">\n{table}</table>\n'
        for c in s:
            if c in reasons:
                body += f'<p class="note">繁体：{html.escape(reasons[c])}。</p>\n'
        origin = surname_data.ORIGINS.get(s)
        if origin:
            body += f'<h2>姓氏起源</h2>\n<p>{html.escape(origin)}</p>\n'
        body += f'<p class="note">{SURNAME_NOTE}</p>\n<p class="note"><a href="index.htm">全部姓氏</a></p>\n'
        write_page(os.path.join(page3, files[s]), page(f'{s}姓', body))
    write_index(os.path.join(ROOT, 'data', 'surname_index.txt'), index)

    single = ''.join(f'<a href="{files[s]}">{s}</a>' for s in names if len(s) == 1)
    double = ''.join(f'<a href="{files[s]}">{s}</a> ' for s in names if len(s) == 2)
    body = (f'<h1>姓氏起源</h1>\n<h2>单姓</h2>\n<p class="names">{single}</p>\n'
            f'<h2>复姓</h2>\n<p class="names">{double}</p>\n'
            '<p class="note">单姓按《百家姓》的次序排列，其后为几个常见的现代姓氏。</p>\n')
    write_page(os.path.join(page3, 'index.htm'), page('姓氏起源', body))


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build', 'bin', 'lumio-cli')
    chars = table_characters()
    names = surname_data.surnames()
    surname_chars = {c for s in names for c in s}
    missing = sorted(surname_chars - set(chars))
    if missing:
        sys.exit('surname characters without table rows: ' + ''.join(missing))
    rows = character_rows(cli, chars)
    unihan = load_unihan()
    radicals = load_radicals()
    os.makedirs(FOLDER, exist_ok=True)
    write_page(os.path.join(FOLDER, 'style.css'), STYLE)
    pages = build_character_pages(chars, rows, unihan, radicals)
    build_pinyin_index(chars, rows, pages)
    build_surname_pages(names, character_rows(cli, sorted(surname_chars, key=ord), surname=True),
                        heaven_grids(cli, names), pages)
    print(f'characters: {len(chars)}, surnames: {len(names)}, '
          f'with origin: {sum(1 for s in names if s in surname_data.ORIGINS)}, '
          f'with gloss: {sum(1 for c in chars if unihan.get(c, {}).get("kDefinition"))}')


if __name__ == '__main__':
    main()
