"""English names in Chinese characters, from a CMUdict pronunciation (ARPAbet).

The table is ours, typed after the conventions of the English-Chinese syllable table for personal names of the
standard name-translation handbooks (one fixed character per consonant + vowel syllable, a fixed character for a
consonant without vowel, nasal finals, the unstressed -er column 伯 珀 德 特 格 克 弗 瑟 舍 彻 杰 默 纳 勒), cut down
to the sound classes below; girls' names take the customary feminine characters. The handbooks transcribe British
speech: a vowel CMUdict gives as the American ɑ where the spelling has o is read o (Roger 罗杰), and an unstressed
vowel takes the class of the letter it is spelled with.
"""

VOWEL_CLASS = {'AA': 'a', 'AE': 'a', 'AH': 'a', 'AH0': 'a', 'AO': 'o', 'OW': 'o', 'OY': 'o', 'AW': 'ao', 'AY': 'ai',
               'EH': 'e', 'ER': 'e', 'EY': 'ei', 'IH': 'i', 'IY': 'i', 'UH': 'u', 'UW': 'u'}
NASAL_CLASS = {'a': 'an', 'e': 'en', 'ei': 'en', 'i': 'in', 'o': 'on', 'u': 'on', 'ai': 'an', 'ao': 'on'}
COLUMNS = ['bare', 'a', 'e', 'i', 'o', 'u', 'ai', 'ao', 'ei', 'an', 'en', 'in', 'on']

# onset: bare a e i o u ai ao ei an en in on
ROWS = {
    '':   '  阿 埃 伊 奥 乌 艾 奥 埃 安 恩 因 昂',
    'B':  '布 巴 贝 比 博 布 拜 鲍 贝 班 本 宾 邦',
    'P':  '普 帕 佩 皮 波 普 派 保 佩 潘 彭 平 庞',
    'D':  '德 达 德 迪 多 杜 代 道 德 丹 登 丁 东',
    'T':  '特 塔 特 蒂 托 图 泰 陶 特 坦 滕 廷 通',
    'G':  '格 加 盖 吉 戈 古 盖 高 盖 甘 根 金 贡',
    'K':  '克 卡 凯 基 科 库 凯 考 凯 坎 肯 金 孔',
    'F':  '夫 法 费 菲 福 富 法 福 费 范 芬 芬 丰',
    'V':  '夫 瓦 韦 维 沃 武 瓦 沃 韦 万 文 文 旺',
    'Z':  '兹 扎 泽 齐 佐 祖 宰 藻 泽 赞 曾 津 宗',
    'S':  '斯 萨 塞 西 索 苏 赛 绍 塞 桑 森 辛 松',
    'TH': '斯 萨 塞 西 索 苏 赛 绍 塞 桑 森 辛 松',
    'DH': '兹 扎 泽 齐 佐 祖 宰 藻 泽 赞 曾 津 宗',
    'SH': '什 沙 谢 希 肖 舒 夏 绍 谢 尚 申 欣 雄',
    'ZH': '日 扎 热 日 若 茹 扎 饶 热 让 任 金 容',
    'CH': '奇 查 切 奇 乔 丘 柴 乔 切 钱 琴 琴 琼',
    'JH': '奇 贾 杰 吉 乔 朱 贾 焦 杰 詹 坚 金 琼',
    'HH': '赫 哈 赫 希 霍 胡 海 豪 赫 汉 亨 欣 洪',
    'M':  '姆 马 梅 米 莫 穆 迈 毛 梅 曼 门 明 蒙',
    'N':  '恩 纳 内 尼 诺 努 奈 瑙 内 南 嫩 宁 农',
    'L':  '尔 拉 莱 利 洛 卢 莱 劳 莱 兰 伦 林 隆',
    'R':  '尔 拉 雷 里 罗 鲁 赖 劳 雷 兰 伦 林 龙',
    'W':  '沃 瓦 韦 威 沃 伍 怀 沃 韦 万 温 温 翁',
    'Y':  '伊 亚 耶 伊 约 尤 亚 尧 耶 扬 延 因 永',
    'NG': '恩 恩 恩 恩 恩 恩 恩 恩 恩 恩 恩 恩 恩',
}
# The unstressed -er syllable after each consonant (Parker 帕克, Oliver 奥利弗, Connor 康纳, Tyler 泰勒).
ER_COLUMN = {'': '厄', 'B': '伯', 'P': '珀', 'D': '德', 'T': '特', 'G': '格', 'K': '克', 'F': '弗', 'V': '弗',
             'Z': '泽', 'S': '瑟', 'TH': '瑟', 'DH': '瑟', 'SH': '舍', 'ZH': '热', 'CH': '彻', 'JH': '杰', 'HH': '赫',
             'M': '默', 'N': '纳', 'L': '勒', 'R': '勒', 'W': '沃', 'Y': '耶', 'NG': '恩'}
# An unstressed final -ton, -don, -son, -lyn (Weston 韦斯顿, Landon 兰登, Mason 梅森, Brooklyn 布鲁克林).
FINAL_NASAL = {'T': '顿', 'D': '登', 'S': '森', 'Z': '森', 'L': '林'}
LETTER_CLASS = {'a': 'a', 'e': 'e', 'i': 'i', 'y': 'i', 'o': 'o', 'u': 'u'}
TABLE = {}
for onset, text in ROWS.items():
    cells = text.split()
    TABLE[onset] = dict(zip(COLUMNS, [''] + cells if onset == '' else cells))
    assert len(TABLE[onset]) == len(COLUMNS), onset

FEMININE = {'纳': '娜', '利': '莉', '尼': '妮', '萨': '莎', '亚': '娅', '斯': '丝', '马': '玛', '迪': '蒂',
            '卢': '露', '雷': '蕾', '维': '薇', '代': '黛', '林': '琳', '拉': '拉', '西': '茜', '菲': '菲'}


def _phonemes(pron):
    # An unstressed schwa stays apart: before n it is the en final (Jason 杰森).
    return ['AH0' if p == 'AH0' else p.rstrip('012') for p in pron.split()]


def _vowel_letters(spelling, count):
    """The first letter of each vowel group of the spelling when there is one group per vowel sound, else None."""
    import re
    word = spelling.lower()
    groups = re.findall(r'[aeiouy]+', word)
    if len(groups) > count and word.endswith('e') and not word.endswith(('ee', 'ie')):
        groups = groups[:-1]  # a silent final e
    return [g[0] for g in groups] if len(groups) == count else None


def transcribe(pron, feminine=False, spelling=''):
    """Characters for one ARPAbet pronunciation; empty when a sound is outside the table."""
    stressed = pron.split()
    ph = _phonemes(pron)
    vowels = [k for k, p in enumerate(ph) if p in VOWEL_CLASS]
    letters = _vowel_letters(spelling, len(vowels)) if spelling else None
    letter_of = dict(zip(vowels, letters)) if letters else {}
    out = []
    i = 0
    while i < len(ph):
        p = ph[i]
        onset = ''
        if p not in VOWEL_CLASS:
            nxt = ph[i + 1] if i + 1 < len(ph) else None
            if nxt not in VOWEL_CLASS:
                prev_vowel = i > 0 and ph[i - 1] in VOWEL_CLASS
                # An r after a vowel and before a consonant is not written (Carter 卡特).
                if p == 'R' and prev_vowel and nxt is not None:
                    i += 1
                    continue
                if p not in TABLE:
                    return ''
                out.append(TABLE[p]['bare'])
                i += 1
                continue
            onset = p
            i += 1
            p = ph[i]
        vowel = VOWEL_CLASS[p]
        letter = letter_of.get(i)
        unstressed = stressed[i].endswith('0')
        if p == 'ER' and unstressed and (i + 1 == len(ph) or ph[i + 1] not in VOWEL_CLASS):
            out.append(ER_COLUMN.get(onset, TABLE.get(onset, {}).get('bare', '')))
            i += 1
            continue
        if letter and ((p == 'AA' and letter == 'o') or (unstressed and p in ('AH0', 'AH', 'IH', 'EH'))):
            vowel = LETTER_CLASS[letter]
        nxt0 = ph[i + 1] if i + 1 < len(ph) else None
        if (unstressed and nxt0 == 'N' and i + 2 == len(ph) and onset in FINAL_NASAL and
                (onset != 'L' or letter in ('i', 'y'))):
            out.append(FINAL_NASAL[onset])
            break
        # A vowel right after i glides (Olivia 奥利维亚).
        if onset == '' and out and i > 0 and ph[i - 1] in ('IY', 'IH'):
            onset = 'Y'
        i += 1
        nxt = ph[i] if i < len(ph) else None
        after = ph[i + 1] if i + 1 < len(ph) else None
        if nxt in ('N', 'M') and after not in VOWEL_CLASS and nxt == 'N':
            vowel = 'en' if p == 'AH0' else NASAL_CLASS[vowel]
            i += 1
        if onset not in TABLE:
            return ''
        out.append(TABLE[onset][vowel])
        if p == 'OY':
            out.append('伊')
    # A final s or z after a consonant is 斯 (Charles 查尔斯, Miles 迈尔斯).
    if ph and ph[-1] in ('Z', 'S') and len(ph) > 1 and ph[-2] not in VOWEL_CLASS and out and out[-1] == '兹':
        out[-1] = '斯'
    text = ''.join(out)
    if feminine:
        text = ''.join(FEMININE.get(c, c) for c in text)
    return text
