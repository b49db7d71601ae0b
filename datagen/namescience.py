#!/usr/bin/python3
"""Builds the character and numerology tables of data/namescience/ from Unihan and OpenCC.

Run from anywhere: /usr/bin/python3 datagen/namescience.py
Needs the Debian packages unicode-data (Unihan 15) and opencc (the `opencc` command with s2t.json).
The output is deterministic: the same packages give the same bytes.
"""

import bz2
import os
import subprocess
import sys
import tempfile
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, 'data', 'namescience')
UNIHAN = '/usr/share/unicode'
FIELDS = {'kTotalStrokes', 'kRSKangXi', 'kRSUnicode', 'kTraditionalVariant', 'kMandarin', 'kXHC1983', 'kGB0'}

ELEMENTS = '金木水火土'
# The sample surname of the classic name page and the placeholder content server base address; the program
# rewrites symbol 12 to its own content server at run time.
SAMPLE_SURNAME = '李'
CONTENT_SERVER_PLACEHOLDER = 'http://127.0.0.1:0'


def load_unihan():
    data = {}
    for name in sorted(os.listdir(UNIHAN)):
        if not (name.startswith('Unihan_') and name.endswith('.txt.bz2')):
            continue
        with bz2.open(os.path.join(UNIHAN, name), 'rt', encoding='utf-8') as f:
            for line in f:
                if line.startswith('#') or not line.strip():
                    continue
                cp, key, value = line.rstrip('\n').split('\t', 2)
                if key in FIELDS:
                    data.setdefault(chr(int(cp[2:], 16)), {})[key] = value
    return data


def opencc_s2t(chars):
    """Single-character s2t conversion of every character, in one run of the opencc command."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, 'in.txt')
        dst = os.path.join(tmp, 'out.txt')
        with open(src, 'w', encoding='utf-8') as f:
            f.write(''.join(c + '\n' for c in chars))
        subprocess.run(['opencc', '-c', 's2t', '-i', src, '-o', dst], check=True)
        with open(dst, encoding='utf-8') as f:
            out = f.read().split('\n')
    result = {}
    for c, t in zip(chars, out):
        # Only a one-to-one mapping is a traditional form; anything else keeps the character.
        result[c] = t if len(t) == 1 else c
    result['钟'] = '鍾'
    return result


# Strokes of each Kangxi radical by its place in the radical order (1-based), full forms.
RADICAL_STROKE_RANGES = [(1, 6, 1), (7, 29, 2), (30, 60, 3), (61, 94, 4), (95, 117, 5), (118, 146, 6),
                         (147, 166, 7), (167, 175, 8), (176, 186, 9), (187, 194, 10), (195, 200, 11),
                         (201, 204, 12), (205, 208, 13), (209, 210, 14), (211, 211, 15), (212, 213, 16),
                         (214, 214, 17)]


def radical_strokes(radical):
    for lo, hi, n in RADICAL_STROKE_RANGES:
        if lo <= radical <= hi:
            return n
    raise ValueError(radical)


NUMERALS = {c: i + 1 for i, c in enumerate('一二三四五六七八九十')}


def total_strokes(info, traditional_value):
    """kTotalStrokes: the first value is the simplified (G) count, the last one the traditional (T) count."""
    values = info.get('kTotalStrokes', '').split()
    if not values:
        return 0
    return int(values[-1] if traditional_value else values[0])


def radical_residual(info):
    value = info.get('kRSKangXi') or info.get('kRSUnicode')
    if not value:
        return None
    rad, res = value.split()[0].split('.')
    return int(rad.rstrip("'")), int(res)


# Component shapes of radicals (氵 for 水, 扌 for 手): they are never written alone in a name, keep their own count.
COMBINING_FORMS = set('亻冫冖刂勹卩氵忄扌犭艹辶阝礻衤饣纟钅讠丬攵灬爫牜罒覀疒彳彡廴')


def kangxi_count(c, trad, unihan):
    if c in NUMERALS:
        return NUMERALS[c]
    info = unihan.get(trad) or unihan.get(c, {})
    own = total_strokes(info, True)
    rr = radical_residual(info)
    if rr is None:
        return own
    radical, residual = rr
    if residual > 0:
        count = radical_strokes(radical) + residual
    elif residual == 0 and trad not in COMBINING_FORMS and c not in COMBINING_FORMS:
        # The character is the radical itself (鬼, 瓦, 鼎): it counts as the radical does in the radical order.
        count = radical_strokes(radical)
    else:
        # A reduced form filed under its radical (王 is "96.-1"): its own strokes.
        count = own
    # Unihan files some characters so that radical + residual comes out one short of the form's own strokes.
    return max(count, own)


def first_radical(c, trad, unihan):
    rr = radical_residual(unihan.get(trad) or unihan.get(c, {}))
    return rr[0] if rr else 0


TONE_MARKS = {'\u0304': 1, '\u0301': 2, '\u030c': 3, '\u0300': 4}


def numbered(reading):
    """A tone-marked reading as letters + tone digit, ü as v, neutral tone 5."""
    tone = 5
    letters = []
    for ch in unicodedata.normalize('NFD', reading.lower()):
        if ch in TONE_MARKS:
            tone = TONE_MARKS[ch]
        elif ch == '\u0308':
            letters[-1] = 'v'
        elif 'a' <= ch <= 'z':
            letters.append(ch)
        # other marks (ê's circumflex) are dropped
    return ''.join(letters) + str(tone)


def readings(info):
    """kMandarin's first (mainland) reading, then the Xiandai Hanyu Cidian readings, without repeats."""
    out = []
    mandarin = info.get('kMandarin', '').split()
    if mandarin:
        out.append(numbered(mandarin[0]))
    for item in info.get('kXHC1983', '').split():
        r = numbered(item.split(':', 1)[1])
        if r not in out:
            out.append(r)
    return out


# Meaning components (Kangxi radicals) that decide an element before the reading does.
RADICAL_ELEMENT = {
    167: '金',  # 金 钅
    75: '木', 140: '木', 118: '木', 115: '木',  # 木; plants: 艸 艹, 竹, 禾
    85: '水', 15: '水', 173: '水', 195: '水',  # 水 氵, 冫, 雨, 魚
    86: '火', 72: '火',  # 火 灬, 日
    32: '土', 46: '土', 112: '土', 102: '土',  # 土, 山, 石, 田
}


def sound_element(reading):
    """The five sounds: lips 水, tongue 火, teeth 金, molars 木, throat (h and zero initials) 土."""
    if not reading:
        return None
    for initial, element in (('zh', '金'), ('ch', '金'), ('sh', '金')):
        if reading.startswith(initial):
            return element
    first = reading[0]
    if first in 'bpmf':
        return '水'
    if first in 'dtnl':
        return '火'
    if first in 'zcsr':
        return '金'
    if first in 'gkjqx':
        return '木'
    return '土'


# Rows of the element table that are carried as given: group, element, characters.
FIXED_ELEMENT_ROWS = [
    (1, '土', '一乙'),
    (4, '木', '卞丐公勾介今斤亢孔木牛亓欠犬牙元月匀'),
    (4, '水', '巴比不歹反方分夫父互户化幻毛爿匹片攴壬卅水文毋勿'),
]
FIXED_ELEMENT_CHARS = {30: {'爨': '金'}}

# Characters whose rule would put them on one of the fixed rows above get an element by their meaning.
MEANING_ELEMENT = {
    '井': '土',  # a dug well
    '切': '金',  # cutting, blade
    '戈': '金',  # a weapon
    '及': '火',
    '兮': '金',
    '心': '火',  # the heart, organ of fire
    '夬': '金',
    '攵': '金',  # the striking hand, as 攴's weapon
}


def gb2312_order(unihan):
    order = {}
    for c, info in unihan.items():
        gb = info.get('kGB0')
        if gb:
            row, col = int(gb[:2]), int(gb[2:])
            if 16 <= row <= 87:
                order[c] = (row - 16) * 94 + (col - 1)
    return order


def is_gbk(c):
    try:
        return len(c.encode('gb18030')) == 2
    except UnicodeEncodeError:
        return False


def generation_characters():
    with open(os.path.join(ROOT, 'data', 'generation_parameters.txt'), encoding='utf-8') as f:
        fields = f.read().split('/')
    seen = []
    for part in fields[3].split('{|}'):
        for c in part.split('\\'):
            if c and c not in seen:
                seen.append(c)
    return seen


def pinyin_sort_key(c, first_reading, gb_index):
    return (first_reading.get(c, 'zzzz'), gb_index.get(c, 100000 + ord(c)))


def write(name, text):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name), 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


def build_character_tables(unihan):
    gb_index = gb2312_order(unihan)
    gb_chars = sorted(gb_index, key=gb_index.get)
    assert len(gb_chars) == 6763, len(gb_chars)
    covered = sorted((c for c in unihan if 'kTotalStrokes' in unihan[c] and is_gbk(c)),
                     key=lambda c: (gb_index.get(c, 100000), ord(c)))
    trad = opencc_s2t(covered)
    kangxi = {c: kangxi_count(c, trad[c], unihan) for c in covered}

    # Simplified strokes in GB2312 code order, 0 at the five unassigned codes (D7FA..D7FE).
    simplified = [0] * 6768
    for c in gb_chars:
        simplified[gb_index[c]] = total_strokes(unihan[c], False)
    write('simplified_strokes.txt', ''.join(f'{n}\n' for n in simplified))
    # The same count for every other character of the tables (GBK outside GB2312), "字 N" per line in code
    # point order, so a name like 王婼 never lacks a simplified total.
    extra = sorted((c for c in covered if c not in gb_index), key=ord)
    write('simplified_strokes_extra.txt', ''.join(f'{c} {total_strokes(unihan[c], False)}\n' for c in extra))
    print('simplified strokes outside GB2312:', len(extra))

    # Readings.
    reading_lists = {c: readings(unihan[c]) for c in covered}
    first_reading = {c: r[0][:-1] for c, r in reading_lists.items() if r}
    lines = {}
    for c in covered:
        for r in reading_lists[c]:
            lines.setdefault(r, []).append(c)
    pinyin_text = ''.join(f'{syllable} {"".join(chars)}\n' for syllable, chars in sorted(lines.items()))
    write('pinyin.txt', pinyin_text)
    platform = {}
    for c in sorted(unihan, key=ord):
        r = readings(unihan[c])
        if r:
            platform.setdefault(r[0][:-1], []).append(c)
    write('platform_pinyin.txt', ''.join(f'{s} {"".join(cs)}\n' for s, cs in sorted(platform.items())))

    # Elements.
    fixed = {}
    for group, element, chars in FIXED_ELEMENT_ROWS:
        for c in chars:
            assert kangxi[c] == group, (c, kangxi[c], group)
            fixed[c] = element
    for group, chars in FIXED_ELEMENT_CHARS.items():
        for c, element in chars.items():
            assert kangxi[c] == group, (c, kangxi[c], group)
            fixed[c] = element
    fixed_lines = {(g, e) for g, e, _ in FIXED_ELEMENT_ROWS}
    element = {}
    moved = []
    left_out = []
    for c in covered:
        if kangxi[c] < 1:
            continue
        if c in fixed:
            element[c] = fixed[c]
            continue
        e = RADICAL_ELEMENT.get(first_radical(c, trad[c], unihan)) or sound_element(first_reading.get(c))
        if c in MEANING_ELEMENT:
            e = MEANING_ELEMENT[c]
        elif (kangxi[c], e) in fixed_lines:
            # Outside GB2312 a character that the rule would add to a carried row is left out.
            if c in gb_index:
                moved.append(c)
            left_out.append(c)
            continue
        element[c] = e
    if moved:
        sys.exit('GB2312 characters on a carried element row without an element of their own: ' + ''.join(moved))
    for e in ELEMENTS:
        assert element[e] == e

    # Kangxi sources. Candidate name characters keep the same form in the plain table; every character whose
    # traditional form differs is in the variant table; the remaining GB2312 characters follow in code order in
    # the stroke list. The element table holds every covered character.
    names = [c for c in generation_characters() if c in kangxi]
    plain = [c for c in names if trad[c] == c]
    variant = [c for c in names if trad[c] != c]
    variant += [c for c in covered if trad[c] != c and c not in variant]
    in_plain = set(plain) | set(variant)
    stroke_list = [c for c in gb_chars if c not in in_plain]
    # A few rare characters stay out of the element table (see below): they close the stroke list.
    stroke_list += [c for c in left_out if c not in in_plain]
    write('kangxi_plain.txt', ''.join(f'√{c}|{kangxi[c]}|\n' for c in plain))
    write('kangxi_variant.txt', ''.join(f'√{c}|{trad[c]}|{kangxi[c]}|\n' for c in variant))
    entries = [f'{c}{kangxi[c]:>2} ' for c in stroke_list]
    write('stroke_list.txt', ''.join(''.join(entries[i:i + 40]) + '\n' for i in range(0, len(entries), 40)))

    groups = {}
    for c, e in element.items():
        groups.setdefault(kangxi[c], {}).setdefault(e, []).append(c)
    out = []
    fixed_text = {(g, e): chars for g, e, chars in FIXED_ELEMENT_ROWS}
    for n in sorted(groups):
        out.append(f'{{{n}}}\n')
        runs = []
        for e in ELEMENTS:
            chars = groups[n].get(e)
            if not chars:
                continue
            if (n, e) in fixed_text:
                text = fixed_text[(n, e)]
                assert sorted(text) == sorted(chars), (n, e)
            else:
                text = ''.join(sorted(chars, key=lambda c: pinyin_sort_key(c, first_reading, gb_index)))
            runs.append(f'“{e}”：{text}')
        if n >= 26:
            # Groups of the rarest counts share one line between their runs.
            out.append(' '.join(r + '\u3000\u3000' for r in runs) + '\n')
        else:
            out.extend(r + '\n' for r in runs)
    element_text = ''.join(out)

    symbols = ['  ', ' ', '/', '\\', SAMPLE_SURNAME, '男2', '女2', '男3_1', '男3_2', '女3_1', '女3_2',
               CONTENT_SERVER_PLACEHOLDER, 'name.htm']
    write('symbol_table.txt', '[测试]\n符号_1[' + ','.join(symbols) + ']符号_2\n汉字五行属性_1[\n' + element_text
          + ']汉字五行属性_2\n')

    stats = {
        'covered': len(covered), 'plain': len(plain), 'variant': len(variant), 'stroke list': len(stroke_list),
        'element entries': len(element), 'pinyin lines': len(lines), 'platform readings': sum(map(len, platform.values())),
        'over 30 strokes': sum(1 for c in covered if kangxi[c] > 30), 'left out of elements': ''.join(left_out),
        'differs from kTraditionalVariant': sum(1 for c in gb_chars if trad[c] != c and unihan[c].get('kTraditionalVariant')
                                                and f'U+{ord(trad[c]):04X}' not in unihan[c]['kTraditionalVariant'].split()),
    }
    return kangxi, stats


# Luck class of each number 1..81.
LUCK = {
    '大吉': [1, 3, 5, 11, 13, 15, 16, 18, 21, 23, 24, 25, 31, 32, 33, 35, 37, 39, 41, 45, 47, 48, 52, 57, 61, 63, 65,
             67, 81],
    '吉': [7, 8],
    '半吉': [6, 17, 26, 27, 29, 30, 38, 49, 51, 55, 58, 71, 72, 75, 77],
    '凶': [4, 9, 10, 12, 14, 19, 20, 22, 28, 36, 40, 42, 43, 44, 46, 50, 53, 54, 56, 59, 60, 62, 64, 66, 68, 69, 70, 73,
          74, 76, 78, 79, 80],
    '大凶': [2, 34],
}

# Three-talent classes: rows are the 天格 and 人格 elements, columns the 地格 element in the order 木火土金水;
# each cell holds the overall, base-luck and success-luck classes.
TALENT_ORDER = '木火土金水'
TALENTS = '''
木木 吉吉吉 吉吉吉 吉吉吉 凶凶吉 凶凶吉
木火 吉吉吉 平吉吉 吉吉吉 凶平吉 凶凶吉
木土 凶凶凶 平吉凶 凶吉凶 凶吉凶 凶凶凶
木金 凶凶凶 凶凶凶 凶吉凶 凶凶凶 凶凶凶
木水 吉凶凶 凶凶凶 凶凶凶 凶凶凶 平凶凶
火木 吉吉吉 吉吉吉 吉吉吉 凶凶吉 凶凶吉
火火 吉吉平 平吉平 凶吉平 凶平平 凶凶平
火土 平凶吉 吉吉吉 吉吉吉 凶吉吉 凶凶吉
火金 凶凶凶 凶凶凶 凶吉凶 凶凶凶 凶凶凶
火水 凶凶凶 凶凶凶 凶凶凶 凶凶凶 凶凶凶
土木 平吉凶 平吉凶 凶吉凶 凶凶凶 凶凶凶
土火 吉吉吉 平吉吉 吉吉吉 平平吉 凶凶吉
土土 凶凶吉 吉吉吉 吉吉吉 吉吉吉 凶凶吉
土金 凶凶吉 凶凶吉 吉吉吉 吉凶吉 凶凶吉
土水 凶凶凶 凶凶凶 凶凶凶 凶凶凶 凶凶凶
金木 凶吉凶 凶吉凶 凶吉凶 凶凶凶 凶凶凶
金火 凶吉凶 凶吉凶 凶吉凶 凶平凶 凶凶凶
金土 平凶吉 平吉吉 吉吉吉 吉吉吉 凶凶吉
金金 凶凶凶 凶凶凶 吉吉凶 凶凶凶 凶凶凶
金水 凶凶凶 凶凶凶 凶凶凶 吉凶凶 凶凶凶
水木 吉吉吉 平吉吉 吉吉吉 凶凶吉 凶凶吉
水火 凶吉凶 凶吉凶 凶吉凶 凶平凶 凶凶凶
水土 凶凶平 凶吉平 凶吉平 凶吉平 凶凶平
水金 凶凶吉 凶凶吉 吉吉吉 平凶吉 凶凶吉
水水 凶凶凶 凶凶凶 凶凶凶 凶凶凶 凶凶凶
'''

# Relation classes: row = last digit of 人格, column = last digit of 外格 (0..9).
RELATIONS = '''
凶平平凶凶平凶平平平
吉吉吉吉吉吉平平凶吉
凶吉平吉吉平凶凶凶平
凶吉吉吉平吉平平平平
凶吉吉凶凶吉平凶凶凶
凶吉平吉吉吉吉吉吉凶
凶吉平吉吉吉平吉平凶
凶平凶凶凶吉吉吉吉吉
凶吉凶凶凶吉吉平平吉
平吉吉平平平平吉吉平
'''


def build_class_tables():
    luck = {}
    for cls, numbers in LUCK.items():
        for n in numbers:
            assert n not in luck
            luck[n] = cls
    assert sorted(luck) == list(range(1, 82))
    luck_text = '|' + ''.join(f'{n}|{luck[n]}|' for n in range(1, 82))
    assert luck_text.startswith('|1|大吉|2|大凶|3|大吉|4|凶|') and luck_text.endswith('|80|凶|81|大吉|')
    assert len(luck_text.encode('gb18030')) == 570
    write('luck_classes.txt', luck_text + '\n')

    triples = []
    for line in TALENTS.strip().split('\n'):
        pair, *cells = line.split()
        assert len(cells) == 5
        for earth, cell in zip(TALENT_ORDER, cells):
            triples.append((pair + earth, cell))
    assert len({t for t, _ in triples}) == 125
    combos = {}
    for _, cell in triples:
        combos[cell] = combos.get(cell, 0) + 1
    assert (combos['凶凶凶'], combos['吉吉吉'], combos['凶凶吉'], combos['凶吉凶']) == (42, 21, 18, 14), combos
    good = {t for t, cell in triples if cell[0] == '吉'}
    assert good == set('土火木 土火土 土土火 土土土 土土金 土金土 土金金 金土土 金土金 金金土 金水金 水木木 水木土 木木木 '
                       '木木火 木木土 木火木 木火土 木水木 火木木 火木火 火木土 火火木 火土火 火土土 水金土'.split())
    lookup = dict(triples)
    assert lookup['金金火'] == '凶凶凶' and lookup['土火木'] == '吉吉吉' and lookup['土木木'] == '平吉凶'
    assert lookup['火火木'] == '吉吉平'
    write('three_talents.txt', ''.join(f'|{t}|{c[0]}|{c[1]}|{c[2]}|\n' for t, c in triples))

    rows = RELATIONS.strip().split('\n')
    assert len(rows) == 10 and all(len(r) == 10 for r in rows)
    counts = {}
    for r in rows:
        for cls in r:
            counts[cls] = counts.get(cls, 0) + 1
    assert counts == {'吉': 42, '平': 30, '凶': 28}, counts
    write('relation_classes.txt', ''.join(f'|{p}|{o}|{rows[p][o]}|\n' for p in range(10) for o in range(10)))


KNOWN = {'王': 4, '小': 3, '明': 8, '泽': 17, '金': 8, '鑫': 24, '健': 11, '轩': 10, '张': 11, '欧': 15, '阳': 17,
         '锋': 15, '伟': 11, '一': 1, '陈': 16, '胡': 11, '福': 14, '魏': 18, '四': 4, '五': 5, '鬼': 10, '骨': 10, '瓦': 5}


def main():
    unihan = load_unihan()
    kangxi, stats = build_character_tables(unihan)
    wrong = {c: (kangxi[c], n) for c, n in KNOWN.items() if kangxi[c] != n}
    if wrong:
        sys.exit(f'Kangxi counts differ from the known values: {wrong}')
    build_class_tables()
    for k, v in stats.items():
        print(f'{k}: {v}')


if __name__ == '__main__':
    main()
