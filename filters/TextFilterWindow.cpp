/*
 * Shows a dialog with the shared filter tabs plus a generation-character tab, and filters the
 * shown classic names on OK. confirm first checks for a one-character surname. On the generation
 * tab it then places the given character into each name, filters with the current tab's conditions
 * while a progress bar follows, and writes the kept text back through the classic hooks before
 * closing.
 */
#include "filters/TextFilterWindow.h"

#include "base/Prompts.h"
#include "namescience/CharacterData.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace lumio {

TextFilterWindow::TextFilterWindow(FilterWindowSetup setup, ClassicTextAccess classic, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_setup(setup)
    , m_controls(new FilterWindowControls(this, FilterWindowControls::Variant::Text, std::move(setup)))
    , m_classic(std::move(classic))
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout;
    int row = 0;
    // Box 31 pairs with edit 5 for the second character and box 32 with edit 6 for the third. Each
    // edit is hidden until its box is checked, and the row's minimum height is reserved for it.
    for (const auto &[box, edit, caption] : {std::tuple{31, 5, QStringLiteral("第二个字辈份限定")},
                                             std::tuple{32, 6, QStringLiteral("第三个字辈份限定")}}) {
        QCheckBox *check = m_controls->makeCheckBox(box, caption);
        QLineEdit *text = m_controls->makeEditBox(edit);
        text->setMaximumWidth(80);
        text->hide();
        grid->addWidget(check, row, 0);
        grid->addWidget(text, row, 1);
        grid->setRowMinimumHeight(row, text->sizeHint().height());
        connect(check, &QCheckBox::toggled, text, &QWidget::setVisible);
        connect(check, &QCheckBox::clicked, this, &TextFilterWindow::generationBoxClicked);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addSpacing(8);
    auto *note = new QLabel(QStringLiteral("按辈份取名,一般为三字名\n\n所指定的辈份,可以是第二个字,也可以是第三个字\n\n"
                                           "如果名字里要限定第二个或第三个字,也可以使用此功能"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
    m_controls->addLastTab(page, QStringLiteral("按辈份取名"));

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("进度条1"));
    m_progress->setRange(0, 100);
    m_progress->hide();
    m_controls->buttonRow()->insertWidget(0, m_progress, 1);

    connect(m_controls->okButton(), &QPushButton::clicked, this, &TextFilterWindow::confirm);
    connect(m_controls->cancelButton(), &QPushButton::clicked, this, &QWidget::close);
    resize(560, 300);
    m_controls->focusOk();
}

void TextFilterWindow::generationBoxClicked()
{
    QCheckBox *second = m_controls->checkBox(31);
    QCheckBox *third = m_controls->checkBox(32);
    // Only both checked is refused; unchecking both also hides both edits through the toggled
    // connection.
    if (!second->isChecked() || !third->isChecked())
        return;
    showFailure(this, ErrorKind::BadInput, QStringLiteral("错误"), QStringLiteral("辈份只能限定一个字"), lcFilters());
    second->setChecked(false);
    third->setChecked(false);
}

void TextFilterWindow::confirm()
{
    const QString surname = m_setup.surname ? m_setup.surname() : QString();
    // Any surname that is not exactly one character, including an empty or missing one, ends with
    // a message and closes the window.
    if (textCharacters(surname).size() != 1) {
        showFailure(this, ErrorKind::BadInput, QStringLiteral("信息："), compoundSurnameMessage(), lcFilters());
        close();
        return;
    }

    QStringList names = classicNamesOf(m_classic.shownText ? m_classic.shownText() : QString());
    const auto tab = FilterWindowControls::Tab(m_controls->tabs()->currentIndex());
    if (tab == FilterWindowControls::LastTab) {
        const bool second = m_controls->checkBox(31)->isChecked();
        const bool third = m_controls->checkBox(32)->isChecked();
        // The third box wins if both are somehow checked. With neither checked, the character is
        // empty and position 3 is passed.
        const QString character = third    ? m_controls->editBox(6)->text()
                                  : second ? m_controls->editBox(5)->text()
                                           : QString();
        // Names are two characters unless the hook exists and reports three.
        const bool twoCharacterNames = !(m_setup.threeCharacterNames && m_setup.threeCharacterNames());
        names = placeGenerationCharacter(names, twoCharacterNames, second ? 2 : 3, character);
    }

    // Filtering runs in this call, and the callback sets the bar to each percent it reports.
    m_progress->setValue(0);
    m_progress->show();
    const QString kept = filterClassicNames(names, classicNameTest(m_controls->conditions(tab), surname),
                                            [this](int percent) { m_progress->setValue(percent); });
    m_progress->hide();
    // Without the hook, the filtered text is dropped and the window still closes.
    if (m_classic.setClassicText)
        m_classic.setClassicText(kept);
    close();
}

void TextFilterWindow::closeEvent(QCloseEvent *event)
{
    // The stroke choice is saved on every close, including the closes from confirm and from the
    // surname check.
    m_controls->saveStrokeChoice();
    QWidget::closeEvent(event);
}

} // namespace lumio
