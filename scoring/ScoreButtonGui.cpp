/*
 * Validates the name typed on the scoring page and either opens a scoring window or shows a fixed
 * zero score. runNameScoring disables the button, strips spaces from both edits, checks the name
 * in a fixed order and reads the date from the three selectors.
 */
#include "scoring/ScoreButtonGui.h"

#include "base/GenerationParameters.h"
#include "base/Prompts.h"
#include "namescience/NameInput.h"
#include "namescience/NameScore.h"
#include "scoring/NameScoringWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace lumio {
namespace {

// The number a selector shows ("1981", "3"); 0 when it shows none.
int shownNumber(const QComboBox *box)
{
    // Only leading digits count. For example, "1981年" gives 1981, while an empty text, a text
    // starting with a non-digit, or a null box gives 0.
    const QString text = box ? box->currentText().trimmed() : QString();
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    return text.left(digits).toInt();
}

QString withoutSpaces(QLineEdit *edit)
{
    // The stripped text is written back into the edit, so the user sees the name that was checked.
    QString text = edit->text();
    text.remove(QLatin1Char(' '));
    edit->setText(text);
    return text;
}

} // namespace

void runNameScoring(QWidget *mainWindow, QLineEdit *surname, QLineEdit *givenName, QComboBox *year, QComboBox *month,
                    QComboBox *day, QPushButton *button)
{
    // Returns before touching the button, which stays enabled.
    if (!generationParametersLoaded()) {
        showFailure(mainWindow,
                    Error{ErrorKind::ServerUnreachable, QStringLiteral("the generation parameters are not loaded")},
                    QStringLiteral("提示"), lcScoring());
        return;
    }
    button->setEnabled(false);
    const QString surnameText = withoutSpaces(surname);
    const QString givenText = withoutSpaces(givenName);
    // The checks run in order and only the first problem is shown. Every branch then falls through
    // to restore the button.
    if (surnameText.isEmpty() || givenText.isEmpty()) {
        showFailure(mainWindow, ErrorKind::BadInput, QStringLiteral("信息："), QStringLiteral("请输入完整的姓名"),
                    lcScoring());
    } else if (!isChineseName(surnameText) || !isChineseName(givenText)) {
        showFailure(mainWindow, ErrorKind::BadInput, QStringLiteral("信息："), chineseOnlyMessage(), lcScoring());
    } else if (const QString problem = surnameProblem(surnameText); !problem.isEmpty()) {
        showFailure(mainWindow, ErrorKind::BadInput, QStringLiteral("信息："), problem, lcScoring());
    } else if (const QString tooLong = givenNameProblem(givenText); !tooLong.isEmpty()) {
        showFailure(mainWindow, ErrorKind::BadInput, QStringLiteral("信息："), tooLong, lcScoring());
    } else {
        button->setText(QStringLiteral("请稍等..."));
        const ScoreRequest request{surnameText, givenText, shownNumber(year), shownNumber(month), shownNumber(day)};
        // The check runs on surname and given name joined, so the character in either part
        // triggers the fixed score.
        if (QString(surnameText + givenText).contains(QStringLiteral("死")))
            prompts().information(mainWindow, QStringLiteral("评分结果"), QStringLiteral("您输入的名字得分为:0分"));
        else
            openNameScoringWindow(mainWindow, request);
    }
    // The scoring window is non-modal, so the button is restored as soon as the window opens.
    button->setText(QStringLiteral("名字评分"));
    button->setEnabled(true);
}

} // namespace lumio
