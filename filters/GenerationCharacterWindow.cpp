/*
 * A dialog that picks either no generation character, or fixes the second or third character of a
 * name to one Chinese character, and stores the choice with setCurrentGenerationCharacter. The
 * constructor builds two rows from a table, fills the edits from the settings store and then from
 * the character in force, and checks the matching radio button. Clicks on radio buttons and on row
 * labels both end in updateEditBoxes, which enables only the checked row's edit. confirm validates
 * that edit, sets the shared character, writes both edit texts to settings, runs the applied
 * callback and closes.
 */
#include "filters/GenerationCharacterWindow.h"

#include "base/Prompts.h"
#include "base/SettingsStore.h"
#include "filters/GenerationCharacterState.h"
#include "namescience/NameScore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace lumio {
namespace {

// Settings keys for the two edit texts, read on opening and written on confirm.
const QString kSecondKey = QStringLiteral("辈份限定字2");
const QString kThirdKey = QStringLiteral("辈份限定字3");

QLabel *noteLabel(const QString &text)
{
    auto *label = new QLabel(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(palette);
    return label;
}

// What is wrong with a generation character text, or empty when it is one Chinese character.
QString generationCharacterProblem(const QString &text)
{
    // The text is trimmed first, so surrounding spaces neither count as characters nor make it
    // fail.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("请填写辈份字");
    if (!isChineseName(trimmed))
        return QStringLiteral("辈份字只能是汉字,“") + trimmed + QStringLiteral("”不是汉字");
    // The count is taken in code points, so a character outside the basic plane counts as one; for
    // example, "玉松" gives 2 and is refused.
    if (QStringView(trimmed).toUcs4().size() != 1)
        return QStringLiteral("辈份字只能是一个汉字,“") + trimmed + QStringLiteral("”是") +
               QString::number(QStringView(trimmed).toUcs4().size()) + QStringLiteral("个字");
    return {};
}

} // namespace

GenerationCharacterWindow::GenerationCharacterWindow(SettingsStore *settings, std::function<void()> applied,
                                                     QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_settings(settings)
    , m_applied(std::move(applied))
{
    setWindowTitle(QStringLiteral("设置辈份字"));

    m_none = new QRadioButton(QStringLiteral("不设置辈份字"));
    m_none->setObjectName(QStringLiteral("单选框1"));

    auto *grid = new QGridLayout;
    grid->addWidget(m_none, 0, 0);
    grid->addWidget(noteLabel(QStringLiteral("高分模式下不建议设置辈份字,设置后很难取到高分名字")), 0, 1);

    // Pointers to members let the one loop below fill each row's own radio button, edit and label
    // list.
    struct Row
    {
        int number;
        QString design;
        QString note;
        QRadioButton **radio;
        QLineEdit **edit;
        QList<QLabel *> *labels;
    };
    const Row rows[] = {
        {2, QStringLiteral("玉"), QStringLiteral("限制第二个字,比如张'玉'松的'玉'字"), &m_second, &m_secondText,
         &m_secondLabels},
        {3, QStringLiteral("松"), QStringLiteral("限制第三个字,比如张玉'松'的'松'字"), &m_third, &m_thirdText,
         &m_thirdLabels},
    };
    int line = 1;
    for (const Row &r : rows) {
        auto *radio = new QRadioButton(QStringLiteral("第"));
        radio->setObjectName(QStringLiteral("单选框") + QString::number(r.number));
        auto *number = new QLabel(QString::number(r.number));
        auto *words = new QLabel(QStringLiteral("字限定为"));
        // Each edit starts with its sample character as both text and placeholder, and stays
        // disabled until its row is chosen.
        auto *edit = new QLineEdit(r.design);
        edit->setObjectName(QStringLiteral("限定编辑框") + QString::number(r.number));
        edit->setMaximumWidth(48);
        edit->setPlaceholderText(r.design);
        edit->setEnabled(false);
        // Typing replaces the shown character instead of adding to it.
        edit->installEventFilter(this);
        // The number and words labels are watched and collected, so eventFilter can map a click on
        // them to their row.
        for (QLabel *l : {number, words}) {
            l->installEventFilter(this);
            *r.labels << l;
        }
        auto *choice = new QHBoxLayout;
        choice->setSpacing(3);
        choice->addWidget(radio);
        choice->addWidget(number);
        choice->addWidget(words);
        choice->addWidget(edit);
        choice->addStretch(1);
        grid->addLayout(choice, line, 0);
        grid->addWidget(noteLabel(r.note), line, 1);
        *r.radio = radio;
        *r.edit = edit;
        ++line;
    }
    grid->setColumnStretch(2, 1);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);

    auto *ok = new QPushButton(QStringLiteral("确定(&O)"));
    ok->setObjectName(QStringLiteral("按钮1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消(&E)"));
    cancel->setObjectName(QStringLiteral("按钮2"));
    // Escape cancels, as in any dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, cancel, &QPushButton::click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);

    for (QRadioButton *radio : {m_none, m_second, m_third})
        connect(radio, &QRadioButton::clicked, this, &GenerationCharacterWindow::updateEditBoxes);
    connect(ok, &QPushButton::clicked, this, &GenerationCharacterWindow::confirm);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    // Opening: the stored texts, then the character in force.
    if (m_settings) {
        // The current text is the default, so a missing key keeps the sample character.
        m_secondText->setText(m_settings->read(kSecondKey, m_secondText->text()));
        m_thirdText->setText(m_settings->read(kThirdKey, m_thirdText->text()));
    }
    // The character in force overrides the stored text of its row, but an empty character keeps
    // the stored text. Any position other than 2 or 3 checks "none".
    const GenerationCharacter current = currentGenerationCharacter();
    if (current.position == 2 || current.position == 3) {
        QLineEdit *edit = current.position == 2 ? m_secondText : m_thirdText;
        (current.position == 2 ? m_second : m_third)->setChecked(true);
        if (!current.character.isEmpty())
            edit->setText(current.character);
        edit->setEnabled(true);
    } else {
        m_none->setChecked(true);
    }
}

bool GenerationCharacterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_secondText || watched == m_thirdText)) {
        // Selecting through a zero-delay timer runs the selection after the focus change has been
        // fully processed. The event itself is still passed on.
        QTimer::singleShot(0, static_cast<QLineEdit *>(watched), &QLineEdit::selectAll);
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // The labels of a row select its radio button.
        auto *label = qobject_cast<QLabel *>(watched);
        QRadioButton *radio = m_secondLabels.contains(label)  ? m_second
                              : m_thirdLabels.contains(label) ? m_third
                                                              : nullptr;
        // A click on the labels of a disabled row, such as the third row with two-character names,
        // is not consumed and goes on as usual.
        if (radio && radio->isEnabled()) {
            radio->setChecked(true);
            updateEditBoxes();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GenerationCharacterWindow::updateEditBoxes()
{
    m_secondText->setEnabled(m_second->isChecked());
    m_thirdText->setEnabled(m_third->isChecked());
    for (QLineEdit *edit : {m_secondText, m_thirdText}) {
        // The focus is moved only when the window is shown, so calls made before bringUp do not
        // take focus.
        if (edit->isEnabled() && isVisible()) {
            edit->setFocus();
            edit->selectAll();
        }
    }
}

void GenerationCharacterWindow::setThreeCharacterNames(bool three)
{
    // A two-character name has no third character to fix.
    m_third->setEnabled(three);
    for (QLabel *label : std::as_const(m_thirdLabels))
        label->setEnabled(three);
    m_third->setToolTip(three ? QString() : QStringLiteral("二字名没有第3字"));
    // A checked third choice that becomes unavailable falls back to "none". updateEditBoxes then
    // disables the third edit.
    if (!three && m_third->isChecked())
        m_none->setChecked(true);
    updateEditBoxes();
}

void GenerationCharacterWindow::confirm()
{
    GenerationCharacter chosen;
    // With "none" checked, chosen keeps its default value and clears any character in force.
    QLineEdit *edit = m_second->isChecked() ? m_secondText : m_third->isChecked() ? m_thirdText : nullptr;
    if (edit) {
        const QString problem = generationCharacterProblem(edit->text());
        if (!problem.isEmpty()) {
            showFailure(this, ErrorKind::BadInput, QStringLiteral("提示"), problem, lcFilters());
            edit->setFocus();
            edit->selectAll();
            return;
        }
        // The trimmed text is written back so that the settings store it without spaces.
        edit->setText(edit->text().trimmed());
        chosen = {edit == m_secondText ? 2 : 3, edit->text()};
    }
    setCurrentGenerationCharacter(chosen);
    if (m_settings) {
        // Both edit texts are stored even when "none" or the other row was chosen.
        m_settings->write(kSecondKey, m_secondText->text());
        m_settings->write(kThirdKey, m_thirdText->text());
    }
    // Runs after the new character is set, so the refresh sees it.
    if (m_applied)
        m_applied();
    close();
}

} // namespace lumio
