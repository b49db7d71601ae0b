#!/usr/bin/env python3
"""Writes data/tools/zodiac_fortunes_2012.txt: the 2012 (壬辰, year of the dragon) fortunes of the twelve animals.

Every sentence is ours. A text is composed from paragraphs chosen by the traditional relation of the animal's
branch to 辰 (the year) and, month by month, to the branch of each lunar month of 壬辰 (冲, 六合, 三合, 刑, 害,
破); the month spans come from the solar-term table the program carries. The texts present folk custom and say
so; they are for entertainment only. Texts are separated by a line holding only "#".
"""
import datetime
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
BRANCHES = "子丑寅卯辰巳午未申酉戌亥"
ANIMALS = "鼠牛虎兔龙蛇马羊猴鸡狗猪"
STEMS = "甲乙丙丁戊己庚辛壬癸"
ELEMENT = dict(zip(BRANCHES, "水土木木土火火土金金土水"))
MONTH_NAMES = ["正月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "冬月", "腊月"]

SIX_HARMONY = {frozenset(p) for p in ["子丑", "寅亥", "卯戌", "辰酉", "巳申", "午未"]}
THREE_HARMONY = ["申子辰", "亥卯未", "寅午戌", "巳酉丑"]
HARM = {frozenset(p) for p in ["子未", "丑午", "寅巳", "卯辰", "申亥", "酉戌"]}
PUNISH = {frozenset(p) for p in ["子卯", "寅巳", "巳申", "寅申", "丑戌", "戌未", "丑未"]}
BREAK = {frozenset(p) for p in ["子酉", "卯午", "辰丑", "未戌", "寅亥", "巳申"]}


def relation(a, b):
    """The traditional relation of branch a to branch b, strongest first."""
    if a == b:
        return "本命"
    if (BRANCHES.index(a) - BRANCHES.index(b)) % 12 == 6:
        return "冲"
    pair = frozenset((a, b))
    if pair in SIX_HARMONY:
        return "六合"
    if any(a in g and b in g for g in THREE_HARMONY):
        return "三合"
    if pair in PUNISH:
        return "刑"
    if pair in HARM:
        return "害"
    if pair in BREAK:
        return "破"
    return "平"


YEAR_NAME = {"本命": "本命年（辰辰自刑）", "冲": "冲太岁（辰戌相冲）", "六合": "六合太岁（辰酉相合）",
             "三合": "三合太岁", "害": "害太岁（卯辰相害）", "破": "破太岁（丑辰相破）", "平": "与太岁无冲合"}

VERDICT = {
    "本命": "本命之年，宜守不宜攻，稳中求进、修身养性者可化压力为动力。",
    "冲": "冲太岁之年，变动较多，凡事三思而后行，顺势调整反能开出新局。",
    "六合": "六合太岁之年，人缘和合、贵人相助，把握时机可望事半功倍。",
    "三合": "三合太岁之年，气场相投、助力不断，踏实进取收获可期。",
    "害": "害太岁之年，易有小人口舌与误会，谨言慎行、以和为贵可保平顺。",
    "破": "破太岁之年，计划易有波折，宜先稳后进，守住已有的成果。",
    "平": "与太岁无冲无合之年，运势平稳，成败多在自身努力与规划。",
}

OVERALL = {
    "本命": "民间有“本命年犯太岁”的说法：属龙的人逢龙年，地支辰与流年相同，传统上称为“值太岁”，又因辰辰自刑，"
           "被认为心绪容易起伏、做事容易急于求成。按照习俗，这一年不宜贸然做重大冒险，宜把精力放在巩固基础、"
           "提升自我上。许多家庭在本命年会系红绳、穿红衣以图吉利，这是流传已久的民俗，寄托的是平安的愿望。"
           "从积极的一面看，本命年也是回顾过去十二年、为下一个阶段定方向的好时机，心态平和、计划周全，"
           "压力往往能转化为成长的动力。",
    "冲": "属狗的人在龙年逢“辰戌相冲”，民间称为“冲太岁”。传统说法认为冲则动，这一年工作、住所或人际关系中"
          "容易出现变化，有时是被动的调整，有时则是主动求变的机会。古人讲“冲动则变，变则通”，与其担心变化，"
          "不如提前做好准备：重要的决定多听取家人与朋友的意见，签约、投资前仔细核对细节，出行注意安全。"
          "只要不冒进、不赌气，变化也可能带来新的发展空间。",
    "六合": "属鸡的人在龙年逢“辰酉六合”，民间视为与太岁相合的好年份。六合象征和谐与配合，传统上认为这一年"
            "人缘较好，容易得到长辈、上司或合作伙伴的赏识与帮助，适合拓展人脉、推进合作、处理积压已久的事务。"
            "不过好运也需要用心经营，合则易生依赖，遇事仍要保持独立判断，不因一时顺利而放松对细节的把握。",
    "三合": "在传统的地支三合说中，申子辰合为水局。属鼠与属猴的人在龙年与太岁同属一局，民间称为“三合太岁”，"
            "被认为气场相投、助力较多。这一年适合学习新技能、制定中长期计划，也适合在工作中承担更多责任。"
            "三合讲究团结协作，与人合作时以诚相待、分工明确，往往能收获超出预期的成果。",
    "害": "属兔的人在龙年逢“卯辰相害”，民间称为“害太岁”。传统说法认为“害”多主暗中的阻碍与误会，"
          "这一年容易因言语不慎引起口舌，或在合作中出现沟通不畅。应对之道在于谨言慎行：答应别人的事情量力而行，"
          "重要的约定形成书面记录，遇到分歧时先冷静、后沟通。以诚待人、以和为贵，误会自然会减少。",
    "破": "属牛的人在龙年逢“丑辰相破”，民间称为“破太岁”。传统说法认为“破”主计划受阻、事情反复，"
          "这一年在推进重要事务时可能遇到意料之外的波折。宜先把已有的工作做扎实，再逐步开拓新方向；"
          "大额开支与投资要留有余地，家庭与健康方面多一分细心。稳扎稳打，往往能化阻力为磨炼。",
    "平": "按照传统的地支说法，属{animal}的人地支为{branch}，与流年太岁辰既不相冲也不相合，属于“平”的一年。"
          "民间认为这样的年份运势起伏不大，外力的帮助与阻碍都较少，成败更多取决于自身的计划与坚持。"
          "这一年适合按部就班地推进既定目标，在稳定中寻找提升的机会，不必因他人的起落而乱了自己的节奏。",
}

NATURE = {
    "鼠": "民间说属鼠的人机敏灵活、善于观察，遇事反应快，懂得积累，理财有方。",
    "牛": "民间说属牛的人勤恳踏实、耐力十足，认准的事情会坚持到底，值得信赖。",
    "虎": "民间说属虎的人勇敢果断、富有魄力，喜欢挑战，也乐于保护身边的人。",
    "兔": "民间说属兔的人温和细腻、待人有礼，审美出众，做事讲究分寸。",
    "龙": "民间说属龙的人志向远大、精力充沛，有领导气质，乐于迎接挑战。",
    "蛇": "民间说属蛇的人沉稳睿智、思虑周密，善于谋划，不轻易表露情绪。",
    "马": "民间说属马的人热情奔放、行动力强，喜欢自由，乐于结交朋友。",
    "羊": "民间说属羊的人温柔善良、富有同情心，重视家庭，有艺术天分。",
    "猴": "民间说属猴的人聪明机智、多才多艺，点子多，学习新事物快。",
    "鸡": "民间说属鸡的人勤奋守时、注重细节，做事条理分明，表达直接。",
    "狗": "民间说属狗的人忠诚正直、重情重义，责任心强，对朋友真诚。",
    "猪": "民间说属猪的人宽厚随和、乐观知足，待人真诚，人缘较好。",
}

# Folk associations of the animal's element: colours and directions of the five-element tradition.
LUCK = {
    "木": "五行属木，民俗认为绿色、青色与东方为吉，多亲近自然、坚持晨练有助舒展身心。",
    "火": "五行属火，民俗认为红色、紫色与南方为吉，注意劳逸结合，避免情绪过于激动。",
    "土": "五行属土，民俗认为黄色、棕色与中央、西南、东北为吉，饮食规律、作息稳定最为要紧。",
    "金": "五行属金，民俗认为白色、金色与西方为吉，秋季宜多到户外走动，保持心情舒畅。",
    "水": "五行属水，民俗认为黑色、蓝色与北方为吉，冬季注意保暖，夜间少熬夜。",
}

MONTH_RELATION = {
    "本命": "本月月令与生肖地支相同，民间称为“伏吟”之月，心情容易反复，遇事不宜急躁，适合整理思路、查漏补缺。",
    "冲": "本月月令与生肖地支相冲，传统上是变动较多的月份，出行、搬迁和签约要多一分谨慎，凡事留有余地。",
    "六合": "本月月令与生肖地支六合，民间认为人缘和合、贵人易现，适合谈合作、见长辈、推进搁置的计划。",
    "三合": "本月月令与生肖地支三合，气场相投，传统上被视为顺利的月份，可以把握机会、主动争取。",
    "刑": "本月月令与生肖地支相刑，民间说法中易有是非与摩擦，与人相处多体谅，重要文件仔细核对。",
    "害": "本月月令与生肖地支相害，传统上主暗中的阻碍，说话办事宜低调，不轻信来历不明的消息。",
    "破": "本月月令与生肖地支相破，计划可能出现反复，宜先完成手头的事情，再考虑新的安排。",
    "平": "本月月令与生肖地支无冲无合，运势平稳，按计划行事即可，适合积累经验、稳步推进。",
}

SEASON = [
    "正月新春，万物复苏，适合拜访亲友、制定全年计划，节日饮食宜清淡，避免暴饮暴食。",
    "二月惊蛰前后，春雷始动，气温起伏较大，注意增减衣物，工作上可以开始推进新的项目。",
    "三月清明时节，春暖花开，适合踏青出游、扫墓追思，也适合学习进修、充实自己。",
    "四月立夏将至，白昼渐长，精力充沛，可以把握机会拓展工作，但要注意劳逸结合。",
    "五月芒种前后，天气渐热，民间有端午挂艾、佩香囊的习俗，饮食注意卫生。",
    "六月小暑大暑，暑热当令，适合放慢节奏、调整计划，避免在烈日下长时间活动。",
    "七月立秋之后，早晚渐凉，民间有七夕乞巧、中元追思的习俗，宜与家人多相聚。",
    "八月白露秋分，秋高气爽，是收获的季节，适合总结前半年的得失，中秋团圆共赏明月。",
    "九月寒露霜降，天气转凉，民间重阳有登高、敬老的习俗，注意保暖与起居规律。",
    "十月立冬之后，万物收藏，适合整理财务、修订计划，为来年做好准备。",
    "冬月大雪冬至，天寒地冻，民间有冬至吃饺子、汤圆的习俗，出行注意防滑保暖。",
    "腊月岁末，忙于收尾与团聚，腊八、祭灶、除夕接连而至，宜平和心态，安排好年终事务。",
]

FOCUS = {
    "好": ["事业上可以主动争取表现的机会。", "财务上适合做长远的理财规划。", "感情上适合安排与家人相处的时光。", "身体状态较好，可以培养运动习惯。"],
    "中": ["事业上宜按部就班，做好分内之事。", "财务上量入为出，避免冲动消费。", "感情上多倾听对方，少些计较。", "注意作息规律，保持充足睡眠。"],
    "慎": ["事业上遇到分歧宜先退一步，冷静处理。", "财务上不宜做高风险的投资与借贷。", "感情上避免因小事争吵，多些包容。", "外出注意交通安全，身体不适及时就医。"],
}
TONE = {"本命": "慎", "冲": "慎", "六合": "好", "三合": "好", "刑": "慎", "害": "慎", "破": "中", "平": "中"}

# The year's four topics by the tone of the animal's relation to the year.
SECTIONS = [
    ("事业运势", {
        "好": "传统说法中，与太岁相合的年份贵人运较旺，工作上容易得到上司的认可与同事的配合。适合主动承担重要任务、"
              "争取晋升或转岗的机会，也适合开展新的合作。需要注意的是，顺利之时更要守住承诺，把每一件小事做好，"
              "避免因过于自信而忽视风险。年中前后可以对照年初的计划做一次盘点，及时调整方向。",
        "中": "这一年事业上的起伏不大，按部就班、稳扎稳打是主调。适合在本职工作中精益求精，学习新的技能，"
              "为将来的发展积累资本。遇到变动时不必急于表态，先了解清楚再作决定。与其追求一时的突破，"
              "不如把基础打牢，等待更合适的时机。保持良好的工作习惯，年底往往会有踏实的收获。",
        "慎": "民间认为与太岁冲刑的年份，工作中容易遇到人事变动或计划调整。建议凡事多做准备，重要的方案留有备选，"
              "与同事、上司沟通时注意方式，避免因言语生出误会。若有换工作或创业的打算，宜充分评估、循序渐进，"
              "不要在情绪之下做决定。把变化视为学习的机会，反而能锻炼应变的能力。",
    }),
    ("财运", {
        "好": "财运方面，这一年正财稳定，也可能因为工作上的表现带来额外的收入。适合制定长期的储蓄与理财计划，"
              "为家庭准备一笔应急资金。即使运势顺利，投资也要量力而行，分散风险，不盲目跟风。",
        "中": "财运平稳，收入与支出大体相当。宜量入为出，记账理财，把钱花在真正需要的地方。"
              "不宜参与自己不了解的投资项目，借贷与担保要格外谨慎，稳健是这一年的关键词。",
        "慎": "财务上宜守不宜攻。传统说法认为这一年容易有计划外的开支，建议预留充足的备用金，"
              "大额消费前多比较、多商量，不轻易替人担保或借出大笔款项，远离高风险的投机。",
    }),
    ("感情与家庭", {
        "好": "感情上人缘较好，单身者有机会通过朋友结识合适的对象，有伴侣者感情融洽。家庭中适合安排团聚与出游，"
              "多陪伴长辈与孩子，一家人一起做计划，会让关系更加亲密。",
        "中": "感情生活平淡而温馨，贵在细水长流。多一些倾听与表达，记住家人重要的日子，"
              "小小的心意往往比贵重的礼物更能打动人心。遇到分歧时就事论事，不翻旧账。",
        "慎": "感情上容易因压力或误会产生摩擦，宜多沟通、多体谅，不把工作中的情绪带回家。"
              "遇到争执先冷静下来再谈，重要的事情与伴侣共同商量，彼此扶持就能平稳度过。",
    }),
    ("健康与出行", {
        "好": "身体状态总体良好，精力充沛，适合培养规律的运动习惯。注意不要因忙碌而忽视休息，"
              "定期体检，身体有任何不适请及时就医。",
        "中": "健康方面没有大的起伏，关键在于作息规律、饮食均衡。换季时注意增减衣物，"
              "长时间伏案工作要适时起身活动。身体有任何不适请及时就医。",
        "慎": "这一年要多关注身体和出行安全：不熬夜、不过度劳累，开车与出远门时多加小心，"
              "参加剧烈运动前做好准备。身体有任何不适请及时就医，不要讳疾忌医。",
    }),
]
TERM_NAMES = ["小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至", "小暑",
              "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"]
# How a lunar month of 壬辰 stands to the year itself, the same for every animal.
MONTH_TO_YEAR = {
    "本命": "流月与太岁同为辰，民间认为这是一年中气势最盛的月份之一，做事宜稳。",
    "冲": "流月与太岁相冲，民间认为是全年变动较多的月份，各属相都宜谨慎。",
    "六合": "流月与太岁六合，民间认为全年气氛较和顺的月份，适合办喜事、谈合作。",
    "三合": "流月与太岁三合，民间认为这个月整体气场顺畅，适合推进重要的事情。",
    "刑": "流月与太岁相刑，民间认为这个月容易有是非，说话做事宜留余地。",
    "害": "流月与太岁相害，民间认为这个月宜防暗中的阻碍，低调行事为好。",
    "破": "流月与太岁相破，民间认为这个月的计划容易反复，宜多做准备。",
    "平": "流月与太岁无冲无合，整体气氛平稳。",
}

NAYIN = ["海中金", "炉中火", "大林木", "路旁土", "剑锋金", "山头火", "涧下水", "城头土", "白蜡金", "杨柳木",
         "泉中水", "屋上土", "霹雳火", "松柏木", "长流水", "砂中金", "山下火", "平地木", "壁上土", "金箔金",
         "覆灯火", "天河水", "大驿土", "钗钏金", "桑柘木", "大溪水", "沙中土", "天上火", "石榴木", "大海水"]
AGE_ADVICE = [
    (12, "正值童年，家长多陪伴、多鼓励，培养良好的学习和生活习惯比什么都重要。"),
    (30, "正是求学、立业的年纪，宜多学本领、广交益友，为将来打好基础。"),
    (60, "处在家庭与事业的中坚阶段，宜平衡工作与生活，照顾好上下两代人，也照顾好自己。"),
    (200, "宜安享生活、量力而行，保持规律作息与适度活动，多与家人朋友交流。"),
]
YI_JI = {
    "好": "本月民俗宜：会友、签约、求学、出行；忌：骄傲自满。",
    "中": "本月民俗宜：整理、学习、储蓄；忌：冲动决定。",
    "慎": "本月民俗宜：静心、检查、守成；忌：争执、冒险。",
}

CLOSING = ("说明：以上内容依据生肖地支与流年、流月之间冲、合、刑、害、破等民间传统说法编写，属于民俗文化，"
           "仅供娱乐，不构成任何决定的依据。生活与事业的好坏，终究取决于每个人的努力和选择。")


def term_dates():
    """Dates of the 节 that start the lunar months of 壬辰: 立春 2012 .. 小寒 2013, from the carried term table."""
    text = (ROOT / "data" / "calendar" / "solar_terms.txt").read_text(encoding="utf-8")
    dates = {}
    for line in text.splitlines():
        fields = line.split()
        if fields and fields[0] in ("2012", "2013"):
            dates[int(fields[0])] = fields[1:]
    return dates


def month_spans():
    terms = term_dates()

    def day(year, number):
        moment = terms[year][number - 1]  # MMDDhhmmss
        return datetime.date(year, int(moment[0:2]), int(moment[2:4]))

    starts = [(2012, n) for n in range(3, 24, 2)] + [(2013, 1), (2013, 3)]
    spans = []
    for i in range(12):
        (y0, n0), (y1, n1) = starts[i], starts[i + 1]
        first, last = day(y0, n0), day(y1, n1) - datetime.timedelta(days=1)
        spans.append((first.year, first.month, first.day, last.year, last.month, last.day))
    return spans


def terms_of_months():
    """The two terms (节 and 气) of each lunar month of 壬辰, with their dates."""
    terms = term_dates()
    out = []
    for m in range(12):
        first = 2 + 2 * m  # 0-based index of the month's 节 from 立春 2012
        pair = []
        for n in (first, first + 1):
            year, k = (2012, n) if n < 24 else (2013, n - 24)
            moment = terms[year][k]
            pair.append((k, datetime.date(year, int(moment[0:2]), int(moment[2:4]))))
        out.append(pair)
    return out


def fortune(index, spans):
    animal, branch = ANIMALS[index], BRANCHES[index]
    rel = relation(branch, "辰")
    title = f"属{animal}的人2012年龙年总体运势" if index == 0 else f"属{animal}的人2012年总体运势"
    lines = [title, "", f"断言：属{animal}的人在2012年壬辰龙年为{YEAR_NAME[rel]}。{VERDICT[rel]}", ""]
    lines.append("一、总体运势")
    lines.append("    " + OVERALL[rel].format(animal=animal, branch=branch))
    lines.append("    " + NATURE[animal] + "龙年里不妨发挥这些长处，同时留意自己的不足，顺势而为。")
    lines.append("    2012年按干支纪年为壬辰年，天干壬属水，地支辰属土，纳音为长流水；干支纪年以立春为界，"
                 "2012年2月4日立春之后出生的宝宝属龙，此前出生的仍属兔；民间也有以春节（2012年1月23日）为界的习惯。")
    lines.append("")
    tone = TONE[rel]
    for number, (name, texts) in zip("二三四五", SECTIONS):
        lines.append(f"{number}、{name}")
        lines.append("    " + texts[tone])
        lines.append("")
    lines.append("六、开运提示（民俗说法）")
    lines.append(f"    属{animal}者地支为{branch}，" + LUCK[ELEMENT[branch]]
                 + "这些说法来自五行学说在民间的应用，可作为生活中的小点缀，不必拘泥。")
    lines.append("")
    lines.append("七、逐月运势")
    for m in range(12):
        month_branch = BRANCHES[(m + 2) % 12]
        month_stem = STEMS[(8 + m) % 10]  # 壬辰年正月为壬寅
        r = relation(branch, month_branch)
        y0, m0, d0, y1, m1, d1 = spans[m]
        head = (f"农历{MONTH_NAMES[m]}（{month_stem}{month_branch}月，公历{y0}年{m0}月{d0}日至"
                f"{'' if y1 == y0 else str(y1) + '年'}{m1}月{d1}日）")
        focus = FOCUS[TONE[r]]
        terms = "、".join(f"{TERM_NAMES[n % 24]}（{d.month}月{d.day}日）" for n, d in month_terms[m])
        lines.append(f"    {head}：本月节气有{terms}。{MONTH_RELATION[r]}{MONTH_TO_YEAR[relation(month_branch, '辰')]}"
                     f"{SEASON[m]}{focus[m % 4]}{focus[(m + 1) % 4]}{focus[(m + 2) % 4]}{YI_JI[TONE[r]]}")
    lines.append("")
    lines.append(f"八、各年份出生的属{animal}者")
    for year in range(1924 + index, 2012, 12) if index < 8 else range(1912 + index, 2012, 12):
        cycle = (year - 4) % 60
        age = 2012 - year + 1
        advice = next(text for limit, text in AGE_ADVICE if age <= limit)
        lines.append(f"    {year}年生（{STEMS[cycle % 10]}{BRANCHES[cycle % 12]}年，纳音{NAYIN[cycle // 2]}），"
                     f"2012年虚岁{age}岁，{advice}")
    lines.append("")
    lines.append(CLOSING)
    return "\n".join(lines)


def main():
    spans = month_spans()
    global month_terms
    month_terms = terms_of_months()
    texts = [fortune(i, spans) for i in range(12)]
    for i, t in enumerate(texts):
        size = len(t.replace("\n", "\r\n").encode("gb18030"))
        print(ANIMALS[i], relation(BRANCHES[i], "辰"), size)
        assert 8000 <= size <= 9000, f"{ANIMALS[i]}: {size} bytes"
    out = ROOT / "data" / "tools" / "zodiac_fortunes_2012.txt"
    out.write_text("\n#\n".join(texts) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
