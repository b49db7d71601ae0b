#pragma once

#include <QString>

namespace lumio {

/// What is wrong with a typed surname or given name.
enum class NameInputFault { None, Empty, NotChinese, TooLong };

/// A surname is one Chinese character, or two for a compound surname (欧阳, 司马). `surname` is checked as given:
/// clean it first where the window cleans its box.
NameInputFault surnameFault(const QString &surname);
/// The message of a surname fault (empty for None): "请输入姓氏", "姓氏长度不对：…" or why only Chinese is taken.
QString surnameFaultMessage(NameInputFault fault);
/// `surnameFaultMessage(surnameFault(surname))`: empty when the surname can be used.
QString surnameProblem(const QString &surname);

/// The most characters a given name may have: the numerology reads one or two.
constexpr int kMaxGivenNameLength = 2;
/// A given name is one or two Chinese characters; spaces are ignored.
NameInputFault givenNameFault(const QString &given);
/// The message of a given-name fault (empty for None).
QString givenNameFaultMessage(NameInputFault fault);
/// `givenNameFaultMessage(givenNameFault(given))`.
QString givenNameProblem(const QString &given);

} // namespace lumio
