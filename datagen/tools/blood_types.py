#!/usr/bin/env python3
"""Writes data/tools/blood_types.txt: the sixteen entries of the blood-type match table.

The texts are ours. They retell the popular belief that blood types go with temperaments, say so, and end
with the same note that the belief has no scientific basis. Entries are separated by "#"; each is the key
line, an empty line, the verdict line and the paragraphs (the program adds CR LF when it reads the file).
"""
import pathlib

TYPES = ["O", "A", "B", "AB"]

VERDICTS = {
    ("O", "O"): "同志式爱的组合", ("O", "A"): "投手与接手", ("O", "B"): "积极进取富有实力",
    ("O", "AB"): "最佳事业型组合", ("A", "O"): "投手与接手", ("A", "A"): "孕育着危机的同行者爱的组合",
    ("A", "B"): "一不如意便会冲突", ("A", "AB"): "由相爱、尊敬定局", ("B", "O"): "积极进取富有实力",
    ("B", "A"): "一不如意便会冲突", ("B", "B"): "有共同语言的朋友", ("B", "AB"): "知识集中度较高的关系",
    ("AB", "O"): "最佳事业型组合", ("AB", "A"): "由相爱、尊敬定局", ("AB", "B"): "知识集中度较高的关系",
    ("AB", "AB"): "经不起外部攻击",
}

# What the popular belief says of each type, for him and for her.
MAN = {
    "O": "按照流行的说法，O型血的男生热情直率，目标明确，喜欢掌握主动，遇事敢于拍板，也愿意为家人遮风挡雨。",
    "A": "按照流行的说法，A型血的男生细心稳重，做事讲究计划和分寸，责任心强，但容易把心事藏在心里。",
    "B": "按照流行的说法，B型血的男生乐观随性，好奇心强，兴趣广泛，不喜欢被规矩束缚，常常带来意外的惊喜。",
    "AB": "按照流行的说法，AB型血的男生冷静理性，想法独特，既能体贴入微，又需要属于自己的空间。",
}
WOMAN = {
    "O": "O型血的女生通常被描述为开朗坚定，心里有主意，对感情专一，也希望对方同样认真。",
    "A": "A型血的女生通常被描述为温柔体贴，做事周到，重视约定和细节，内心比外表更敏感。",
    "B": "B型血的女生通常被描述为活泼爽快，喜怒形于色，爱好众多，和她在一起很少觉得无聊。",
    "AB": "AB型血的女生通常被描述为聪慧独立，举止得体，有自己的节奏，不喜欢被过多打扰。",
}
# How the pair is said to get along, and a piece of advice that holds for any couple.
PAIR = {
    ("O", "O"): "两人同样直爽，像并肩作战的战友，目标一致时劲往一处使；都想做主时容易争执，约定好各自负责的事最省心。",
    ("O", "A"): "他像投手一样主动出击，她像接手一样稳稳接住，配合默契；他要学会放慢脚步听她说完，她也不妨把顾虑早些说出口。",
    ("O", "B"): "两人都有干劲，敢想敢做，一起创业或规划家庭都很有冲劲；需要留意的是各自都不爱服输，冷静后再谈更好。",
    ("O", "AB"): "他负责冲锋，她负责谋划，事业上是一对好搭档；生活里他要尊重她的独处时间，她也要多表达对他的肯定。",
    ("A", "O"): "他周密细致，她果断大方，一个定计划，一个推进度，彼此补足；他别把担心闷在心里，她也别替他把主意全拿了。",
    ("A", "A"): "两人都认真谨慎，相处有礼，却都习惯先替对方着想而不说出自己的需要，小误会积久了会变成隔阂，坦诚沟通最要紧。",
    ("A", "B"): "他讲规矩，她爱自由，新鲜感强但节奏不同，一件小事不如意就可能起冲突；给彼此留出余地，约定好底线即可。",
    ("A", "AB"): "他稳重可靠，她理性独立，两人都看重分寸，感情在相互尊重中慢慢加深；多一些共同的兴趣会让关系更亲近。",
    ("B", "O"): "他点子多，她执行力强，一起做事充满活力；他要在承诺上多用心，她也要允许他偶尔的天马行空。",
    ("B", "A"): "他随性，她细致，他觉得她太在意细节，她觉得他太不上心；把对方的不同当成互补而不是缺点，就能少很多摩擦。",
    ("B", "B"): "两人兴趣相投，说得上话，像一对无话不谈的朋友；都不爱操心琐事，家里的账目和计划需要有人主动承担。",
    ("B", "AB"): "两人都聪明好学，喜欢讨论想法，精神交流很充实；遇到需要决断的实际问题时，要避免都往后退。",
    ("AB", "O"): "他冷静谋划，她果敢执行，是公认的事业型搭档；家庭生活中他要多些热情，她也要体谅他需要安静思考。",
    ("AB", "A"): "他体贴理性，她温柔周到，彼此欣赏，感情建立在尊敬之上；记得把感谢和爱意说出口，而不只是放在心里。",
    ("AB", "B"): "两人都思维活跃，知识面广，聊天总有新话题；生活中各有主张，分工明确能避免互相推托。",
    ("AB", "AB"): "两人心意相通，彼此理解得很深，但关系像精致的瓷器，外界的压力或第三方的意见容易带来波动，要一起守护。",
}
NOTE = "血型与性格之说并无科学依据，仅供娱乐。"


def key(man, woman):
    return f"「男生」血型为「{man}」,「女生」血型为「{woman}」"


def entry(man, woman):
    lines = [key(man, woman), f"「血型配对」结果：{VERDICTS[(man, woman)]}",
             "    " + MAN[man], "    " + WOMAN[woman], "    " + PAIR[(man, woman)],
             "    以上是民间流行的“血型性格”说法，两个人能否相处融洽，更取决于彼此的尊重、沟通和责任。" + NOTE]
    return "\n".join(lines) + "\n"


def main():
    entries = [entry(m, w) for m in TYPES for w in TYPES]
    assert len(entries) == 16 and all(e.rstrip().endswith(NOTE) for e in entries)
    out = pathlib.Path(__file__).resolve().parents[2] / "data" / "tools" / "blood_types.txt"
    out.write_text("#".join(entries), encoding="utf-8")
    print(f"wrote {out}: {len(entries)} entries")


if __name__ == "__main__":
    main()
