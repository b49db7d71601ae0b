#!/usr/bin/python3
"""Builds the notice page of the program and the Debian copyright file from THIRD_PARTY.md.

Outputs: datagen/content/pages/notice/index.htm (UTF-8) and its served copy content/notice/index.htm (GB18030,
CR LF), and packaging/copyright (machine-readable, installed as share/doc/lumio/copyright).
Run from anywhere: python3 datagen/notice.py       (--check: exit 1 when an output is out of date)
"""
import html
import pathlib
import re
import subprocess
import sys

REPO = pathlib.Path(__file__).resolve().parent.parent
NOTICE = REPO / 'THIRD_PARTY.md'
PAGE_SOURCE = REPO / 'datagen' / 'content' / 'pages' / 'notice' / 'index.htm'
PAGE = REPO / 'content' / 'notice' / 'index.htm'
COPYRIGHT = REPO / 'packaging' / 'copyright'
DOC = '/usr/share/doc/lumio'
# Licences Debian keeps in /usr/share/common-licenses: the copyright file points there instead of repeating them.
COMMON = {'Apache-2.0': 'Apache-2.0', 'LGPL-2.1-or-later': 'LGPL-2.1', 'LGPL-3.0-only': 'LGPL-3',
          'GPL-3.0-or-later': 'GPL-3', 'CC0-1.0': 'CC0-1.0'}
# DEP-5 short names where they differ from SPDX.
DEP5 = {'LGPL-2.1-or-later': 'LGPL-2.1+', 'LGPL-3.0-only': 'LGPL-3', 'GPL-3.0-or-later': 'GPL-3+',
        'BSD-2-Clause': 'BSD-2-clause', 'BSD-3-Clause': 'BSD-3-clause', 'MIT': 'Expat', 'OFL-1.1': 'OFL-1.1'}
FIELDS = ('Use', '用途', 'Copyright', 'License', 'License file', 'Files')


def sections():
    """[{'name', field: value or [values] for Copyright}] in file order; fails on a malformed section."""
    out = []
    for line in NOTICE.read_text(encoding='utf-8').splitlines():
        if line.startswith('## '):
            out.append({'name': line[3:].strip(), 'Copyright': []})
            continue
        m = re.match(r'- ([^:：]+): (.+)$', line)
        if not out or not m or m.group(1) not in FIELDS:
            continue
        key, value = m.group(1), m.group(2).strip()
        if key == 'Copyright':
            out[-1]['Copyright'].append(value)
        else:
            out[-1][key] = value
    for s in out:
        for key in ('Use', '用途', 'License'):
            assert key in s, f'{s["name"]}: no {key}'
        assert s['Copyright'], f'{s["name"]}: no Copyright'
        if s['License'] != 'public-domain':
            assert 'License file' in s, f'{s["name"]}: no License file'
            assert (REPO / s['License file']).is_file(), f'{s["name"]}: {s["License file"]} missing'
    return out


def license_files(srcs):
    return sorted({s['License file'] for s in srcs if 'License file' in s})


def page(srcs):
    items = []
    for s in srcs:
        lic = html.escape(s['License'])
        where = (f'，许可证全文：{DOC}/{html.escape(s["License file"])}' if 'License file' in s else '')
        rights = '；'.join(html.escape(c) for c in s['Copyright'])
        items.append(f'<li><b>{html.escape(s["name"])}</b>：{html.escape(s["用途"])}<br>\n'
                     f'版权：{rights}<br>\n许可证：{lic}{where}</li>')
    body = '\n'.join(items)
    return f'''<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=gb2312">
<title>Lumio 版权声明</title>
</head>
<body>
<h1>Lumio 版权声明</h1>
<p>Copyright (C) 2026 The Lumio developers</p>
<p>Lumio 是自由软件，按 GNU 通用公共许可证第 3 版或（由你选择）任何更新的版本（GPL-3.0-or-later）发布，
许可证全文在 {DOC}/COPYING。Lumio 开发者自己写的文字、表格和图片也按同一许可证发布。</p>
<p>本程序不提供任何担保：在适用法律允许的范围内，Lumio 按“原样”提供，不作任何明示或默示的保证，
包括但不限于适销性和适用于特定用途的保证；详见 GNU 通用公共许可证第 15、16 条。</p>
<h2>你输入的内容发送到哪里</h2>
<p>名字的生成、评分、解析和八字都在本机计算，你输入的姓名和生日不会因此发送出去。</p>
<p>“在线”类工具（预测、分析、英文名查询、内容页面等）会把完成该工具所需的内容连同请求的页面地址
发送给设置里的服务器地址（例如手机号测吉凶只发送由号码算出的 1～81 数理号，不发送号码本身；预测和分析发送你在表单里填写的内容）。服务器地址在设置文件 [Lumio] 一节的 ContentServer、DataServer、PredictionServer、AnalysisServer 里。
这些地址没有设置时，程序使用它自己在本机回环地址上启动的内置服务器，内容不会离开这台电脑；
如果你或你的管理员把它们改成其他主机，这些内容就会发送到那台主机。程序启动时还会向内容服务器请求 /ver/ver.txt（版本和公告），
这个请求不带你的任何输入。</p>
<h2>第三方数据、程序库和素材</h2>
<p>下面列出软件里用到的每一个外部来源、它的版权人和许可证。各许可证的全文安装在 {DOC}/LICENSES/ 目录，
英文说明见 {DOC}/THIRD_PARTY.md。</p>
<ul>
{body}
</ul>
<h2>按 CC BY-SA 4.0 发布的改编数据</h2>
<p>名字谐音检查所用的词表和英文名表改编自 CC-CEDICT 汉英词典（© MDBG 及 CC-CEDICT 的贡献者，
许可证 CC BY-SA 4.0：https://creativecommons.org/licenses/by-sa/4.0/）。我们从中选取词条、加上分类（哪些词带有不雅或不吉的意思由 Lumio 判断），
改编后的词表同样按 CC BY-SA 4.0 发布。可直接阅读的文本安装在 {DOC}/data/homophones.txt（谐音词表）
和 /usr/share/lumio/content/ename/names.txt（英文名表）。</p>
<p>命理、算命、星座、生肖运势等内容是 Lumio 开发者根据民间传统说法撰写的，仅供娱乐，没有科学依据。</p>
</body>
</html>
'''


# Files of the Lumio developers under another licence than the program's.
OWN = [{'name': 'AppStream metadata', 'Use': 'the AppStream metadata of the desktop entry',
        'Copyright': ['The Lumio developers'], 'License': 'CC0-1.0',
        'Files': 'packaging/org.lumio.Lumio.metainfo.xml.in'}]


def source_files():
    """The files of the source tree, as DEP-5 patterns see them (paths relative to the root)."""
    try:
        out = subprocess.run(['git', '-C', str(REPO), 'ls-files', '-z'], check=True, capture_output=True).stdout
        return sorted(f for f in out.decode('utf-8').split('\0') if f)
    except (OSError, subprocess.CalledProcessError):
        skip = {'.git', 'build', 'node_modules'}
        return sorted(str(f.relative_to(REPO)) for f in REPO.rglob('*')
                      if f.is_file() and not skip & set(f.relative_to(REPO).parts))


def dep5_regex(pattern):
    """A DEP-5 Files pattern: '*' matches any run of characters, '/' included; '?' one character."""
    return re.compile(''.join('.*' if c == '*' else '.' if c == '?' else re.escape(c) for c in pattern))


def pattern_hits(patterns, files):
    """{pattern: set of the files it matches}."""
    out = {}
    for p in set(patterns):
        regex = dep5_regex(p)
        out[p] = {f for f in files if regex.fullmatch(f)}
    return out


def copyright_paragraphs(srcs, files):
    """[(patterns, sections)]: one paragraph per set of sections that claims a file, so that no file falls under
    two paragraphs (DEP-5 lets the last match win, which would drop a licence). Fails on a pattern that matches
    nothing."""
    owners = [s for s in OWN + srcs if 'Files' in s]
    hits = pattern_hits([p for s in owners for p in s['Files'].split()], files)
    claimed = {}
    for s in owners:
        for pattern in s['Files'].split():
            assert hits[pattern], f'{s["name"]}: Files pattern {pattern} matches no file'
            for f in hits[pattern]:
                claimed.setdefault(f, []).append(s['name'])
    order = [o['name'] for o in owners]
    groups = {}
    for f, names in claimed.items():
        groups.setdefault(tuple(sorted(set(names), key=order.index)), []).append(f)
    by_name = {s['name']: s for s in owners}
    paragraphs = []
    for names, group in sorted(groups.items(), key=lambda g: (len(g[0]), min(g[1]))):
        members = set(group)
        patterns, covered = [], set()
        for name in names:
            for pattern in by_name[name]['Files'].split():
                if hits[pattern] <= members and pattern not in patterns:
                    patterns.append(pattern)
                    covered |= hits[pattern]
        patterns += sorted(members - covered)
        paragraphs.append((patterns, [by_name[n] for n in names]))
    return paragraphs


def check_paragraphs(paragraphs, srcs, files):
    """Every file gets, from the last paragraph that matches it, the licences of every section that claims it."""
    owners = [s for s in OWN + srcs if 'Files' in s]
    claims = pattern_hits([p for s in owners for p in s['Files'].split()], files)
    want = {f: {'GPL-3.0-or-later'} for f in files}
    claimed = set()
    for s in owners:
        for pattern in s['Files'].split():
            for f in claims[pattern]:
                if f not in claimed:
                    want[f] = set()
                    claimed.add(f)
                want[f].add(s['License'])
    got = {f: {'GPL-3.0-or-later'} for f in files}
    matched = pattern_hits([p for patterns, _ in paragraphs for p in patterns], files)
    for patterns, sections in paragraphs:
        for pattern in patterns:
            for f in matched[pattern]:
                got[f] = {s['License'] for s in sections}
    for f in files:
        assert got[f] == want[f], f'{f}: the copyright file gives {sorted(got[f])}, the notice says {sorted(want[f])}'


def dep5(srcs):
    files = source_files()
    paragraphs = copyright_paragraphs(srcs, files)
    check_paragraphs(paragraphs, srcs, files)
    out = ['Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/',
           'Upstream-Name: Lumio',
           'Upstream-Contact: The Lumio developers <lumio@example.org>',
           'Source: the Lumio source tree, from which this package is built; third-party sources are listed in',
           ' /usr/share/doc/lumio/THIRD_PARTY.md',
           '',
           'Files: *',
           'Copyright: The Lumio developers',
           'License: GPL-3+']
    used = {'GPL-3+': 'GPL-3.0-or-later'}
    for patterns, sections in paragraphs:
        names = []
        for s in sections:
            name = DEP5.get(s['License'], s['License'])
            used[name] = s['License']
            if name not in names:
                names.append(name)
        holders = []
        for s in sections:
            holders += [c.removeprefix('Copyright ') for c in s['Copyright'] if c.removeprefix('Copyright ') not in holders]
        out += ['', 'Files: ' + '\n '.join(patterns), 'Copyright: ' + '\n '.join(holders),
                'License: ' + ' and '.join(names),
                'Comment: ' + '\n '.join(f'{s["name"]}: {s["Use"]}' for s in sections)]
    for name, spdx in sorted(used.items()):
        out += ['', f'License: {name}']
        if spdx in COMMON:
            out.append(f' On Debian systems the full text is in /usr/share/common-licenses/{COMMON[spdx]}.')
            continue
        lic_file = next(s['License file'] for s in srcs if s['License'] == spdx and 'Files' in s)
        # The holders are named in each Files paragraph; the licence paragraph keeps the terms only.
        text = [l for l in (REPO / lic_file).read_text(encoding='utf-8').strip('\n').splitlines()
                if not re.match(r'\s*Copyright \(', l)]
        out += [(' ' + l.rstrip()) if l.strip() else ' .' for l in text]
    return '\n'.join(out) + '\n'


def main():
    srcs = sections()
    outputs = {PAGE_SOURCE: page(srcs).encode('utf-8'),
               PAGE: page(srcs).replace('\n', '\r\n').encode('gb18030'),
               COPYRIGHT: dep5(srcs).encode('utf-8')}
    if '--check' in sys.argv:
        stale = [str(p.relative_to(REPO)) for p, b in outputs.items() if not p.is_file() or p.read_bytes() != b]
        if stale:
            print('out of date (run datagen/notice.py):', ' '.join(stale))
            sys.exit(1)
        return
    for path, data in outputs.items():
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    print(len(srcs), 'sources,', len(license_files(srcs)), 'licence files')


if __name__ == '__main__':
    main()
