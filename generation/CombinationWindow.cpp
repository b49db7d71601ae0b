/*
 * Modal dialog for the characters to combine. It starts from the archived set or the design text.
 * On confirm it cleans the text, extracts the characters and archives them, and it accepts only a
 * set within CombinationLimit.
 */
#include "generation/CombinationWindow.h"

#include "base/Prompts.h"
#include "generation/CombinationMode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumio {

CombinationWindow::CombinationWindow(const QString &dataDirectory, QWidget *parent)
    : QDialog(parent)
    , m_dataDirectory(dataDirectory)
{
    setObjectName(QStringLiteral("组合模式"));
    setWindowTitle(QStringLiteral("组合模式 (将您自行输入的字进行组合产生名字)"));
    setModal(true);
    resize(565, 315);

    m_box = new QPlainTextEdit(this);
    m_box->setObjectName(QStringLiteral("编辑框1"));
    const QString archived = readCombinationArchive(dataDirectory);
    m_box->setPlainText(archived.isEmpty() ? combinationDesignText() : archived);

    auto *hint = new QLabel(QStringLiteral("请输入要用于取名的汉字。格式随意，软件会智能提取汉字。"), this);
    auto *ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消(&E)"), this);
    // Neither button becomes the dialog's default, so Enter in the multi-line box does not press
    // one.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CombinationWindow::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_box, 1);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    m_box->setFocus();
}

void CombinationWindow::confirm()
{
    const QString cleaned = cleanCombinationInput(m_box->toPlainText());
    // The cleaned text is put back into the box, so the user sees what was taken even when the
    // count is refused.
    m_box->setPlainText(cleaned);
    const QStringList characters = extractCombinationCharacters(cleaned);
    // The set is archived before the limit check, so an over-long set is still offered the next
    // time the window opens.
    writeCombinationArchive(m_dataDirectory, characters);
    if (characters.size() > CombinationLimit) {
        showFailure(this, ErrorKind::BadInput, QStringLiteral("提示"), combinationLimitMessage(int(characters.size())),
                    lcGeneration());
        return;
    }
    // m_characters keeps its earlier value unless the set is accepted.
    m_characters = characters;
    accept();
}

} // namespace lumio
