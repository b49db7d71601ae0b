"""Conventional Chinese forms of popular English given names, written by us.

The forms follow the conventions of the standard name-translation handbooks (the English-Chinese syllable table
for personal names, the Xinhua name lists' customary forms such as 威廉, 玛丽, 约翰, and feminine characters such as
娅, 莉, 丝, 娜 in girls' names), as a parent would find them in today's mainland usage. A name listed here takes this
form before any CC-CEDICT gloss or transcription: the dictionary glosses give a few odd forms (David 大伟, Adam 阿丹)
and lack most modern names, and a syllable table alone misses the customary forms (Helen 海伦, Matthew 马修).
Biblical forms are used only where they are also the everyday ones (约翰, 约书亚), never for a figure a parent would
not name a child after (Judah 犹大, Delilah 大利拉).
"""

BOYS = """
Liam 利亚姆 Noah 诺亚 Oliver 奥利弗 Theodore 西奥多 James 詹姆斯 Henry 亨利 Mateo 马特奥 Elijah 伊莱贾 Lucas 卢卡斯
William 威廉 Benjamin 本杰明 Levi 利瓦伊 Ezra 埃兹拉 Sebastian 塞巴斯蒂安 Jack 杰克 Daniel 丹尼尔 Samuel 塞缪尔
Michael 迈克尔 Ethan 伊森 Asher 阿舍 John 约翰 Hudson 哈德森 Luca 卢卡 Leo 利奥 Elias 埃利亚斯 Owen 欧文
Alexander 亚历山大 Dylan 迪伦 Santiago 圣地亚哥 Julian 朱利安 David 大卫 Joseph 约瑟夫 Matthew 马修 Luke 卢克
Jackson 杰克逊 Maverick 马弗里克 Miles 迈尔斯 Wyatt 怀亚特 Thomas 托马斯 Isaac 艾萨克 Jacob 雅各布 Mason 梅森
Gabriel 加布里埃尔 Anthony 安东尼 Carter 卡特 Logan 洛根 Aiden 艾登 Grayson 格雷森 Caleb 凯莱布 Cooper 库珀
Charles 查尔斯 Roman 罗曼 Josiah 乔赛亚 Ezekiel 伊齐基尔 Isaiah 艾赛亚 Joshua 约书亚 Wesley 韦斯利 Jayden 杰登
Bennett 贝内特 Christopher 克里斯托弗 Nathan 内森 Angel 安杰尔 Nolan 诺兰 Waylon 韦隆 Cameron 卡梅伦
Brooks 布鲁克斯 Andrew 安德鲁 Beau 博 Weston 韦斯顿 Rowan 罗恩 Adrian 阿德里安 Lincoln 林肯 Enzo 恩佐 Ian 伊恩
Kai 凯 Christian 克里斯蒂安 Axel 阿克塞尔 Aaron 阿伦 Theo 西奥 Silas 赛拉斯 Walker 沃克 Jonathan 乔纳森
Leonardo 莱昂纳多 Everett 埃弗里特 Micah 迈卡 Ryan 瑞安 August 奥古斯特 Gael 盖尔 Robert 罗伯特 Jose 何塞
Eli 伊莱 Jeremiah 杰里迈亚 Luka 卢卡 Amir 阿米尔 Parker 帕克 Colton 科尔顿 Myles 迈尔斯 Adam 亚当 Atlas 阿特拉斯
Xavier 泽维尔 Easton 伊斯顿 Jordan 乔丹 Arthur 阿瑟 Landon 兰登 Austin 奥斯汀 Dominic 多米尼克 Adriel 阿德里尔
Damian 达米安 Vincent 文森特 River 里弗 Archer 阿彻 Lorenzo 洛伦佐 Jameson 詹姆森 Nicholas 尼古拉斯 Emmett 埃米特
Milo 米洛 Harrison 哈里森 Giovanni 乔瓦尼 Carson 卡森 George 乔治 Jonah 乔纳 Hunter 亨特 Graham 格雷厄姆
Luis 路易斯 Sawyer 索耶 Jasper 贾斯珀 Ryder 赖德 Carlos 卡洛斯 Connor 康纳 Juan 胡安 Matteo 马泰奥 Dawson 道森
Calvin 卡尔文 Leon 利昂 Dean 迪安 Evan 埃文 Nathaniel 纳撒尼尔 Diego 迭戈 Bryson 布赖森 Jason 杰森 Elliot 埃利奥特
Zion 锡安 Emilio 埃米利奥 Ivan 伊万 Hayden 海登 Stetson 斯泰森 Jude 裘德 Legend 莱金德 Matias 马蒂亚斯
Callum 卡勒姆 Hayes 海斯 Jett 杰特 Cole 科尔 Elliott 埃利奥特 Jesus 赫苏斯 Ace 埃斯 Beckett 贝克特 Alan 艾伦
Beckham 贝克汉姆 Braxton 布拉克斯顿 Amari 阿马里 Chase 蔡斯 Rhett 雷特 Max 马克斯 Charlie 查理 Felix 费利克斯
Kingston 金斯顿 Judah 朱达 Antonio 安东尼奥 Emmanuel 伊曼纽尔 Maxwell 马克斯韦尔 Ryker 赖克 Alejandro 亚历杭德罗
Nicolas 尼古拉斯 Barrett 巴雷特 Jesse 杰西 Ashton 阿什顿 Miguel 米格尔 Tyler 泰勒 Peter 彼得 Camden 卡姆登
Zachary 扎卡里 Kevin 凯文 Andres 安德烈斯 Finn 芬恩 Justin 贾斯廷 Tucker 塔克 Roger 罗杰
"""

GIRLS = """
Olivia 奥利维娅 Emma 埃玛 Amelia 阿米莉娅 Charlotte 夏洛特 Mia 米娅 Sophia 索菲娅 Isabella 伊莎贝拉 Evelyn 伊芙琳
Ava 埃娃 Sofia 索菲娅 Harper 哈珀 Luna 露娜 Eleanor 埃莉诺 Violet 维奥莱特 Aurora 奥萝拉 Elizabeth 伊丽莎白
Hazel 黑兹尔 Chloe 克洛伊 Ellie 埃莉 Nora 诺拉 Lily 莉莉 Emily 埃米莉 Aria 阿丽娅 Scarlett 斯嘉丽 Penelope 佩内洛普
Zoe 佐伊 Ella 埃拉 Avery 艾弗里 Abigail 阿比盖尔 Mila 米拉 Lucy 露西 Isla 艾拉 Ivy 艾薇 Layla 莱拉 Nova 诺瓦
Grace 格蕾丝 Willow 威洛 Riley 赖莉 Emilia 埃米莉娅 Naomi 娜奥米 Elena 埃琳娜 Madison 麦迪逊 Valentina 瓦伦蒂娜
Victoria 维多利亚 Stella 斯特拉 Delilah 黛利拉 Maya 玛雅 Hannah 汉娜 Leah 莉娅 Lillian 莉莲 Genesis 杰妮西丝
Josephine 约瑟芬 Sadie 萨迪 Adeline 阿德琳 Zoey 佐伊 Sophie 索菲 Paisley 佩斯莉 Alice 艾丽丝 Ruby 露比
Eloise 埃洛伊丝 Madelyn 玛德琳 Leilani 蕾拉妮 Claire 克莱尔 Addison 艾迪森 Emery 埃默里 Iris 艾丽丝 Eden 伊登
Natalie 娜塔莉 Maria 玛丽亚 Maeve 梅芙 Daisy 黛西 Vivian 薇薇安 Clara 克拉拉 Autumn 奥特姆 Liliana 莉莉安娜
Everly 埃弗莉 Audrey 奥黛丽 Jade 杰德 Kinsley 金斯莉 Millie 米莉 Madeline 玛德琳 Josie 乔茜 Kennedy 肯尼迪
Athena 雅典娜 Melody 梅洛迪 Caroline 卡罗琳 Aaliyah 阿莉娅 Anna 安娜 Sarah 萨拉 Quinn 奎因 Lydia 莉迪娅
Lucia 露西娅 Allison 艾莉森 Hailey 海莉 Cora 科拉 Ariana 阿丽亚娜 Natalia 娜塔莉娅 Gabriella 加布丽埃拉
Savannah 萨凡娜 Brooklyn 布鲁克林 Bella 贝拉 Georgia 乔治娅 Juniper 朱妮珀 Hadley 哈德莉 Rose 罗丝 Julia 朱莉娅
Serenity 塞蕾妮蒂 Eliza 伊莱扎 Margaret 玛格丽特 Eva 伊娃 Amara 阿玛拉 Melanie 梅拉妮 Cecilia 塞西莉娅
Ashley 阿什莉 Rylee 赖莉 Margot 玛戈 Samantha 萨曼莎 Catalina 卡塔利娜 Juliette 朱丽叶 Aubrey 奥布丽 Esther 埃丝特
Mary 玛丽 Alina 阿丽娜 Ember 恩伯 Magnolia 玛格诺莉娅 Sienna 谢娜 Summer 萨默 Alana 阿拉娜 Remi 雷米 Sage 塞奇
Valerie 瓦莱丽 Hallie 哈莉 Emerson 埃默森 June 琼 Sloane 斯隆 Elsie 埃尔茜 Oakley 奥克莉 Blakely 布莱克莉
Freya 弗蕾娅 Piper 派珀 Valeria 瓦莱丽娅 Genevieve 吉纳维芙 Anastasia 阿纳斯塔西娅 Isabel 伊莎贝尔 Peyton 佩顿
Amaya 阿玛娅 Isabelle 伊莎贝尔 Olive 奥利芙 Ruth 鲁思 Evangeline 伊万杰琳 Katherine 凯瑟琳 Callie 卡莉
Rosalie 罗莎莉 Lilah 莱拉 Brianna 布丽安娜 Bailey 贝莉 Phoebe 菲比 Vivienne 薇薇安 Andrea 安德烈娅 Myla 迈拉
Lia 莉娅 Sara 萨拉 Kylie 凯莉 Reese 里丝 Annie 安妮 Daphne 达芙妮 Ada 埃达 Arianna 阿丽安娜 Ariella 阿丽埃拉
Sutton 萨顿 Celeste 塞莱丝特 Jasmine 贾丝明 Mackenzie 麦肯齐 Jane 简 Helen 海伦
"""


def _pairs(text):
    words = text.split()
    assert len(words) % 2 == 0
    return dict(zip(words[0::2], words[1::2]))


FORMS = {**_pairs(BOYS), **_pairs(GIRLS)}
