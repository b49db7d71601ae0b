"""Folklore pages generated from data: 百家姓 (our surname list), 三字经 and 朱子治家格言 (chinese-poetry),
常用多音字表 (Unihan), 二十四节气表 (our solar-term table), 中国古代的计时法 (the twelve two-hour periods)."""
import bz2
import html
import json
import pathlib

REPO = pathlib.Path(__file__).resolve().parent.parent.parent
TERMS = ['小寒', '大寒', '立春', '雨水', '惊蛰', '春分', '清明', '谷雨', '立夏', '小满', '芒种', '夏至', '小暑', '大暑',
         '立秋', '处暑', '白露', '秋分', '寒露', '霜降', '立冬', '小雪', '大雪', '冬至']


def esc(t):
    return html.escape(t)


def baijiaxing():
    names = []
    for line in (REPO / 'data' / 'surname_index.txt').read_text(encoding='utf-8').splitlines():
        parts = line.split('|')
        if len(parts) >= 3 and parts[1]:
            names.append((parts[1], parts[2]))
    links = '、'.join(f'<a href="../page3/{f}">{esc(n)}</a>' for n, f in names)
    return ('百家姓', f'<p class="names">{links}</p><p class="note">按《百家姓》的顺序排列（重复的姓只列一次），'
                     f'末尾另加几个常见姓氏，共{len(names)}个；点击姓氏可查看它的读音、笔画和五行。</p>')


# The page follows one edition throughout: the common edition of the Qing dynasty and after, the one whose history
# closes with 清世祖，膺景命 … 廿二史，全在兹. The package's text is that edition with misprints and a few lines of
# another edition (the later revised one: 莅中国，兼戎狄; 十七世; 至李闯; 清太祖; 廿一史); each is put back before
# conversion. 茍 (ji4, "to be careful") is a frequent typo for 苟 in the opening lines and in 茍不学.
SANZIJING_ERRATA = [('茍', '苟'), ('祥訓詁', '詳訓詁'), ('三易祥', '三易詳'), ('周撤東', '周轍東'), ('發奮', '發憤'),
                    ('賦碁', '賦棋'), ('蒞中國，兼戎狄', '輿圖廣，超前代'), ('十七世', '十六世'),
                    ('寇如林，至李闖', '寇如林，李闖出'), ('清太祖', '清世祖'), ('廿一史', '廿二史')]
# Misprints of the package's 朱子家训 against the common printed text: 需 for 须 (twice), 生禽 for 牲禽, 艳装 for 艳妆.
ZHUZI_ERRATA = [('需分多潤寡', '須分多潤寡'), ('需平心暗想', '須平心暗想'), ('殺生禽', '殺牲禽'), ('艷裝', '艷妝')]
# OpenCC turns 徵 (the note zhǐ of the pentatonic scale) into 征; keep the note.
KEEP_TRADITIONAL = {'徵'}


def classic_text(corpus, to_simplified, name, errata=()):
    d = json.loads((corpus / 'mengxue' / name).read_text(encoding='utf-8'))
    paras = list(d['paragraphs'])
    for wrong, right in errata:
        assert any(wrong in p for p in paras), (name, wrong)
        paras = [p.replace(wrong, right) for p in paras]
    simp = to_simplified([d['title'], d.get('author', '')] + paras)
    src = [d['title'], d.get('author', '')] + paras
    for i, (s, t) in enumerate(zip(src, simp)):
        if len(s) == len(t):
            simp[i] = ''.join(a if a in KEEP_TRADITIONAL else b for a, b in zip(s, t))
    title, author, paras = simp[0], simp[1], simp[2:]
    body = ''.join(f'<p>{esc(x)}</p>' for x in paras)
    return author, body


def readings_table(unihan_dir):
    fields = {}
    for name in ('Unihan_Readings.txt.bz2', 'Unihan_OtherMappings.txt.bz2'):
        with bz2.open(unihan_dir / name, 'rt', encoding='utf-8') as f:
            for line in f:
                if line.startswith('#') or not line.strip():
                    continue
                code, field, value = line.rstrip('\n').split('\t', 2)
                if field in ('kXHC1983', 'kGB0'):
                    fields.setdefault(chr(int(code[2:], 16)), {})[field] = value
    rows = []
    for c, f in fields.items():
        gb = f.get('kGB0')
        if not gb or not 1600 <= int(gb) < 5600 or 'kXHC1983' not in f:
            continue  # GB2312 level 1: the 3,755 most common characters
        readings = []
        for entry in f['kXHC1983'].split():
            r = entry.split(':', 1)[1]
            if r not in readings:
                readings.append(r)
        if len(readings) >= 2:
            rows.append((int(gb), c, readings))
    rows.sort()
    return rows


def generated_pages(corpus, unihan_dir, to_simplified):
    pages = {'bjx.htm': baijiaxing()}
    author, body = classic_text(corpus, to_simplified, 'sanzijing-traditional.json', SANZIJING_ERRATA)
    errata = '、'.join(e for e in to_simplified([f'{w}→{r}' for w, r in SANZIJING_ERRATA]) if e)
    pages['szj.htm'] = ('三字经', f'<p>（宋）{esc(author)}　撰（一说）</p>{body}<p class="note">本页通篇依清代以来的'
                                  '通行本（历史部分以“清世祖，膺景命，靖四方，克大定。廿二史，全在兹”作结），'
                                  '文字取自 npm 包 chinese-poetry 的“蒙学”部分所收的传统版，已由繁体转为简体。'
                                  '该文本有几处错字，并混入了后来增订本的几句，已按通行本逐一改正：'
                                  f'{esc(errata)}。</p>')
    rows = readings_table(unihan_dir)
    trs = ''.join(f'<tr><td>{c}</td><td>{esc("、".join(r))}</td></tr>' for _, c, r in rows)
    pages['cydyzb.htm'] = ('常用多音字表', f'<table class="attr"><tr><th>字</th><th>读音</th></tr>{trs}</table>'
                           f'<p class="note">GB2312 一级常用字中在《现代汉语词典》（1983年版）里有两个或更多读音的字，'
                           f'共{len(rows)}个；读音取自 Unicode 的 Unihan 数据库（kXHC1983）。</p>')
    years = {}
    for line in (REPO / 'data' / 'calendar' / 'solar_terms.txt').read_text(encoding='utf-8').splitlines():
        if line and not line.startswith('#'):
            parts = line.split()
            years[int(parts[0])] = parts[1:]
    shown = list(range(2025, 2031))
    head = ''.join(f'<th>{y}年</th>' for y in shown)
    trs = ''
    for i, term in enumerate(TERMS):
        cells = ''.join(f'<td>{int(years[y][i][:2])}月{int(years[y][i][2:4])}日 {years[y][i][4:6]}:{years[y][i][6:8]}'
                        f'</td>' for y in shown)
        trs += f'<tr><th>{term}</th>{cells}</tr>'
    pages['essjqb.htm'] = ('二十四节气表', f'<table class="attr"><tr><th>节气</th>{head}</tr>{trs}</table>'
                           '<p class="note">交节时刻为北京时间，由本软件万年历所用的节气表（按寿星天文历算法算出）生成。</p>')
    branches = '子丑寅卯辰巳午未申酉戌亥'
    trs = ''
    for i, b in enumerate(branches):
        start = (23 + 2 * i) % 24
        trs += f'<tr><td>{b}时</td><td>{start:02d}:00—{(start + 2) % 24:02d}:00</td></tr>'
    pages['zggddjsf.htm'] = ('中国古代的计时法', '<p>古人把一昼夜分为十二个时辰，用十二地支命名，每个时辰相当于现在的两小时。'
                             '夜间又分为五更，每更约两小时；一昼夜还分为一百刻。</p>'
                             f'<table class="attr"><tr><th>时辰</th><th>时间</th></tr>{trs}</table>')
    return pages


def zhuzi(corpus, to_simplified):
    author, body = classic_text(corpus, to_simplified, 'zhuzijiaxun.json', ZHUZI_ERRATA)
    errata = '、'.join(e for e in to_simplified([f'{w}→{r}' for w, r in ZHUZI_ERRATA]) if e)
    return ('朱子治家格言', f'<p>（明末清初）{esc(author)}</p>{body}<p class="note">又名《朱子家训》。原文来自 npm 包 '
                           'chinese-poetry 的“蒙学”部分，已由繁体转为简体；按通行印本改正了其中几处错字：'
                           f'{esc(errata)}。</p>')
