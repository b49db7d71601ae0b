/*
 * Lays out the classic page: the names box sits inside a titled frame, with a right-aligned row of
 * the four result buttons below it, all hidden at first. The run object is created last, over the
 * same names box and the shared progress bar, and is parented to the page.
 */
#include "generation/ClassicPage.h"

#include "base/FormBuilderGui.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace lumio {

using namespace form;

ClassicPage::ClassicPage(QProgressBar *progress, std::function<GenerationInputs()> inputs, QWidget *parent)
    : QWidget(parent)
    , m_names(textBox(NamesName.toString()))
    , m_surnameOrigin(button(SurnameOriginName.toString(), QStringLiteral("姓氏起源")))
    , m_attributes(button(AttributesName.toString(), QStringLiteral("查看各名字属性")))
    , m_filter(button(FilterName.toString(), QStringLiteral("从结果里筛选")))
    , m_superFilter(button(SuperFilterName.toString(), QStringLiteral("没有选到满意的名字？再给你100万个选择！")))
{
    setObjectName(PageName.toString());
    auto *frame = named(new QGroupBox(QStringLiteral("经典模式生成的名字")), FrameName.toString());
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_names);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {m_surnameOrigin, m_attributes, m_filter, m_superFilter}) {
        b->hide(); // shown when a classic run has finished
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    // ClassicRunGui installs event filters on m_names, so the box must already exist here.
    m_run = new ClassicRunGui(m_names, progress, std::move(inputs), this);
}

void ClassicPage::showResultButtons(bool shown)
{
    for (QPushButton *b : {m_filter, m_attributes, m_surnameOrigin, m_superFilter})
        b->setVisible(shown);
}

} // namespace lumio
