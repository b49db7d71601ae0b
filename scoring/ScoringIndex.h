#pragma once

#include <QString>
#include <QStringList>

namespace lumio {

/// Run-time names of the character tabs "姓1", "姓2", "名1", "名2": the characters of the name, "-" where absent.
/// A part of two GBK bytes names its first tab whole.
QStringList characterTabNames(const QString &surname, const QString &givenName);

/// Page name of a character in the carried character index ("123.html"); empty when it is not listed.
QString characterPageName(const QString &character);
/// Page name of a surname in the carried surname-origin index ("2009_05_27_1.htm"); empty when it is not listed.
QString surnamePageName(const QString &surname);

/// Content-server path of a character tab: "/P20111229/html3/<page>", or "/P20111229/html2/" when not indexed.
QString characterPagePath(const QString &character);
/// Content-server path of the surname-origin tab: "/P20111229/page3/<page>", or ".../page3/index.htm".
QString surnamePagePath(const QString &surname);

/// Characters of the surname at the start of a written full name: 2 for a compound surname of the surname-origin
/// index (欧阳修, 司马光) or a name of four characters, else 1; 0 for an empty name.
qsizetype surnameLengthOf(const QString &fullName);

/// Number of entries of the carried character and surname-origin indexes.
qsizetype characterIndexSize();
qsizetype surnameIndexSize();

} // namespace lumio
