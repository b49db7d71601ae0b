#!/usr/bin/env python3
"""Writes data/texts/talents.txt: one record per element triple (heaven, person, earth).

Record: |triple|short verdict|overall class|long verdict|base-luck text|base class|success-luck text|success class|

The classes come from CLASSES below. The texts are composed from phrases of our own:
the person element sets temperament, career fields and health; the relation of heaven
to person (success luck) and of earth to person (base luck) gives the imagery; the
classes set the tone, so a 凶 triple warns and a 吉 triple praises.
"""
import os
import sys

ELEMENTS = "木火土金水"
GENERATES = {"木": "火", "火": "土", "土": "金", "金": "水", "水": "木"}
OVERCOMES = {"木": "土", "土": "水", "水": "火", "火": "金", "金": "木"}

# heaven+person -> five cells for earth 木 火 土 金 水; each cell: overall, base, success
CLASSES = {
    "木木": "吉吉吉 吉吉吉 吉吉吉 凶凶吉 凶凶吉",
    "木火": "吉吉吉 平吉吉 吉吉吉 凶平吉 凶凶吉",
    "木土": "凶凶凶 平吉凶 凶吉凶 凶吉凶 凶凶凶",
    "木金": "凶凶凶 凶凶凶 凶吉凶 凶凶凶 凶凶凶",
    "木水": "吉凶凶 凶凶凶 凶凶凶 凶凶凶 平凶凶",
    "火木": "吉吉吉 吉吉吉 吉吉吉 凶凶吉 凶凶吉",
    "火火": "吉吉平 平吉平 凶吉平 凶平平 凶凶平",
    "火土": "平凶吉 吉吉吉 吉吉吉 凶吉吉 凶凶吉",
    "火金": "凶凶凶 凶凶凶 凶吉凶 凶凶凶 凶凶凶",
    "火水": "凶凶凶 凶凶凶 凶凶凶 凶凶凶 凶凶凶",
    "土木": "平吉凶 平吉凶 凶吉凶 凶凶凶 凶凶凶",
    "土火": "吉吉吉 平吉吉 吉吉吉 平平吉 凶凶吉",
    "土土": "凶凶吉 吉吉吉 吉吉吉 吉吉吉 凶凶吉",
    "土金": "凶凶吉 凶凶吉 吉吉吉 吉凶吉 凶凶吉",
    "土水": "凶凶凶 凶凶凶 凶凶凶 凶凶凶 凶凶凶",
    "金木": "凶吉凶 凶吉凶 凶吉凶 凶凶凶 凶凶凶",
    "金火": "凶吉凶 凶吉凶 凶吉凶 凶平凶 凶凶凶",
    "金土": "平凶吉 平吉吉 吉吉吉 吉吉吉 凶凶吉",
    "金金": "凶凶凶 凶凶凶 吉吉凶 凶凶凶 凶凶凶",
    "金水": "凶凶凶 凶凶凶 凶凶凶 吉凶凶 凶凶凶",
    "水木": "吉吉吉 平吉吉 吉吉吉 凶凶吉 凶凶吉",
    "水火": "凶吉凶 凶吉凶 凶吉凶 凶平凶 凶凶凶",
    "水土": "凶凶平 凶吉平 凶吉平 凶吉平 凶凶平",
    "水金": "凶凶吉 凶凶吉 吉吉吉 平凶吉 凶凶吉",
    "水水": "凶凶凶 凶凶凶 凶凶凶 凶凶凶 凶凶凶",
}


def classes(triple):
    cell = CLASSES[triple[:2]].split()[ELEMENTS.index(triple[2])]
    return cell[0], cell[1], cell[2]


def relation(other, person):
    """How `other` stands to the person element."""
    if other == person:
        return "same"
    if GENERATES[other] == person:
        return "fed"        # other generates person
    if GENERATES[person] == other:
        return "feeds"      # person generates other
    if OVERCOMES[other] == person:
        return "checked"    # other overcomes person
    return "checks"         # person overcomes other


# --- imagery -------------------------------------------------------------------------------
SAME_GOOD = {"木": "双木成林", "火": "两火相映", "土": "厚土相积", "金": "两金相合", "水": "众水同流"}
SAME_BAD = {"木": "两木争光", "火": "两火过炽", "土": "重土壅滞", "金": "两金相击", "水": "众水泛滥"}
SAME_GOOD_EARTH = {"木": "林木繁茂", "火": "炎光相续", "土": "山岳稳固", "金": "金坚玉润", "水": "水流不息"}
SAME_BAD_EARTH = {"木": "林密不透", "火": "炎势难收", "土": "土重难通", "金": "锋刃相磨", "水": "水势横流"}
GEN_IMG = {"木": "添薪助火", "火": "火化沃土", "土": "土中孕金", "金": "金石生泉", "水": "雨露润木"}
# a producer that gives too much
EXCESS = {"水": "水多木漂", "木": "木多火炽", "火": "火多土焦", "土": "土多金埋", "金": "金多水浊"}
# a producer drained by what it feeds
DRAIN = {"金": "水多金沉", "水": "木盛水缩", "木": "火多木焚", "火": "土多火晦", "土": "金多土虚"}
KE_IMG = {"金": "刀斧伐木", "木": "树根破土", "土": "堤坝截流", "水": "大水灭火", "火": "烈火熔金"}


def image(other, person, cls, earth=False):
    rel = relation(other, person)
    if rel == "same":
        if earth:
            return SAME_BAD_EARTH[person] if cls == "凶" else SAME_GOOD_EARTH[person]
        return SAME_BAD[person] if cls == "凶" else SAME_GOOD[person]
    if rel == "fed":
        return EXCESS[other] if cls == "凶" else GEN_IMG[other]
    if rel == "feeds":
        return DRAIN[person] if cls == "凶" else GEN_IMG[person]
    if rel == "checked":
        return KE_IMG[other]
    return KE_IMG[person]


# --- success luck: heaven to person ---------------------------------------------------------
SUCCESS_TEXT = {
    ("same", "吉"): "天格与人格同属{p}，{img}，上下同心，成功运顺畅，努力容易得到回报，目标可望达成。",
    ("same", "平"): "天格与人格同属{p}，同类相助而力量偏于一方，成功运平平，须脚踏实地方能有所成就。",
    ("same", "凶"): "天格与人格同属{p}，{img}，气势过偏而无所节制，成功运受阻，易因刚愎冒进而失败。",
    ("fed", "吉"): "天格{h}生人格{p}，{img}，得上方生扶，易受长辈与上司提携，成功运顺遂，目的容易达成。",
    ("fed", "平"): "天格{h}虽生人格{p}，然生扶之力有限，成功运平常，多须依靠自身奋斗。",
    ("fed", "凶"): "天格{h}虽生人格{p}，然{img}，生扶过度反成阻碍，成功运不佳，常有事与愿违之叹。",
    ("feeds", "吉"): "人格{p}生天格{h}，{img}，尊上敬长，肯为团体尽力，因而得到赏识，成功运顺利。",
    ("feeds", "平"): "人格{p}生天格{h}，付出多而回报来得较慢，成功运平平，贵在持之以恒。",
    ("feeds", "凶"): "人格{p}生天格{h}，{img}，精力向上泄耗，辛劳而难见成果，成功运受阻。",
    ("checked", "吉"): "天格{h}克人格{p}，虽受上方压力，却能化压力为动力，成功运尚佳。",
    ("checked", "平"): "天格{h}克人格{p}，常受上方压制，成功运平常，宜忍耐以待时机。",
    ("checked", "凶"): "天格{h}克人格{p}，如{img}，上有压迫，成功运受阻，努力常难见成效，且易受意外之累。",
    ("checks", "吉"): "人格{p}克天格{h}，进取心强，能突破上方的阻力而有所成就。",
    ("checks", "平"): "人格{p}克天格{h}，好强而不服管束，成功运时顺时逆，须注意与上级的关系。",
    ("checks", "凶"): "人格{p}克天格{h}，如{img}，以下犯上，与长辈上司不睦，成功运受阻，易招失败。",
}
SUCCESS_SHORT = {
    ("same", "吉"): "天人同气，目标易成", ("same", "平"): "天人同类，成就平常", ("same", "凶"): "同气过偏，成功受阻",
    ("fed", "吉"): "上有生扶，易得提携", ("fed", "平"): "上扶力薄，须自力求成", ("fed", "凶"): "生扶过度，反致受阻",
    ("feeds", "吉"): "敬上尽力，得赏而成", ("feeds", "平"): "付出虽多，成功来迟", ("feeds", "凶"): "精力上泄，徒劳难成",
    ("checked", "吉"): "压力化为动力", ("checked", "平"): "上有压制，须待时机", ("checked", "凶"): "上方压迫，成功难期",
    ("checks", "吉"): "进取破阻，终有所成", ("checks", "平"): "好强不服，时顺时逆", ("checks", "凶"): "以下犯上，成功无望",
}

# --- base luck: earth to person -------------------------------------------------------------
BASE_TEXT = {
    ("same", "吉"): "人格与地格同属{p}，{img}，根基相连，基础安定，家庭与部属皆能同心协力，身心安泰。",
    ("same", "平"): "人格与地格同属{p}，同气相求亦相争，基础大体安稳，偶有变动，须协调好各方关系。",
    ("same", "凶"): "人格与地格同属{p}，{img}，气偏而不和，基础看似稳固，实则内部易生争执，须防变动与损失。",
    ("fed", "吉"): "地格{e}生人格{p}，{img}，根基深厚，环境安定，能得家人与部属的助力，身心安泰。",
    ("fed", "平"): "地格{e}虽生人格{p}，然助力有限，基础尚可，须防过于依赖他人。",
    ("fed", "凶"): "地格{e}虽生人格{p}，然{img}，生助反成负累，基础不稳，境遇多变，易生意外。",
    ("feeds", "吉"): "人格{p}生地格{e}，{img}，乐于扶持家人与部属，上下和睦，基础因此稳固。",
    ("feeds", "平"): "人格{p}生地格{e}，精力常为家庭与下属所耗，基础尚称平稳，但自身易感疲惫。",
    ("feeds", "凶"): "人格{p}生地格{e}，{img}，精力外泄过多，基础难以稳固，常为他人所累，身心劳顿。",
    ("checked", "吉"): "地格{e}克人格{p}，然克中有制，环境的磨砺反使心志更坚，基础经考验后愈加稳固。",
    ("checked", "平"): "地格{e}克人格{p}，环境多有约束，基础时受压迫，所幸尚能维持平稳。",
    ("checked", "凶"): "地格{e}克人格{p}，如{img}，根基受损，环境不安，易有意外变动与烦扰。",
    ("checks", "吉"): "人格{p}克地格{e}，能够驾驭环境与部属，基础在掌控之中，境遇安稳。",
    ("checks", "平"): "人格{p}克地格{e}，虽能掌控局面，但易与家人部属失和，基础时有动摇。",
    ("checks", "凶"): "人格{p}克地格{e}，如{img}，对下过于强势，家人部属不服，基础动摇，易生变故。",
}
BASE_SHORT = {
    ("same", "吉"): "根基相连，境遇安定", ("same", "平"): "同气相争，基础尚可", ("same", "凶"): "气偏不和，基础易摇",
    ("fed", "吉"): "下有依托，基础稳固", ("fed", "平"): "下有小助，基础平常", ("fed", "凶"): "生中有损，基础不稳",
    ("feeds", "吉"): "扶持下属，上下和睦", ("feeds", "平"): "为人操劳，基础尚稳", ("feeds", "凶"): "精力外耗，基础难固",
    ("checked", "吉"): "磨砺之中，基础渐固", ("checked", "平"): "环境多拘，基础平常", ("checked", "凶"): "根基受损，境遇不安",
    ("checks", "吉"): "能驭环境，基础安稳", ("checks", "平"): "对下过强，基础时摇", ("checks", "凶"): "上下失和，基础动摇",
}

OVERALL_SHORT = {
    "吉": ["身心健全，可得幸福长寿", "名利可期，一生较为顺遂", "家庭安乐，福寿兼备"],
    "平": ["吉凶参半，宜谨慎经营", "虽有隐忧，努力可补", "得失互见，宜守中求进"],
    "凶": ["易生变动与烦忧，宜多防范", "劳而少成，须防意外之灾", "身心多忧，宜修身自守"],
}

# --- long verdict phrases -------------------------------------------------------------------
HP_FACT = {"same": "天格与人格同属{p}", "fed": "天格{h}生人格{p}", "feeds": "人格{p}生天格{h}",
           "checked": "天格{h}克人格{p}", "checks": "人格{p}克天格{h}"}
PE_FACT = {"same": "人格与地格同属{p}", "fed": "地格{e}生人格{p}", "feeds": "人格{p}生地格{e}",
           "checked": "地格{e}克人格{p}", "checks": "人格{p}克地格{e}"}
SUMMARY = {
    "吉": ["三才之间气脉流通，上有所承，下有所依，主一生顺遂，易得成功与幸福。",
          "此配置生克得宜，各方力量相互成全，身心安泰，名利可期。",
          "三才调和，各得其所，前程光明，家道兴旺。"],
    "平": ["三才配置有生有克，吉中藏忧，顺逆参半，须凭自身努力与修养趋吉避凶。",
          "此配置得失互见，虽不致大凶，亦难称全美，宜稳中求进，不可冒进。",
          "三才之间力量不甚均衡，运势时起时伏，守正持中则可保平安。"],
    "凶": ["三才之间气脉阻滞，生克失当，一生易遇波折，宜多加谨慎，以人力补其不足。",
          "此配置刚柔失调，内外不和，易生变动与烦忧，须修身养性，凡事三思。",
          "三才失衡，诸力相争，前途多阻，宜守成避险，广积善缘。"],
}
TRAIT = {
    "木": "人格属木，为人仁厚正直，富有同情心与上进心，如草木向阳，不断求取成长。",
    "火": "人格属火，热情积极，重礼节、好面子，行动迅速，喜怒常形于色。",
    "土": "人格属土，敦厚诚信，稳重踏实，包容力强，只是略嫌保守。",
    "金": "人格属金，刚毅果断，重义气、讲原则，意志坚定，但易流于固执。",
    "水": "人格属水，聪明灵活，善于思考与应变，富有智慧，但心思多变。",
}
HP_CHAR = {
    ("same", True): "天格同气，自信心强，行事有主见，不愿受人左右。",
    ("same", False): "天格同气而过盛，自视甚高，行事易流于偏执。",
    ("fed", True): "得天格生扶，性情平和乐观，少有忧虑，易得长辈喜爱。",
    ("fed", False): "天格生扶过度，依赖心较重，遇事缺乏独立的主张。",
    ("feeds", True): "人格生天格，尊上敬长，乐于为他人付出，但常因操心而劳神。",
    ("feeds", False): "人格生天格而力有不逮，常为他人操劳，身心易感疲惫。",
    ("checked", True): "天格来克，虽常感压力，却能因此磨砺心性，做事更加谨慎。",
    ("checked", False): "天格来克，内心常感压力，易生不平之气，遇事多隐忍。",
    ("checks", True): "人格克天格，个性好强，不甘居于人下，富有开拓精神。",
    ("checks", False): "人格克天格，个性好强，不服管束，易有叛逆之举。",
}
WILL = {"木": "其志如木，向上生长而富有韧性", "火": "其志如火，发动迅猛，但持久稍逊",
        "土": "其志如土，沉稳厚重，却不善应变", "金": "其志如金，坚硬果决，然过刚则易折",
        "水": "其志如水，灵动多谋，而易随境转移"}
WILL_CLASS = {
    "吉": "加之三才调和，遇事能坚持到底，终可达成心愿。",
    "平": "然三才吉凶参半，顺境时奋发向上，逆境中则易心生动摇，须自我勉励。",
    "凶": "然三才失调，外界阻力较大，常感力不从心，须格外培养恒心与毅力。",
}
CAREER = {
    "吉": "成功运佳，努力容易得到回报，常得上司与长辈提携，事业能顺利发展。",
    "平": "成功运平平，事业发展较为缓慢，须脚踏实地、积累经验，方能有所成就。",
    "凶": "成功运欠佳，事业常遇阻碍，付出多而收获少，宜稳扎稳打，切忌好高骛远。",
}
FIELDS = {"木": "教育、文化、出版、医药、园林", "火": "传媒、能源、餐饮、演艺、电子",
          "土": "建筑、地产、农业、仓储、行政", "金": "金融、机械、法律、军警、五金",
          "水": "贸易、物流、咨询、旅游、水产"}
CAREER_BASE = {
    ("吉", "up"): "好在根基稳固，事业一旦起步便能持久。",
    ("吉", "eq"): "且根基稳固，事业一旦起步便能持久。",
    ("平", "up"): "好在根基尚称平稳，可徐图发展。",
    ("平", "down"): "惟根基尚欠稳固，宜避免频繁变换方向。",
    ("平", "eq"): "根基亦属平常，宜避免频繁变换方向。",
    ("凶", "down"): "但根基不稳，事业易有变动，宜凡事留有余地。",
    ("凶", "eq"): "加之根基不稳，事业易有变动，宜凡事留有余地。",
}
FAMILY_REL = {
    ("same", True): "与家人性情相近，彼此容易理解，遇事能互相商量",
    ("same", False): "与家人性情相近，却常因相似而各不相让",
    ("fed", True): "家人多给予支持与照顾，家中是可靠的后盾",
    ("fed", False): "家人虽多照顾，却容易使自己过于依赖，反少担当",
    ("feeds", True): "为家庭付出甚多，乐于照顾亲人",
    ("feeds", False): "为家庭付出甚多，常为家务与亲人操劳而难得回报",
    ("checked", True): "家中虽有约束，却也因此养成自律的习惯",
    ("checked", False): "家中常有约束与压力，亲人的期望令人感到负担",
    ("checks", True): "在家中居于主导地位，说话有分量，能为家人拿主意",
    ("checks", False): "在家中居于主导地位，但易流于专断，家人心中不服",
}
FAMILY_CLASS = {
    "吉": "总体而言家庭和睦，亲人之间互相扶持，居家安宁。",
    "平": "家庭生活大体平稳，偶有小摩擦，宜多沟通体谅。",
    "凶": "家庭基础不稳，易有纷争或聚少离多之事，须互相包容。",
}
SPOUSE = {"木": "温和善良、知书达理之人", "火": "热情开朗、积极能干之人", "土": "朴实稳重、持家有方之人",
          "金": "刚强果断、有主见之人", "水": "聪明灵巧、善解人意之人"}
MARRIAGE_REL = {
    ("same", True): "夫妻志趣相投", ("same", False): "夫妻个性相近而互不相让",
    ("fed", True): "配偶能给予体贴与帮助", ("fed", False): "配偶虽肯照顾，自己却易过于依赖",
    ("feeds", True): "自己对配偶付出较多，乐在其中", ("feeds", False): "自己对配偶付出较多，常感委屈",
    ("checked", True): "配偶个性较强，对自己多有督促", ("checked", False): "配偶个性较强，常对自己有所约束",
    ("checks", True): "自己在婚姻中较有主见，能担起家中事务", ("checks", False): "自己在婚姻中较为强势，宜尊重对方意见",
}
MARRIAGE_CLASS = {
    "吉": "夫妻感情融洽，能同甘共苦，婚姻美满。",
    "平": "婚姻大体和顺，但须防因琐事生隙，宜多体贴对方。",
    "凶": "婚姻易有波折，双方性格难以磨合，须多加包容，切忌意气用事。",
}
CHILD = {"木": "子女性情温和，富有上进心", "火": "子女活泼好动，聪明外向", "土": "子女老实稳重，懂事较早",
         "金": "子女个性倔强，很有主见", "水": "子女聪颖机灵，思维活跃"}
CHILD_CLASS = {
    "吉": "亲子关系融洽，子女孝顺，能承欢膝下，晚年可得其奉养。",
    "平": "亲子之间偶有代沟，须耐心沟通，用心教导。",
    "凶": "子女缘分较薄，教养颇费心力，宜多陪伴引导。",
}
SOCIAL = {"木": "待人宽厚，乐于助人", "火": "热情好客，喜欢结交朋友", "土": "诚恳可靠，守信重诺",
          "金": "重义守信，爱憎分明", "水": "圆通机敏，善于察言观色"}
SOCIAL_REL = {
    ("same", True): "与同辈相处融洽", ("same", False): "与同辈之间易有竞争",
    ("fed", True): "易得长辈与上司的赏识", ("fed", False): "对长辈上司依赖较多",
    ("feeds", True): "对上尽心尽力，常为他人奔走", ("feeds", False): "常为他人奔走却少得回报",
    ("checked", True): "在上级面前虽感拘束，却能赢得信任", ("checked", False): "在上级面前常感拘束",
    ("checks", True): "不愿屈居人下，敢于表达己见", ("checks", False): "不愿屈居人下，与上级相处需多注意分寸",
}
SOCIAL_CLASS = {
    "吉": "人缘良好，常有贵人相助。",
    "平": "交游尚广，但知心者不多，宜慎择朋友。",
    "凶": "人际关系易起摩擦，常有小人是非，宜谨言慎行。",
}
# joins the relation remark (good or not) to the class sentence
SOCIAL_JOIN = {(True, "凶"): "然", (False, "吉"): "所幸", (False, "凶"): "加之"}
SPIRIT_CLASS = {"吉": "心境开朗，精神愉快，少有烦忧", "平": "精神状态时好时坏，情绪易受环境影响",
                "凶": "内心常感压抑不安，容易烦恼焦虑"}
MONEY_P = {"木": "以勤劳与专业积累财富", "火": "求财积极，敢作敢为", "土": "理财保守，重视储蓄",
           "金": "善于把握时机，出手果断", "水": "头脑灵活，生财之道多样"}
MONEY_S = {"吉": "财运顺畅，凭努力可得丰厚回报", "平": "财运平平，收入尚属稳定", "凶": "求财多阻，辛劳而所得有限"}
MONEY_B = {
    ("吉", "up"): "好在善于守成，积蓄渐丰", ("吉", "eq"): "且善于守成，积蓄渐丰",
    ("平", "up"): "好在尚能守成，宜量入为出", ("平", "down"): "但开支亦多，宜量入为出",
    ("平", "eq"): "守财能力一般，宜量入为出",
    ("凶", "down"): "但钱财易聚易散，须防意外破财", ("凶", "eq"): "且钱财易聚易散，须防意外破财",
}
ORGANS = {"木": "肝胆、筋骨与神经系统", "火": "心脏、血液循环与眼睛", "土": "脾胃与消化系统",
          "金": "肺部、呼吸道与皮肤", "水": "肾脏、泌尿与生殖系统"}
# What the five-element tradition says about the body; never a prediction of ours.
HEALTH_CLASS = {
    "吉": "传统说法认为此配置五行调和，主精力充沛；五行之说把偏弱的一行对应于{o}。",
    "平": "传统说法认为此配置五行尚属平和，宜劳逸适度；五行之说把偏弱的一行对应于{o}。",
    "凶": "传统说法认为此配置五行失调，主操劳多扰；五行之说把偏弱的一行对应于{o}。",
}
HEALTH_NOTE = "这只是民间说法，名字不能预示健康或疾病，身体状况请以医生的诊断为准。"
OLD_IMAGE = {
    "吉": {"木": "如古木参天，根深叶茂", "火": "如晚霞映天，余晖灿烂", "土": "如良田丰收，仓廪充实",
          "金": "如精金百炼，光彩不减", "水": "如江河入海，从容自在"},
    "平": {"木": "如秋林渐疏，仍有余荫", "火": "如炉火渐微，尚存余温", "土": "如田地平常，收成尚可",
          "金": "如旧器犹存，尚可堪用", "水": "如溪流平缓，不急不躁"},
    "凶": {"木": "如枯木逢霜，生意萧索", "火": "如残烛临风，明暗不定", "土": "如荒田少收，难免清苦",
          "金": "如锈铁蒙尘，光彩渐失", "水": "如涸泽之鱼，难得滋润"},
}
OLD_CLASS = {
    "吉": ["晚年生活安乐，福寿双全，儿孙满堂。", "晚景优裕，受人敬重，可安享天伦之乐。"],
    "平": ["晚景平稳，衣食无忧，但须早作打算，方能安度晚年。", "晚年大体安定，宜保持兴趣与健康的作息。"],
    "凶": ["晚年易感孤寂或劳苦，宜及早储蓄，保重身体，广结善缘。", "晚景较为清冷，宜早作安排，多与亲友往来。"],
}
HEADINGS = ["总论", "性格", "意志", "事业", "家庭", "婚姻", "子女", "社交", "精神", "财运", "健康", "老运"]
RANK = {"凶": 0, "平": 1, "吉": 2}


def pick(options, triple, salt):
    """A fixed choice among variant phrasings, so that neighbouring triples read differently."""
    h, p, e = (ELEMENTS.index(c) for c in triple)
    return options[(h * 7 + p * 3 + e + salt) % len(options)]


def overall_short(triple, overall, base, success):
    if RANK[overall] < min(RANK[base], RANK[success]):
        return "然三才总体失调，" + pick(["仍须防意外变动", "吉中藏凶，不可大意"], triple, 0)
    if RANK[overall] > max(RANK[base], RANK[success]):
        return "所幸三才大局尚可，" + ("努力可转危为安" if overall == "吉" else "守成可保平安")
    return pick(OVERALL_SHORT[overall], triple, 0)


def spirit_remark(rhp, rpe, overall):
    good = overall != "凶"
    if rhp == "checked" and rpe == "checked":
        return ("上下虽有约束，却能从中磨炼心性，处之泰然。" if good
                else "上下皆受克制，精神压力尤重，宜寻求倾诉与排解之道。")
    if rhp == "checked":
        return ("偶有来自上方的压力，也能以平常心化解。" if good
                else "来自上方的压力常令人紧绷，宜以平常心看待得失。")
    if rpe == "checked":
        return ("身边偶有琐事烦扰，尚不致影响心情。" if good
                else "身边的琐事与约束常令人心烦，宜为自己留出安静的空间。")
    if rhp == "feeds" and rpe == "feeds":
        return ("对上对下都乐于付出，从中得到满足，只须注意适时休息。" if good
                else "对上对下都付出很多，精力消耗较大，宜适时休息。")
    if "fed" in (rhp, rpe):
        return ("有所依靠，心中较为踏实，遇事能保持从容。" if good
                else "虽有所依靠，然依赖过多反而少了主见，遇事易慌乱。")
    if rhp == "checks" and rpe == "checks":
        return ("对上对下都有主见，好胜心较强，宜学会宽容。" if good
                else "对上对下都要强，好胜之心极重，易与人结怨，宜修身养性。")
    if "checks" in (rhp, rpe):
        return ("进取心强，偶为胜负所扰，宜保持平常心。" if good
                else "争强之心较重，易为胜负所扰，宜修身养性。")
    if rhp == "same" and rpe == "same":
        return ("与周围气类相通，内心较少矛盾，只须防过于自我。" if good
                else "气类过于单一，想法容易钻进牛角尖，宜多听不同的声音。")
    return "心态尚属平稳，宜保持规律的作息与兴趣爱好。" if good else "常为他人之事操心劳神，宜学会放下。"


def weak_element(h, p, e, rhp, rpe):
    """The element whose organs the report warns about."""
    if rhp == "checked" or rpe == "checked":
        return p, True
    if rpe == "checks":
        return e, True
    if rhp == "checks":
        return h, True
    return p, False


def direction(base, success):
    """Whether base luck is better than, worse than or equal to success luck."""
    if RANK[base] > RANK[success]:
        return "up"
    return "down" if RANK[base] < RANK[success] else "eq"


def money(p, s, b):
    return f"{MONEY_P[p]}。{MONEY_S[s]}，{MONEY_B[b, direction(b, s)]}。"


def record(triple):
    h, p, e = triple
    overall, base, success = classes(triple)
    rhp, rpe = relation(h, p), relation(e, p)
    img_hp, img_pe = image(h, p, success), image(e, p, base, earth=True)
    fmt = {"h": h, "p": p, "e": e}

    # the same picture above and below is said once
    short = (f"{img_hp}，{SUCCESS_SHORT[rhp, success]}；{'上下同象' if img_pe == img_hp else img_pe}，"
             f"{BASE_SHORT[rpe, base]}；"
             f"{overall_short(triple, overall, base, success)}。")
    success_text = SUCCESS_TEXT[rhp, success].format(img=img_hp, **fmt)
    base_text = BASE_TEXT[rpe, base].format(img=img_pe, **fmt)

    weak, hurt = weak_element(h, p, e, rhp, rpe)
    health = HEALTH_CLASS[overall].format(o=ORGANS[weak])
    if hurt and overall != "吉":
        attacker, victim = (h, p) if rhp == "checked" else (e, p) if rpe == "checked" else (p, weak)
        health = f"五行之说以为{attacker}克{victim}，{victim}气受损；" + health
    health += HEALTH_NOTE

    old = f"{OLD_IMAGE[overall][p]}，{pick(OLD_CLASS[overall], triple, 1)}"
    if overall == "吉" and base == "凶":
        old += "惟根基稍弱，须防晚年家中变动。"
    elif overall == "凶" and base == "吉":
        old += "幸家庭根基尚稳，可得亲人照应。"

    paragraphs = [
        f"天格{h}、人格{p}、地格{e}。{HP_FACT[rhp].format(**fmt)}，{PE_FACT[rpe].format(**fmt)}。"
        f"{pick(SUMMARY[overall], triple, 2)}",
        f"{TRAIT[p]}{HP_CHAR[rhp, success != '凶']}",
        f"{WILL[p]}。{WILL_CLASS[overall]}",
        f"{CAREER[success]}{CAREER_BASE[base, direction(base, success)]}以人格属{p}而论，适宜从事{FIELDS[p]}等方面的工作。",
        f"{FAMILY_REL[rpe, base != '凶']}。{FAMILY_CLASS[base]}",
        f"配偶多为{SPOUSE[e]}，{MARRIAGE_REL[rpe, base != '凶']}。{MARRIAGE_CLASS[base]}",
        f"{CHILD[e]}。{CHILD_CLASS[base]}",
        f"{SOCIAL[p]}，{SOCIAL_REL[rhp, success != '凶']}。"
        f"{SOCIAL_JOIN.get((success != '凶', overall), '')}{SOCIAL_CLASS[overall]}",
        f"{SPIRIT_CLASS[overall]}，{spirit_remark(rhp, rpe, overall)}",
        money(p, success, base),
        health,
        old,
    ]
    long_ = "<BR>".join(f"{i}、{head}:{text}" for i, (head, text) in
                        enumerate(zip(HEADINGS, paragraphs), start=1))
    fields = [triple, short, overall, long_, base_text, base, success_text, success]
    for field in fields:
        if "|" in field or "\n" in field or "\r" in field:
            sys.exit(f"{triple}: a field holds a separator or line break")
    return "|" + "|".join(fields) + "|"


def verify_table():
    cells = {t: classes(t) for t in (h + p + e for h in ELEMENTS for p in ELEMENTS for e in ELEMENTS)}
    combos = {}
    for c in cells.values():
        combos["".join(c)] = combos.get("".join(c), 0) + 1
    good = sum(1 for c in cells.values() if c[0] == "吉")
    expected = {"凶凶凶": 42, "吉吉吉": 21, "凶凶吉": 18, "凶吉凶": 14}
    problems = [f"{k} appears {combos.get(k, 0)} times, expected {n}" for k, n in expected.items()
                if combos.get(k, 0) != n]
    if good != 26:
        problems.append(f"{good} triples with overall 吉, expected 26")
    if problems:
        sys.exit("class table: " + "; ".join(problems))


def main():
    verify_table()
    triples = [h + p + e for h in ELEMENTS for p in ELEMENTS for e in ELEMENTS]
    lines = [record(t) for t in triples]
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    out = os.path.join(root, "data", "texts", "talents.txt")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print(f"wrote {out}: {len(lines)} records")


if __name__ == "__main__":
    main()
