#!/usr/bin/python3
"""Writes tests/core/data/common_names.txt, the ordinary names the homophone check must leave alone.

Surnames: the 30 commonest surnames of mainland China (SURNAMES, written by us; the set that the published surname
rankings of the 2010s and 2020 share at the top, in their usual order).
Given names: built from the person names of jieba's dictionary (Debian python3-jieba, dict.txt, entries tagged
"nr"): every three-character entry that starts with one of SURNAMES and whose two given characters are both among
the program's candidate name characters (data/generation_parameters.txt), leaving out given names that the
dictionary also lists as a common word (any tag but a name tag: 太太, 姑娘); the given names are ranked by the number
of different surnames they occur with, then by the summed counts, and the first 200 are kept after dropping the
entries in NOT_GIVEN_NAMES (titles and transliteration syllables that the tagger files as names).
Then MODERN: names common among babies of the 2010s and 2020s, written by us from memory of the yearly name
reports' top lists (not checked against the reports here), since the corpus names belong to older generations.

Run from the repository root: /usr/bin/python3 datagen/quality/common_names.py
"""

import collections
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
JIEBA = '/usr/lib/python3/dist-packages/jieba/dict.txt'
OUT = os.path.join(ROOT, 'tests', 'core', 'data', 'common_names.txt')

SURNAMES = '王李张刘陈杨黄赵吴周徐孙马胡朱郭何罗高林郑梁谢唐许冯宋韩邓彭'
NOT_GIVEN_NAMES = set('太后 斯特 塞尔 克尔 德曼 纳德 尔斯 维尔 斯基 卡尔 尔基 林斯 太祖 太宗 高宗 高祖 贝勒 三娘 少侠 '
                      '庄乡 家潭 家河 宗南 家和 和尚 尔吉 格尔 尔德 尔顿'.split())
MODERN = ('子轩 浩宇 浩然 宇轩 子墨 宇航 梓豪 奕辰 宇辰 亦辰 沐宸 梓涵 一诺 欣怡 雨桐 梓萱 诗涵 可欣 语桐 若汐 '
          '欣妍 依诺 梦瑶 紫涵 思涵 雨涵 子涵 佳怡 雅婷 俊杰 博文 子豪 皓轩 天佑 睿 晨 欣 悦 涵 轩').split()


def main():
    candidates = set(re.findall(r'[\u4e00-\u9fff]', open(os.path.join(ROOT, 'data', 'generation_parameters.txt'),
                                                           encoding='utf-8').read()))
    surnames_of, counts = collections.defaultdict(set), collections.Counter()
    with open(JIEBA, encoding='utf-8') as f:
        entries = [line.split() for line in f]
    words = {word for word, _, tag in entries if not tag.startswith('nr')}
    for word, count, tag in entries:
        if tag == 'nr' and len(word) == 3 and word[0] in SURNAMES:
            given = word[1:]
            if all(c in candidates for c in given) and given not in NOT_GIVEN_NAMES and given not in words:
                surnames_of[given].add(word[0])
                counts[given] += int(count)
    ranked = sorted(surnames_of, key=lambda g: (-len(surnames_of[g]), -counts[g], g))[:200]
    assert len(ranked) == 200
    with open(OUT, 'w', encoding='utf-8', newline='\n') as out:
        out.write('# Ordinary names for the homophone check, written by datagen/quality/common_names.py (see there).\n')
        out.write('surnames ' + ' '.join(SURNAMES) + '\n')
        out.write('given ' + ' '.join(ranked) + '\n')
        out.write('modern ' + ' '.join(MODERN) + '\n')
    print(f'{len(SURNAMES)} surnames, {len(ranked)} given names, {len(MODERN)} modern given names')


if __name__ == '__main__':
    main()
