#!/usr/bin/python3
"""Builds the generated files of the content tree (content/): the classic name page, the character pool,
and the GB18030 copies of the hand-written pages in pages/.

Inputs: the npm package chinese-poetry (npm ci in this folder), the OpenCC command line (traditional to
simplified), data/generation_parameters.txt (the candidate characters) and screen.txt (our screening lists).
Run from anywhere: python3 datagen/content/build_content.py
"""
import collections
import json
import pathlib
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parent.parent
CORPUS = HERE / 'node_modules' / 'chinese-poetry' / 'dist'
CONTENT = REPO / 'content'
BUILD_TAG = 'P20111229'
SAMPLE_SURNAME = '李'          # the classic page's names must not contain it: the program replaces it
MIN_WORD_COUNT = 3              # a two-character word must occur this often in the corpus
MAX_WORDS = 6000                # per gender, split into the two three-character sections
POOL_SIZE = 1000                # per gender: about a million pairs in the super filter
HAN = re.compile(r'[\u4e00-\u9fff]+')
COMPOUND_SURNAMES = set('欧阳 司马 上官 诸葛 东方 皇甫 尉迟 公孙 慕容 长孙 宇文 司徒 令狐 夏侯 独孤 澹台 西门 '
                        '南宫 端木 百里 呼延 万俟 闻人 轩辕 赫连 太史 司空 钟离 宗政 濮阳 淳于 申屠 公冶 '
                        '仲孙 鲜于 东郭'.split())


def read_json(path):
    with open(path, encoding='utf-8') as f:
        return json.load(f)


def to_simplified(texts):
    out = subprocess.run(['opencc', '-c', 't2s.json'], input='\n'.join(texts), capture_output=True,
                         text=True, check=True).stdout
    return out.split('\n')


def poem_lines():
    """Lines of the Tang and Song shi, the Song ci, the Shijing and the Chuci, in simplified characters."""
    traditional, simplified = [], []
    for f in sorted((CORPUS / 'quantangshi').glob('poet.*.json')):
        for p in read_json(f):
            traditional.extend(p.get('paragraphs') or [])
    for f in sorted((CORPUS / 'songci').glob('ci.song.*.json')):
        for p in read_json(f):
            simplified.extend(p.get('paragraphs') or [])
    for name in ('shijing/shijing.json', 'chuci/chuci.json'):
        for p in read_json(CORPUS / name):
            simplified.extend(p.get('content') or [])
    return to_simplified(traditional) + simplified


def poet_given_names():
    """Given names of the poets (surname, compound surnames included, cut off)."""
    names = set()
    for f in sorted((CORPUS / 'quantangshi').glob('poet.*.json')):
        names.update(p.get('author') or '' for p in read_json(f))
    for name in ('quantangshi/authors.tang.json', 'quantangshi/authors.song.json', 'songci/author.song.json'):
        names.update(a.get('name') or '' for a in read_json(CORPUS / name))
    given = []
    for n in to_simplified(sorted(names)):
        if not re.fullmatch(r'[\u4e00-\u9fff]{2,4}', n) or re.search('[帝后妃主氏]', n):
            continue
        g = n[2:] if n[:2] in COMPOUND_SURNAMES else n[1:]
        if 1 <= len(g) <= 2:
            given.append(g)
    return given


def read_screen():
    sections, current = collections.defaultdict(list), None
    for line in (HERE / 'screen.txt').read_text(encoding='utf-8').splitlines():
        line = line.split('#', 1)[0].strip()
        if not line:
            continue
        m = re.fullmatch(r'\[(.+)\]', line)
        if m:
            current = m.group(1)
        else:
            sections[current].extend(line.split())
    return {
        'chars': set(''.join(sections['unsuitable'])) | {SAMPLE_SURNAME},
        'words': set(sections['unsuitable-words']),
        'feminine': set(''.join(sections['feminine'])),
        'masculine': set(''.join(sections['masculine'])),
    }


def candidate_lists():
    text = (REPO / 'data' / 'generation_parameters.txt').read_text(encoding='utf-8')
    male, female = text.split('/')[3].split('{|}')
    return [c for c in male.split('\\') if c], [c for c in female.split('\\') if c]


def in_gb2312(c):
    try:
        return len(c.encode('gb2312')) == 2
    except UnicodeEncodeError:
        return False


def ranked(counter):
    return [k for k, _ in sorted(counter.items(), key=lambda kv: (-kv[1], kv[0]))]


def name_words(bigrams, candidates, screen, allow_doubled):
    chars = set(candidates) - screen['chars']
    words = collections.Counter()
    for w, n in bigrams.items():
        if n < MIN_WORD_COUNT or w[0] not in chars or w[1] not in chars or w in screen['words']:
            continue
        if w[0] == w[1] and not allow_doubled:
            continue
        words[w] = n
    return ranked(words)[:MAX_WORDS]


def single_names(chars_count, candidates, screen):
    keep = collections.Counter({c: chars_count[c] for c in candidates if c not in screen['chars']})
    return ranked(keep)


def pool(own, other, given_counts, screen, marker):
    out, seen = [], set()

    def add(c):
        if len(out) < POOL_SIZE and c not in seen and c not in screen['chars'] and in_gb2312(c):
            seen.add(c)
            out.append(c)

    for c in own:
        add(c)
    for c in other:
        if c not in marker:
            add(c)
    for c in ranked(given_counts):
        if c not in marker:
            add(c)
    return out


def write_gbk(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(text.replace('\r\n', '\n').replace('\n', '\r\n').encode('gbk'))


def page(title, body):
    return ('<html>\n<head>\n<meta http-equiv="Content-Type" content="text/html; charset=gb2312">\n'
            f'<title>{title}</title>\n</head>\n<body>\n{body}\n</body>\n</html>\n')


def main():
    if not CORPUS.is_dir():
        sys.exit(f'missing {CORPUS}: run "npm ci" in {HERE}')
    screen = read_screen()
    male, female = candidate_lists()

    bigrams, chars = collections.Counter(), collections.Counter()
    for line in poem_lines():
        for run in HAN.findall(line):
            chars.update(run)
            bigrams.update(run[i:i + 2] for i in range(len(run) - 1))

    boys2, girls2 = single_names(chars, male, screen), single_names(chars, female, screen)
    boys3 = name_words(bigrams, male, screen, allow_doubled=False)
    girls3 = name_words(bigrams, female, screen, allow_doubled=True)
    half_b, half_g = (len(boys3) + 1) // 2, (len(girls3) + 1) // 2
    sections = [('男2', boys2), ('女2', girls2), ('男3_1', boys3[:half_b]), ('男3_2', boys3[half_b:]),
                ('女3_1', girls3[:half_g]), ('女3_2', girls3[half_g:])]
    body = '\n'.join(f'{name}{{{"/".join(items)}}}' for name, items in sections)
    write_gbk(CONTENT / BUILD_TAG / 'name.htm', page('Lumio 经典名字库', body))

    given = collections.Counter(c for g in poet_given_names() for c in g)
    boys_pool = pool(male, female, given, screen, screen['feminine'])
    girls_pool = pool(female, male, given, screen, screen['masculine'])
    body = f'男{{{"/".join(boys_pool)}}}\n女{{{"/".join(girls_pool)}}}'
    write_gbk(CONTENT / BUILD_TAG / 'name2.htm', page('Lumio 超吉筛选字库', body))

    for src in sorted((HERE / 'pages').rglob('*')):
        if src.is_file():
            write_gbk(CONTENT / src.relative_to(HERE / 'pages'), src.read_text(encoding='utf-8'))

    for name, items in sections:
        print(f'{name}: {len(items)}')
    print(f'pool: boys {len(boys_pool)}, girls {len(girls_pool)}')


if __name__ == '__main__':
    main()
