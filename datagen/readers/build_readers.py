#!/usr/bin/python3
"""Builds the article lists, the daily reader, the folklore and fortune pages and the song pages of the
content tree, and the list tables the program carries (data/readers/).

Inputs: our texts (texts_*.py beside this script), Unihan and the other tables of the Debian package
unicode-data (/usr/share/unicode), the npm package chinese-poetry (npm ci --ignore-scripts in
datagen/content), the OpenCC command line (traditional to simplified), the surname list of
datagen/surnames.py, the classic name page content/P20111229/name.htm, and lumio-cli (`chars`) for readings,
strokes and elements. Songs: see songs.py.
Run from the repository root after building lumio-cli:
    python3 datagen/readers/build_readers.py [path/to/lumio-cli]
"""
import bz2
import html
import json
import pathlib
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parent.parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(REPO / 'datagen'))
CONTENT = REPO / 'content' / 'P20111229'
DATA = REPO / 'data' / 'readers'
CORPUS = REPO / 'datagen' / 'content' / 'node_modules' / 'chinese-poetry' / 'dist'
UNIHAN = pathlib.Path('/usr/share/unicode')

import texts_parenting  # noqa: E402
import texts_naming  # noqa: E402
import texts_folk  # noqa: E402

DOCTOR = ('<p class="note">本页是一般性的育儿常识，不能代替医生的诊断和建议。宝宝的具体情况（喂养量、体重增长、'
          '疫苗接种、发育、疾病等）请咨询儿科医生或当地妇幼保健机构。</p>')
FOLK = '<p class="note">本页内容属于民间传统说法，没有科学依据，仅供娱乐。</p>'


def page(title, body, css='../style.css'):
    return ('<!DOCTYPE html>\n<html>\n<head>\n'
            '<meta http-equiv="Content-Type" content="text/html; charset=gb2312">\n'
            f'<title>{html.escape(title)}</title>\n<link rel="stylesheet" href="{css}">\n</head>\n'
            f'<body>\n<h1>{html.escape(title)}</h1>\n{body}\n</body>\n</html>\n')


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    text = text.replace('\u30fb', '\u00b7')  # keep to GBK
    path.write_bytes(text.replace('\r\n', '\n').replace('\n', '\r\n').encode('gb18030'))


def write_list(key, rows):
    DATA.mkdir(parents=True, exist_ok=True)
    (DATA / f'{key}.txt').write_text(''.join(f'{t}|{f}\n' for t, f in rows), encoding='utf-8')


def paragraphs(text):
    """Our texts: blank-line separated paragraphs; a line starting with '## ' is a heading, '- ' a list item."""
    out = []
    for block in text.strip().split('\n\n'):
        para, items = [], []

        def flush():
            if para:
                out.append(f'<p>{html.escape("".join(para))}</p>')
                para.clear()
            if items:
                out.append('<ul>' + ''.join(f'<li>{html.escape(i)}</li>' for i in items) + '</ul>')
                items.clear()
        for line in (l.strip() for l in block.split('\n')):
            if line.startswith('## '):
                flush()
                out.append(f'<h2>{html.escape(line[3:])}</h2>')
            elif line.startswith('- '):
                if para:
                    flush()
                items.append(line[2:])
            elif line:
                if items:
                    flush()
                para.append(line)
        flush()
    return '\n'.join(out)


def source_note(sources):
    if not sources:
        return ''
    return '<p class="note">资料来源：' + '；'.join(html.escape(s) for s in sources) + '。</p>'


# ---------------------------------------------------------------- parenting lists
def build_parenting():
    counts = {}
    for key, folder, articles in texts_parenting.LISTS:
        rows = []
        for a in articles:
            body = paragraphs(a['text']) + source_note(a.get('sources')) + DOCTOR
            write(CONTENT / folder / a['file'], page(a['title'], body))
            rows.append((a['title'], a['file']))
        write_list(key, rows)
        counts[key] = len(rows)
    return counts


def daily_file(n):
    return f'2009_05_09_{365 - n if n <= 210 else 366 - n}.htm'


MONTH_DAYS = 365.25 / 12  # the average calendar month: no birth date is known here


def daily_age(n):
    """Age wording of day n (day 1 is the day of birth) and the index of the month whose text the page shows.

    The month is counted in full calendar months (a baby 360 days old has not yet had its first birthday,
    which comes on day 366), so the twelve pages of the first year show months 1 to 12 only."""
    d = n - 1
    full = int(d // MONTH_DAYS)
    weeks, rest = divmod(d, 7)
    week_text = (f'即{weeks}周' + (f'{rest}天' if rest else '') + '，') if weeks else ''
    full_text = f'约满{full}个月，' if full else ''
    if d == 0:
        return '今天是宝宝出生后的第1天（出生当天，处在第1个月）。', 0
    age = f'今天是宝宝出生后的第{n}天（出生满{d}天，{week_text}{full_text}处在第{full + 1}个月）。'
    if n == 210:  # the list has no page of its own for day 211: this page stands for both days
        age = (f'今天是宝宝出生后的第210天或第211天（出生满209天或210天，{full_text}处在第{full + 1}个月；'
               f'天天读没有单独的第211天，这两天共用本页）。')
    return age, full


def build_daily():
    months = texts_parenting.MONTHS  # 13 entries: month 0 (the first month) to month 12 (the first birthday)
    rows = []
    for n in list(range(1, 211)) + list(range(212, 366)):
        title = f'育儿知识天天读_第{n}天'
        age, month = daily_age(n)
        m = months[month]
        shown = f'第{month + 1}个月'
        body = (f'<p class="age">{age}</p>'
                f'<p class="note">天天读每天显示宝宝所在月份的月读文章，同一个月里每天的文章相同。'
                f'本页是{shown}的文章（与“育儿知识月月读”的{shown}一篇相同）。</p>'
                + f'<h2>本月要点：{html.escape(m["title"])}</h2>' + paragraphs(m['text'])
                + source_note(m.get('sources')) + DOCTOR)
        write(CONTENT / 'page1' / daily_file(n), page(title, body))
        rows.append((title, daily_file(n)))
    write_list('ttd', rows)
    return len(rows)


# ---------------------------------------------------------------- naming list
def load_unihan(fields):
    out = {}
    for name in ('Unihan_Readings.txt.bz2', 'Unihan_DictionaryLikeData.txt.bz2', 'Unihan_IRGSources.txt.bz2',
                 'Unihan_Variants.txt.bz2'):
        with bz2.open(UNIHAN / name, 'rt', encoding='utf-8') as f:
            for line in f:
                if line.startswith('#') or not line.strip():
                    continue
                code, field, value = line.rstrip('\n').split('\t', 2)
                if field in fields:
                    out.setdefault(chr(int(code[2:], 16)), {})[field] = value
    return out


def to_simplified(texts):
    out = subprocess.run(['opencc', '-c', 't2s.json'], input='\n'.join(texts), capture_output=True,
                         text=True, check=True).stdout
    return out.split('\n')


FAMOUS_TANG = ['李白', '杜甫', '王维', '白居易', '孟浩然', '李商隐', '杜牧', '王昌龄', '刘禹锡', '韦应物', '岑参',
               '柳宗元', '王勃', '张九龄', '李贺', '高适', '贺知章', '陈子昂', '温庭筠', '元稹']
FAMOUS_SONG = ['苏轼', '李清照', '辛弃疾', '柳永', '晏殊', '欧阳修', '秦观', '周邦彦', '姜夔', '陆游', '晏几道',
               '范仲淹', '贺铸', '张先', '岳飞']


def poem_lines():
    """(line, poet, title, collection) in order of preference: the Shijing, famous Tang and Song poets."""
    lines = []
    for p in json.loads((CORPUS / 'shijing' / 'shijing.json').read_text(encoding='utf-8')):
        for para in p['content']:
            for sentence in re.findall(r'[^。！？；]+[。！？；]', para):
                lines.append((sentence, '《诗经》', p['title'], 0))
    trad = []
    for f in sorted((CORPUS / 'quantangshi').glob('poet.tang.*.json')):
        for p in json.loads(f.read_text(encoding='utf-8')):
            for para in p.get('paragraphs') or []:
                trad.append((para, p.get('author', ''), p.get('title', '')))
    simp = to_simplified([f'{a}\t{b}\t{c}' for a, b, c in trad])
    for s in simp:
        parts = s.split('\t')
        if len(parts) == 3 and parts[1] in FAMOUS_TANG:
            lines.append((parts[0], parts[1], parts[2], 1 + FAMOUS_TANG.index(parts[1])))
    for f in sorted((CORPUS / 'songci').glob('ci.song.*.json')):
        for p in json.loads(f.read_text(encoding='utf-8')):
            if p.get('author') in FAMOUS_SONG:
                for para in p.get('paragraphs') or []:
                    lines.append((para, p['author'], p.get('rhythmic', ''), 30 + FAMOUS_SONG.index(p['author'])))
    lines.sort(key=lambda x: x[3])
    return [l for l in lines if 5 <= len(l[0]) <= 20 and gbk_only(''.join(l[:3]).replace('\u30fb', ''))]


def gbk_only(text):
    try:
        text.encode('gbk')
        return True
    except UnicodeEncodeError:
        return False


def common_name_characters(count):
    text = (REPO / 'content' / 'P20111229' / 'name.htm').read_bytes().decode('gb18030')
    boys = re.search(r'男2\{([^}]*)\}', text).group(1).split('/')
    girls = re.search(r'女2\{([^}]*)\}', text).group(1).split('/')
    out = []
    for pair in zip(boys, girls):
        for c in pair:
            if c and c not in out:
                out.append(c)
    return out[:count]


def cli_rows(cli, chars):
    out = subprocess.run([cli, 'chars', ''.join(chars)], capture_output=True, text=True, encoding='utf-8',
                         check=True).stdout
    rows = {}
    for line in out.splitlines():
        o = json.loads(line)
        rows[o['char']] = o
    return rows


def build_naming(cli):
    guides = texts_naming.GUIDES
    chars = common_name_characters(375 - len(guides))
    info = cli_rows(cli, chars)
    unihan = load_unihan({'kDefinition', 'kMandarin'})
    lines = poem_lines()
    # Per character up to two lines of each kind (Tang, Song ci, Shijing), then the first four of them.
    kinds = {c: ([], [], []) for c in chars}
    for line, poet, title, rank in lines:
        kind = 0 if 1 <= rank < 30 else 1 if rank >= 30 else 2
        for c in set(line):
            if c in kinds and len(kinds[c][kind]) < 2 and all(l[0] != line for l in kinds[c][kind]):
                kinds[c][kind].append((line, poet, title))
    found = {}
    for c, (tang, song, shi) in kinds.items():
        picked = [x for pair in zip(tang + [None] * 2, song + [None] * 2, shi + [None] * 2) for x in pair if x]
        found[c] = picked[:4]
    rows = []
    for g in guides:
        body = paragraphs(g['text']) + source_note(g.get('sources'))
        write(CONTENT / 'page2' / g['file'], page(g['title'], body))
        rows.append((g['title'], g['file']))
    for c in chars:
        o = info[c]
        file = f'zi_{ord(c):04x}.htm'
        title = f'取名用字：{c}'
        attr = [('拼音', o['pinyin']), ('简体笔画', o['simplified']), ('康熙笔画', o['kangxi']),
                ('繁体', o['traditional'] or c), ('五行', o['element'])]
        definition = unihan.get(c, {}).get('kDefinition')
        if definition:
            attr.append(('英文释义（Unihan）', definition))
        table = ''.join(f'<tr><th>{html.escape(k)}</th><td>{html.escape(str(v))}</td></tr>' for k, v in attr)
        body = f'<div class="zi">{c}</div><table class="attr">{table}</table>'
        if found[c]:
            body += '<h2>诗词中的“' + c + '”</h2><ul>' + ''.join(
                f'<li>{html.escape(l)}　——{html.escape(p)}{"" if p.startswith("《") else "《" + html.escape(t) + "》"}'
                f'{"·" + html.escape(t) if p.startswith("《") else ""}</li>' for l, p, t in found[c]) + '</ul>'
        body += ('<p class="note">读音、笔画、五行与本软件评分所用的数据一致；英文释义来自 Unicode 的 Unihan 数据库'
                 '（kDefinition）；诗句来自 npm 包 chinese-poetry（唐诗已由繁体转为简体）。</p>')
        write(CONTENT / 'page2' / file, page(title, body))
        rows.append((title, file))
    write_list('qmzs', rows)
    return len(rows)


# ---------------------------------------------------------------- folklore and fortune
def build_folk():
    sys.path.insert(0, str(HERE))
    from folk_generated import generated_pages, zhuzi  # noqa: E402
    pages = dict(texts_folk.GZZS)
    pages.update(generated_pages(CORPUS, UNIHAN, to_simplified))
    for file, (title, body) in pages.items():
        write(CONTENT / 'gzzs' / file, page(title, body))
    fortune = texts_folk.qtzs_pages()
    for n, (title, body) in fortune.items():
        write(CONTENT / 'qtzs' / f'200992522246{n}.htm', page(title, body + FOLK))
    # A classic text, not a fortune: no folk note.
    write(CONTENT / 'qtzs' / '20099252224620.htm', page(*zhuzi(CORPUS, to_simplified)))
    written = sum(1 for n in fortune if n in texts_folk.WRITTEN) + 1
    print('qtzs', len(fortune), 'written', written)
    return len(pages)


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else str(REPO / 'build' / 'full' / 'bin' / 'lumio-cli')
    counts = build_parenting()
    counts['ttd'] = build_daily()
    counts['qmzs'] = build_naming(cli)
    counts['gzzs'] = build_folk()
    for k, v in counts.items():
        print(k, v)


if __name__ == '__main__':
    main()
