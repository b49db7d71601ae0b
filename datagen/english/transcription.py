"""English names in Chinese characters, from a CMUdict pronunciation (ARPAbet).

The table is ours, typed after the conventions of the Xinhua English-name transcription table (one fixed
character per consonant + vowel syllable, a fixed character for a consonant without vowel, nasal finals), cut
down to the sound classes below; girls' names take the customary feminine characters.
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


def transcribe(pron, feminine=False):
    """Characters for one ARPAbet pronunciation; empty when a sound is outside the table."""
    ph = _phonemes(pron)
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
    text = ''.join(out)
    if feminine:
        text = ''.join(FEMININE.get(c, c) for c in text)
    return text
