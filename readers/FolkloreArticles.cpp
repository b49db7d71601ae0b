/*
 * Holds two fixed menu tables, folklore and fortune. Each is written out as "title.htm|file"
 * entries, then turned into records whose paths lie under the build tag and a content folder.
 * `folkloreArticle` searches both tables by title. `isPlaceholderPage` looks for a GBK-encoded
 * notice in the page's bytes.
 */
#include "readers/FolkloreArticles.h"

#include "base/GbkText.h"
#include "base/Identity.h"

#include <QFile>

#include <utility>

namespace lumio {
namespace {

// Menu entries as "title.htm|file": the title is the part before the first ".".
QList<FolkloreArticle> fromEntries(const QString &folder, const QStringList &entries)
{
    // For example, "百家姓.htm|bjx.htm" becomes the title "百家姓" with the path "/<build
    // tag>/gzzs/bjx.htm".
    QList<FolkloreArticle> out;
    for (const QString &entry : entries) {
        // The title is cut at its first ".", so a title must not contain one.
        const QString title = entry.section(QLatin1Char('.'), 0, 0);
        // Everything after the first "|" is the file name.
        const QString file = entry.section(QLatin1Char('|'), 1);
        out.append({title, QLatin1Char('/') + buildTag() + QLatin1Char('/') + folder + QLatin1Char('/') + file});
    }
    return out;
}

} // namespace

QList<FolkloreArticle> folkloreArticles()
{
    // Table order is menu order; each file stem gets ".htm" added below.
    static const std::pair<const char16_t *, const char *> items[] = {
        {u"百家姓", "bjx"},
        {u"三字经", "szj"},
        {u"三十六计", "sslj"},
        {u"容易读错音的一些字", "rydcydyxz"},
        {u"常用多音字表", "cydyzb"},
        {u"中国古代的姓氏名字号", "zggddxsmzh"},
        {u"中国主要亲属关系简表", "zgzyqsgxjb"},
        {u"古代文化常识汇编", "gdwhcshb"},
        {u"中国历史朝代对照简表", "zglscdgydzjb"},
        {u"中国古代的计时法", "zggddjsf"},
        {u"中国各个城市市花", "zgggcssh"},
        {u"中国少数民族分布简表", "zgssmzfbjb"},
        {u"中外重要节日简表", "zwzyjrjb"},
        {u"二十四节气表", "essjqb"},
        {u"国内长途区号表", "gnctqhb"},
        {u"国际长途区号表", "gjctqhb"},
        {u"省自治区直辖市简表", "wgszzqzxsjb"},
        {u"绕口令选集", "rklxj"},
        {u"按辈份取名的知识", "bfqm"},
    };
    QStringList entries;
    for (const auto &[title, file] : items)
        entries << QString::fromUtf16(title) + QStringLiteral(".htm|") + QLatin1String(file) + QStringLiteral(".htm");
    return fromEntries(QStringLiteral("gzzs"), entries);
}

QList<FolkloreArticle> fortuneArticles()
{
    // The number of each item is appended to a fixed digit prefix to make its file name; for
    // example, 129 gives "200992522246129.htm".
    static const std::pair<const char16_t *, int> items[] = {
        {u"改变运势的装修技巧", 26},
        {u"通用12种风水方式", 27},
        {u"六大贫贱家居风水", 25},
        {u"七项阳宅应注意事项", 30},
        {u"种种面相大剖析", 31},
        {u"如何从嘴形看爱情", 38},
        {u"命中注定会相亲的面相", 42},
        {u"哪些人结婚后好运会跟着来", 54},
        {u"吃准女人的男人面相", 43},
        {u"眼睛清奇多具潜能", 44},
        {u"能够逢凶化吉的面相", 36},
        {u"从耳相可以看出她的感情", 47},
        {u"看眼睛知秘密", 48},
        {u"面相与相亲", 49},
        {u"面相看出女人好与坏", 57},
        {u"看面相找中意的老婆", 59},
        {u"女人是否红杏出墙的面相特征", 60},
        {u"相术中女人三大看点", 63},
        {u"漂亮女人没有好运的面相", 65},
        {u"哪种面相注定有桃花命", 75},
        {u"报复心最重的女人长相", 33},
        {u"男女好色的特征", 51},
        {u"比男人还风流的女人面相", 52},
        {u"面相揭示男人的性爱秘密", 45},
        {u"从面相判断女强人", 46},
        {u"人中之龙的面相特征", 76},
        {u"小气财神爷的手面相", 55},
        {u"能吸引有钱人的面貌特征", 56},
        {u"你有富贵长寿的面相吗", 32},
        {u"九大富贵桃花面相", 58},
        {u"桃花运不断的几种面相", 61},
        {u"最难管理的下属面相", 64},
        {u"可以轻松赚钱的面相", 66},
        {u"吃空老公钱财的面相", 67},
        {u"九种头形能看出男女性格", 68},
        {u"哪些老板面相能折磨员工", 69},
        {u"会趁人之危的男面相", 71},
        {u"面相看你是不是长舌妇", 72},
        {u"开运面相会生带财小孩的人", 73},
        {u"改变面相增加工作运势", 74},
        {u"手相学简概", 129},
        {u"论五指得失", 115},
        {u"成功线", 116},
        {u"感情线", 117},
        {u"金星带", 118},
        {u"智慧线", 119},
        {u"生命线", 120},
        {u"婚姻线", 121},
        {u"命运线", 122},
        {u"手相占卜", 130},
        {u"掌丘占卜", 131},
        {u"指甲占卜", 132},
        {u"指纹占卜", 133},
        {u"姆指的占卜", 138},
        {u"五指的占卜", 139},
        {u"笔迹辨人格", 125},
        {u"爱情花心看掌纹", 123},
        {u"配偶会有外遇的手相", 124},
        {u"指纹命定你的婚姻爱情", 126},
        {u"一掌了然桃花运", 127},
        {u"情关过不去的手相", 128},
        {u"指甲扮靓靓开运法", 134},
        {u"手相挑工作", 135},
        {u"四种手相一辈子富裕", 136},
        {u"财运手相金手指", 137},
        {u"手相与性格分析", 140},
        {u"易学起源", 142},
        {u"周易全文", 141},
        {u"称骨算命法", 4},
        {u"麻衣相法", 99},
        {u"孝经", 13},
        {u"孝悌歌", 14},
        {u"孝顺歌", 15},
        {u"亲恩歌", 16},
        {u"血型测命", 5},
        {u"命自我立", 9},
        {u"三世因果经", 10},
        {u"心命歌", 11},
        {u"太上感应篇", 12},
        {u"孝道良心歌", 17},
        {u"闺训千字文", 18},
        {u"孔子与小儿论", 19},
        {u"朱子治家格言", 20},
        {u"百忍歌", 21},
        {u"许负相法十六篇", 92},
        {u"达摩祖师相法秘诀", 93},
        {u"神相铁关刀", 95},
        {u"鬼谷子神奇相法全书", 96},
    };
    QStringList entries;
    for (const auto &[title, n] : items)
        entries << QString::fromUtf16(title) + QStringLiteral(".htm|200992522246%1.htm").arg(n);
    return fromEntries(QStringLiteral("qtzs"), entries);
}

std::optional<FolkloreArticle> folkloreArticle(const QString &title)
{
    // Both lists are rebuilt on every call and searched in turn. If a title appeared in both, the
    // folklore item would be returned.
    for (const QList<FolkloreArticle> &list : {folkloreArticles(), fortuneArticles()}) {
        for (const FolkloreArticle &a : list) {
            if (a.title == title)
                return a;
        }
    }
    return std::nullopt;
}

bool isPlaceholderPage(const QString &contentRoot, const FolkloreArticle &article)
{
    QFile page(contentRoot + article.path);
    // A missing or unreadable page counts as a placeholder.
    if (!page.open(QIODevice::ReadOnly))
        return true;
    // Pages are compared as raw bytes, so the notice is encoded to GBK once and kept. A page
    // holding the notice anywhere counts as a placeholder.
    static const QByteArray notice = toGbk(QStringLiteral("本篇暂未收录"));
    return page.readAll().contains(notice);
}

} // namespace lumio
