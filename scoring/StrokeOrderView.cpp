/*
 * Shows a name's characters being drawn stroke by stroke in a browser view, with a replay button
 * and a credit line. showCharacters keeps the text and loads the page made by strokeOrderPage.
 * replay rebuilds the page from that kept text, so calling it before showCharacters loads the page
 * for an empty string.
 */
#include "scoring/StrokeOrderView.h"

#include "base/BrowserView.h"
#include "namescience/StrokeOrder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lumio {

StrokeOrderView::StrokeOrderView(QWidget *parent)
    : QWidget(parent)
    , m_browser(new BrowserView(this))
    , m_replay(new QPushButton(QStringLiteral("重播笔顺"), this))
{
    m_browser->setObjectName(QStringLiteral("笔顺浏览框"));
    m_replay->setObjectName(QStringLiteral("重播笔顺按钮"));
    m_replay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    auto *note = new QLabel(QStringLiteral("笔顺数据：hanzi-writer-data（Arphic Public License）"), this);
    note->setStyleSheet(QStringLiteral("color:#777"));
    auto *row = new QHBoxLayout;
    row->addWidget(m_replay);
    row->addStretch(1);
    row->addWidget(note);
    auto *layout = new QVBoxLayout(this);
    // Zero margins let the browser fill the widget right to its edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser, 1);
    layout->addLayout(row);
    connect(m_replay, &QPushButton::clicked, this, &StrokeOrderView::replay);
}

void StrokeOrderView::showCharacters(const QString &text)
{
    // The text is kept so replay can rebuild the same page.
    m_text = text;
    m_browser->setHtml(strokeOrderPage(text));
}

void StrokeOrderView::replay()
{
    // Loading the page again restarts every character from its first stroke.
    m_browser->setHtml(strokeOrderPage(m_text));
}

} // namespace lumio
