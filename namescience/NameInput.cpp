/*
 * Checks a surname or given name typed by the user and supplies the message for any fault. Both go
 * through fault(), which counts code points other than ASCII and ideographic spaces and requires
 * each one to be a Han letter. The surname limit is 2 characters and the given-name limit is
 * kMaxGivenNameLength. An empty input is reported before a non-Chinese one, and a non-Chinese one
 * before a too-long one; None maps to an empty message.
 */
#include "namescience/NameInput.h"

#include <QChar>
#include <QList>
#include <QStringView>

namespace lumio {
namespace {

// Characters other than spaces, and whether each is a Chinese character.
NameInputFault fault(const QString &text, int maxLength)
{
    int count = 0;
    bool chinese = true;
    // toUcs4 turns a surrogate pair into one code point, so a character outside the BMP counts
    // once.
    for (const char32_t cp : QStringView(text).toUcs4()) {
        if (cp == U' ' || cp == U'\u3000')
            continue;
        ++count;
        if (QChar::script(cp) != QChar::Script_Han || !QChar::isLetter(cp))
            chinese = false;
    }
    if (count == 0)
        return NameInputFault::Empty;
    if (!chinese)
        return NameInputFault::NotChinese;
    return count > maxLength ? NameInputFault::TooLong : NameInputFault::None;
}

} // namespace

NameInputFault surnameFault(const QString &surname)
{
    // A limit of two allows a compound surname such as 欧阳.
    return fault(surname, 2);
}

QString surnameFaultMessage(NameInputFault f)
{
    switch (f) {
    case NameInputFault::None:
        break;
    case NameInputFault::Empty:
        return QStringLiteral("请输入姓氏");
    case NameInputFault::NotChinese:
        return QStringLiteral("姓氏只能是汉字：单姓一个字，复姓两个字（如“欧阳”），不能有字母、数字、符号或表情");
    case NameInputFault::TooLong:
        return QStringLiteral("姓氏长度不对：单姓一个字，复姓两个字");
    }
    return {};
}

QString surnameProblem(const QString &surname)
{
    return surnameFaultMessage(surnameFault(surname));
}

NameInputFault givenNameFault(const QString &given)
{
    return fault(given, kMaxGivenNameLength);
}

QString givenNameFaultMessage(NameInputFault f)
{
    switch (f) {
    case NameInputFault::None:
        break;
    case NameInputFault::Empty:
        return QStringLiteral("请输入名字");
    case NameInputFault::NotChinese:
        return QStringLiteral("名字只能包含汉字");
    case NameInputFault::TooLong:
        return QStringLiteral("名字太长：名字只能有一个或两个字，请删去多余的字");
    }
    return {};
}

QString givenNameProblem(const QString &given)
{
    return givenNameFaultMessage(givenNameFault(given));
}

} // namespace lumio
