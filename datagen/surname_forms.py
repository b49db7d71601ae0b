#!/usr/bin/python3
"""Builds data/namescience/surname_forms.txt: the traditional form of characters as surnames.

Run from anywhere: /usr/bin/python3 datagen/surname_forms.py
Needs the Debian packages unicode-data (Unihan 15) and opencc, as datagen/namescience.py does.

OpenCC's single-character s2t gives a character's most common traditional form. For a few surnames that form
belongs to another word that merged into the character when it was simplified (范 and 範): the surname itself
was always written with the simple character. SURNAME_FORMS, written by us, lists those surnames with their own
form; the Kangxi count of the form follows the rule of datagen/namescience.py.

The script also checks every single-character surname of data/surname_index.txt whose s2t form differs from the
character and prints the decision for each: the surname form of the table, or s2t's form kept.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import namescience  # noqa: E402

ROOT = namescience.ROOT

# Surname: (its traditional form, why s2t's form is not the surname's). Surnames whose s2t form is right are not
# listed (葉, 鍾, 蕭, 區, 單, 陸 are the surnames' own forms).
SURNAME_FORMS = {
    '范': ('范', '姓氏本作“范”；“範”用于模范、范围，不作姓'),
    '于': ('于', '姓氏本作“于”；“於”是介词，另为“於”姓，与“于”姓无关'),
    '余': ('余', '姓氏本作“余”；“餘”用于剩余，不作姓'),
    '郁': ('郁', '姓氏本作“郁”（郁达夫）；“鬱”用于忧郁、郁闷'),
    '后': ('后', '姓氏本作“后”（后羿）；“後”用于前后'),
    '朴': ('朴', '姓氏（piáo）本作“朴”；“樸”用于朴素'),
    '干': ('干', '姓氏本作“干”（干宝）；“幹”用于树干、干部'),
    '种': ('种', '姓氏（chóng）本作“种”（种师道）；“種”用于种子'),
    '党': ('党', '姓氏本作“党”（党项之后）；“黨”用于党派'),
    '丑': ('丑', '姓氏本作“丑”，地支也是“丑”；“醜”用于丑陋'),
    '咸': ('咸', '姓氏本作“咸”；“鹹”用于咸味'),
    '涂': ('涂', '姓氏本作“涂”；“塗”用于涂抹'),
    '游': ('游', '姓氏本作“游”（游酢）；“遊”用于游玩'),
    '岳': ('岳', '姓氏本作“岳”（岳飞）；“嶽”用于山岳'),
}

# Counts the forms must give (hand-computed by the radical rule).
KNOWN = {'范': 11, '于': 3, '余': 7, '郁': 13, '后': 6, '朴': 6, '干': 3, '种': 9, '党': 10, '丑': 4, '咸': 9,
         '涂': 11, '游': 13, '岳': 8}


def single_surnames():
    with open(os.path.join(ROOT, 'data', 'surname_index.txt'), encoding='utf-8') as f:
        names = [line.split('|')[1] for line in f.read().replace('\r', '').split('\n') if line]
    return [s for s in names if len(s) == 1]


def main():
    unihan = namescience.load_unihan()
    rows = []
    for c, (form, reason) in SURNAME_FORMS.items():
        count = namescience.kangxi_count(c, form, unihan)
        if KNOWN.get(c) != count:
            sys.exit(f'{c}: count {count}, expected {KNOWN.get(c)}')
        rows.append(f'{c}|{form}|{count}|{reason}\n')
    namescience.write('surname_forms.txt', ''.join(rows))

    singles = single_surnames()
    s2t = namescience.opencc_s2t(singles)
    differing = [c for c in singles if s2t[c] != c]
    print(f'single-character surnames: {len(singles)}, s2t form differs: {len(differing)}')
    print('surname form instead of s2t: ' + ' '.join(f'{c}({s2t[c]}→{SURNAME_FORMS[c][0]})'
                                                  for c in differing if c in SURNAME_FORMS))
    print('s2t form kept: ' + ' '.join(f'{c}{s2t[c]}' for c in differing if c not in SURNAME_FORMS))
    print('table entries outside the index: ' + ''.join(c for c in SURNAME_FORMS if c not in singles))


if __name__ == '__main__':
    main()
