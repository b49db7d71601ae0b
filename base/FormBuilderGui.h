#pragma once

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

class QLineEdit;

// Small builders for the pages of the main window and the tool pages: every control gets its object name where it
// is made, so tests and settings keys find it.
namespace lumio::form {

template <class W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

inline QPushButton *button(const QString &name, const QString &caption)
{
    return named(new QPushButton(caption), name);
}

inline QLabel *label(const QString &text, const QString &name = {})
{
    auto *l = new QLabel(text);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

/// A label that wraps its text.
inline QLabel *note(const QString &text, const QString &name = {})
{
    QLabel *l = label(text, name);
    l->setWordWrap(true);
    return l;
}

/// A list of the numbers from..to.
inline QComboBox *numberList(const QString &name, int from, int to)
{
    auto *box = named(new QComboBox, name);
    for (int i = from; i <= to; ++i)
        box->addItem(QString::number(i));
    return box;
}

inline QComboBox *textList(const QString &name, const QStringList &items)
{
    auto *box = named(new QComboBox, name);
    box->addItems(items);
    return box;
}

inline QPlainTextEdit *textBox(const QString &name, bool readOnly = true)
{
    auto *box = named(new QPlainTextEdit, name);
    box->setReadOnly(readOnly);
    return box;
}

/// The widgets side by side, by default pushed to the left.
inline QHBoxLayout *row(std::initializer_list<QWidget *> widgets, bool stretchAtEnd = true)
{
    auto *layout = new QHBoxLayout;
    for (QWidget *w : widgets)
        layout->addWidget(w);
    if (stretchAtEnd)
        layout->addStretch(1);
    return layout;
}

/// The controls of a page whose values the settings file keeps (the keys name them by object name).
struct StoredControls
{
    QList<QLineEdit *> texts;
    QList<QComboBox *> lists;

    void append(const StoredControls &other)
    {
        texts += other.texts;
        lists += other.lists;
    }
};

inline QWidget *pageWith(QLayout *layout)
{
    auto *page = new QWidget;
    page->setLayout(layout);
    return page;
}

} // namespace lumio::form
