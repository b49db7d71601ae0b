#!/usr/bin/python3
"""Builds the poetry corpus of the content server and the poetry mode's carried lists.

Inputs: the npm package chinese-poetry 2.0.1 (npm ci --ignore-scripts in this folder), the OpenCC command line
(t2s.json), zstd and Unihan (Debian unicode-data). Outputs:
  content/poetry/poems.txt.zst  GB18030, one poem per line, fields separated by TAB:
                                id, collection, dynasty, poet, title, famous (1/0), ref (file#index), lines joined by "|"
  data/poetry/PoetList.txt, DefaultPoemList.txt, backpic.gif
Run from anywhere: python3 datagen/content/poetry.py
"""
import bz2
import collections
import functools
import json
import pathlib
import re
import subprocess
import struct

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parent.parent
CORPUS = HERE / 'node_modules' / 'chinese-poetry' / 'dist'
OUT_CORPUS = REPO / 'content' / 'poetry' / 'poems.txt.zst'
OUT_DATA = REPO / 'data' / 'poetry'

FIRST_POETS = ['李白', '白居易', '李清照', '马致远', '王昌龄', '王安石', '孟浩然', '辛弃疾', '范仲淹', '李商隐']
FAMOUS_TAGS = {'唐诗三百首', '古诗三百首', '宋词三百首', '小学古诗', '初中古诗', '高中古诗'}
GRADE = re.compile(r'.+年级.*')
NOTES = re.compile(r'（[^（）]*）|\([^()]*\)|〖[^〖〗]*〗')
# Square brackets mark characters the editors restored ("[心]隨明月到胡天"): the text keeps them. A bracket that
# holds only a numeral is a footnote mark ("猗[一]梧"), not text.
BRACKETS = re.compile(r'[\[［]([^\[\]［］]*)[\]］]')
FOOTNOTE_MARK = re.compile(r'[一二三四五六七八九十○〇]+')
DESCRIPTION = re.compile(r'\{[^{}]*\}')
NUMERALS = '零一二三四五六七八九'
UNIHAN = pathlib.Path('/usr/share/unicode')

# Variant characters OpenCC leaves (劒, 隣, and Japanese forms such as 隠) are shown in their standard form, so that
# a poem reads as today's editions print it and a name taken from it uses a standard character. The table is ours:
# the commonest variants of the corpus, each paired with the character of the table of standard characters that
# Unihan names as its variant (kZVariant, kSemanticVariant, or through a traditional form) or, where Unihan links
# none, that the dictionaries give; each pair checked to hold in every sense the corpus uses. Poets' names keep
# their characters (李廌 is not 李豸), and so do the rare characters that have no standard form.
VARIANT_FORMS = dict(pair for pair in """
隠隐 疎疏 簷檐 鴈雁 遶绕 頼赖 徧遍 慙惭 粧妆 劒剑 鬭斗 媿愧 臯皋 蘂蕊 僊仙 猨猿 鬬斗 髙高 鼇鳌 馿驴 櫂棹 煖暖 賸剩 覩睹
牋笺 妬妒 臞癯 隣邻 餠饼 罇樽 隄堤 閙闹 懽欢 荅答 幷并 鉏锄 筯箸 斾旆 拏拿 堦阶 檝楫 缾瓶 畧略 穉稚 遯遁 燄焰 峩峨 犂犁
輙辄 鏁锁 鼈鳖 飜翻 廻回 麤粗 磵涧 欵款 栢柏 羮羹 嚬颦 歳岁 櫺棂 讌宴 秔粳 覊羁 槩概 竚伫 竝并 怱匆 幙幕 穽阱 揺摇 暎映
旛幡 壻婿 醆盏 憇憩 碁棋 偪逼 箎篪 澣浣 瑯琅 餽馈 擡抬 緜绵 戯戏 螘蚁 翺翱 諠喧 呌叫 朶朵 貍狸 鵶鸦 皷鼓 廐厩 烱炯 臙胭
鸎莺 蕚萼 瓈璃 舡船 効效 粃秕 囘回 濶阔 瑠琉 氊毡 揜掩 沍冱 繖伞 棃梨 塲场 噉啖 衞卫 厓崖 駮驳 椶棕 闗关 啗啖 飡餐 槖橐
倣仿 箒帚 煇辉 脇胁 筭算 澁涩 窻窗 輭软 帬裙 寃冤 碪砧 袠帙 鞵鞋 怳恍 彊强 巵卮 浄净 髪发 鬰郁 鶑莺 姪侄 嬾懒 歛敛 寛宽
懃勤 鳯凤 踈疏 邉边 毎每 懐怀 逺远 様样 渇渴 巌岩 艶艳 穏稳 嚢囊 勲勋 寜宁 醤酱 逰游 悮误 飚飙 珮佩 垅垄""".split())


def read_json(path):
    with open(path, encoding='utf-8') as f:
        return json.load(f)


def numbered(files):
    files = [f for f in files if re.search(r'\.\d+\.json$', f.name)]  # ci.song.2019y.json is a later addendum
    return sorted(files, key=lambda p: int(re.search(r'\.(\d+)\.json$', p.name).group(1)))


def chinese_number(n):
    if n < 10:
        return NUMERALS[n]
    tens, ones = divmod(n, 10)
    if n < 100:
        return ('' if tens == 1 else NUMERALS[tens]) + '十' + (NUMERALS[ones] if ones else '')
    return NUMERALS[n // 100] + '百' + (('零' + NUMERALS[n % 100]) if 0 < n % 100 < 10 else
                                       (chinese_number(n % 100) if n % 100 else ''))


def gather():
    """(collection, dynasty, author, title, lines, ref, tags, rhythmic) in id order."""
    poems = []

    def add(collection, dynasty, author, title, lines, ref, tags=(), rhythmic=''):
        poems.append([collection, dynasty, author or '', title or '', list(lines or []), ref, set(tags or []),
                      rhythmic or ''])

    for i, p in enumerate(read_json(CORPUS / 'shijing' / 'shijing.json')):
        add('诗经', '先秦', '诗经', p['title'], p['content'], f'shijing/shijing.json#{i}')
    for i, p in enumerate(read_json(CORPUS / 'chuci' / 'chuci.json')):
        dynasty = '先秦' if p.get('author') in ('屈原', '宋玉', '景差') else '汉'
        add('楚辞', dynasty, p.get('author'), p['title'], p['content'], f'chuci/chuci.json#{i}')
    for c, chapter in enumerate(read_json(CORPUS / 'lunyu' / 'lunyu.json')):
        for i, para in enumerate(chapter['paragraphs']):
            add('论语', '先秦', '论语', chapter['chapter'] + ' ' + chinese_number(i + 1), [para],
                f'lunyu/lunyu.json#{c}.{i}')
    for i, p in enumerate(read_json(CORPUS / 'caocaoshiji' / 'caocao.json')):
        add('曹操诗集', '汉', '曹操', p['title'], p['paragraphs'], f'caocaoshiji/caocao.json#{i}')
    for f in numbered((CORPUS / 'quantangshi').glob('poet.tang.*.json')):
        for i, p in enumerate(read_json(f)):
            add('全唐诗', '唐', p['author'], p['title'], p['paragraphs'], f'quantangshi/{f.name}#{i}', p.get('tags'))
    for f in sorted((CORPUS / 'wudaishici' / 'huajianji').glob('huajianji-*-juan.json')):
        for i, p in enumerate(read_json(f)):
            add('花间集', '五代', p.get('author'), p.get('title'), p['paragraphs'], f'wudaishici/huajianji/{f.name}#{i}')
    for i, p in enumerate(read_json(CORPUS / 'wudaishici' / 'nantang' / 'poetrys.json')):
        add('南唐二主词', '五代', p.get('author'), p.get('title'), p['paragraphs'], f'wudaishici/nantang/poetrys.json#{i}')
    for f in numbered((CORPUS / 'quantangshi').glob('poet.song.*.json')):
        for i, p in enumerate(read_json(f)):
            add('全宋诗', '宋', p['author'], p['title'], p['paragraphs'], f'quantangshi/{f.name}#{i}', p.get('tags'))
    for f in numbered((CORPUS / 'songci').glob('ci.song.*.json')):
        for i, p in enumerate(read_json(f)):
            add('宋词', '宋', p['author'], p['rhythmic'], p['paragraphs'], f'songci/{f.name}#{i}', p.get('tags'),
                p['rhythmic'])
    for i, p in enumerate(read_json(CORPUS / 'yuanqu' / 'yuanqu.json')):
        add('元曲', '元', p['author'], p['title'], p['paragraphs'], f'yuanqu/yuanqu.json#{i}')
    for i, p in enumerate(read_json(CORPUS / 'nalanxingde' / '纳兰性德诗集.json')):
        add('纳兰性德诗集', '清', p.get('author') or '纳兰性德', p['title'], p['para'], f'nalanxingde/纳兰性德诗集.json#{i}')
    return poems


@functools.lru_cache(maxsize=None)
def gbk_ok(ch):
    try:
        ch.encode('gbk')
        return True
    except UnicodeEncodeError:
        return False


def to_simplified(texts):
    """OpenCC t2s of every text; a character that leaves GBK keeps its GBK source character."""
    texts = [t.replace('\n', ' ').replace('\r', ' ') for t in texts]
    out = subprocess.run(['opencc', '-c', 't2s.json'], input='\n'.join(texts), capture_output=True, text=True,
                         check=True).stdout.split('\n')
    assert len(out) >= len(texts), (len(out), len(texts))
    result = []
    for src, dst in zip(texts, out):
        if len(src) == len(dst):
            dst = ''.join(d if d == s or gbk_ok(d) or not gbk_ok(s) else s for s, d in zip(src, dst))
        result.append(dst)
    return result


def variant_table():
    """Variant character → standard character, checked against Unihan's table of standard characters."""
    standard = set()
    for name in sorted(UNIHAN.glob('Unihan_*.txt.bz2')):
        with bz2.open(name, 'rt', encoding='utf-8') as f:
            for line in f:
                if '\tkTGH\t' in line:
                    standard.add(chr(int(line.split('\t', 1)[0][2:], 16)))
    table = {}
    for c, t in VARIANT_FORMS.items():
        assert t in standard and c not in standard, (c, t)
        table[c] = t
    return table


def standard_forms(text, table):
    return ''.join(table.get(c, c) for c in text)


def unbracket(match):
    inner = match.group(1)
    return '' if FOOTNOTE_MARK.fullmatch(inner) else inner


def clean_line(text):
    text = BRACKETS.sub(unbracket, text)
    prev = None
    while prev != text:
        prev, text = text, NOTES.sub('', text)
    text = DESCRIPTION.sub('□', text)
    return text.replace('|', '').replace('\t', '').strip()


def clean_author(text):
    text = BRACKETS.sub(unbracket, text)
    text = (text.split() or [''])[0]  # any blank: one poet's name carries tabs
    return re.sub(r'[0-9]', '', text)


def clean_title(text):
    text = BRACKETS.sub(unbracket, text)
    text = re.sub(r'\s+', ' ', NOTES.sub('', text)).strip().replace('/', '／').replace('\t', ' ')
    return text or '无题'


def famous(p, songci300):
    collection, _, author, title, lines, _, tags, rhythmic = p
    if collection in ('诗经', '楚辞', '论语'):
        return True
    if tags & FAMOUS_TAGS or any(GRADE.match(t) for t in tags):
        return True
    return collection == '宋词' and (author, rhythmic, lines[0] if lines else '') in songci300


def stitle_list(poems, name):
    """The server's poem index of a poet: own poems, then other poets' whose title holds the name."""
    own = [p for p in poems if p['poet'] == name]
    other = [p for p in poems if p['poet'] != name and name in p['title']]
    key = lambda p: (not p['famous'], p['id'])
    return [f"{p['poet']}: {p['title']} /{p['id']}" for p in sorted(own, key=key) + sorted(other, key=key)]


def gif_bytes(width, height):
    """A small two-tone paper texture: 157 x 107, 4-colour palette, LZW with a clear code every few codes."""
    palette = [(0xFB, 0xF7, 0xEE), (0xF6, 0xEF, 0xE0), (0xF1, 0xE8, 0xD6), (0xFF, 0xFC, 0xF5)]
    pixels = []
    for y in range(height):
        for x in range(width):
            v = (x * 7 + y * 13 + (x * y) % 5) % 11
            pixels.append(0 if v < 6 else 1 if v < 9 else 2 if v < 10 else 3)
    min_code = 2
    clear, end = 1 << min_code, (1 << min_code) + 1
    # Uncompressed LZW: a clear code before the table would grow past 3-bit codes.
    codes, bits = [], 3
    run = 0
    codes.append(clear)
    for px in pixels:
        if run == 2:
            codes.append(clear)
            run = 0
        codes.append(px)
        run += 1
    codes.append(end)
    stream, acc, nbits = bytearray(), 0, 0
    for c in codes:
        acc |= c << nbits
        nbits += bits
        while nbits >= 8:
            stream.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8
    if nbits:
        stream.append(acc & 0xFF)
    out = bytearray(b'GIF89a' + struct.pack('<HHBBB', width, height, 0x81, 0, 0))
    for r, g, b in palette:
        out += bytes((r, g, b))
    out += b',' + struct.pack('<HHHHB', 0, 0, width, height, 0) + bytes((min_code,))
    for i in range(0, len(stream), 255):
        chunk = stream[i:i + 255]
        out += bytes((len(chunk),)) + chunk
    out += b'\x00;'
    return bytes(out)


def main():
    raw = gather()
    songci300 = {(a['author'], a['rhythmic'], (a['paragraphs'] or [''])[0])
                 for a in read_json(CORPUS / 'songci' / '宋词三百首.json')}
    texts = []
    for p in raw:
        texts.append(p[2])
        texts.append(p[3])
        texts.append(p[7])
        texts.extend(p[4])
    conv = iter(to_simplified(texts))
    # songci300 keys go through the same conversion
    s300 = list(songci300)
    variants = variant_table()
    s300conv = to_simplified([t for k in s300 for t in k])
    songci300 = {tuple(clean_line(standard_forms(x, variants)) if j == 2 else x
                       for j, x in enumerate(s300conv[i * 3:i * 3 + 3]))
                 for i in range(len(s300))}
    poems = []
    changed = collections.Counter()
    for p in raw:
        p[2], p[3], p[7] = next(conv), next(conv), next(conv)
        p[4] = [next(conv) for _ in p[4]]
        before = p[3] + ''.join(p[4])
        p[3] = standard_forms(p[3], variants)
        p[4] = [standard_forms(x, variants) for x in p[4]]
        for a, b in zip(before, p[3] + ''.join(p[4])):
            if a != b:
                changed[a] += 1
        changed['poems'] += before != p[3] + ''.join(p[4])
        lines = [l for l in (clean_line(x) for x in p[4]) if l and re.search(r'[\u3400-\u9fff]', l)]
        if not lines:
            continue
        p[4] = lines
        rec = {'id': len(poems) + 1, 'collection': p[0], 'dynasty': p[1], 'poet': clean_author(p[2]) or '无名氏',
               'title': clean_title(p[3]), 'famous': famous(p, songci300), 'ref': p[5], 'lines': lines}
        poems.append(rec)

    OUT_CORPUS.parent.mkdir(parents=True, exist_ok=True)
    text = ''.join('\t'.join([str(p['id']), p['collection'], p['dynasty'], p['poet'], p['title'],
                              '1' if p['famous'] else '0', p['ref'], '|'.join(p['lines'])]) + '\n' for p in poems)
    raw_bytes = text.encode('gb18030')
    partial = OUT_CORPUS.with_suffix('.partial')
    subprocess.run(['zstd', '-q', '-19', '--long=27', '-f', '-o', str(partial)], input=raw_bytes, check=True)
    partial.replace(OUT_CORPUS)

    counts = collections.Counter(p['poet'] for p in poems)
    famous_counts = collections.Counter(p['poet'] for p in poems if p['famous'])
    rest = sorted((n for n in counts if n not in FIRST_POETS),
                  key=lambda n: (-famous_counts[n], -counts[n], n.encode('gb18030')))
    OUT_DATA.mkdir(parents=True, exist_ok=True)
    (OUT_DATA / 'PoetList.txt').write_text('\n'.join(FIRST_POETS + rest) + '\n', encoding='utf-8')
    (OUT_DATA / 'DefaultPoemList.txt').write_text('\n'.join(stitle_list(poems, '李白')) + '\n', encoding='utf-8')
    (OUT_DATA / 'backpic.gif').write_bytes(gif_bytes(157, 107))
    print(f'variant characters put in standard form in {changed.pop("poems")} poems: ' +
          ' '.join(f'{c}→{variants[c]} {n}' for c, n in changed.most_common(30)) + ' …')
    print(f'{len(poems)} poems, {len(counts)} poets, {len(raw_bytes)} bytes of text, '
          f'{OUT_CORPUS.stat().st_size} compressed, {sum(p["famous"] for p in poems)} famous')


if __name__ == '__main__':
    main()
