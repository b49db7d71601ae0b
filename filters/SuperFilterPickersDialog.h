#pragma once

#include "filters/SuperFilterDatabase.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace lumio {

/// What both pickers share: a list with check boxes over stored rows, class boxes that check or uncheck the rows of
/// their class, and "确定" ("按钮1") returning the checked keys in list order, each followed by ",".
class SuperFilterPicker : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SuperFilterPicker)

public:
    /// The caller's text, or after "确定" the checked keys each followed by ",".
    QString result() const { return m_result; }
    QTableWidget *list() const { return m_list; }

protected:
    /// `keys` and `classes` per row; `columns` the header captions; `cells` the texts per row and column.
    SuperFilterPicker(const QString &text, const QStringList &keys, const QStringList &classes,
                      const QStringList &columns, const QList<QStringList> &cells, const QStringList &classBoxes,
                      QWidget *parent);
    QPushButton *okButton() const { return m_ok; }
    QLabel *note() const { return m_note; }

private:
    void accept() override;

    QStringList m_keys;
    QStringList m_classes;
    QString m_result;
    QTableWidget *m_list = nullptr;
    QPushButton *m_ok = nullptr;
    QLabel *m_note = nullptr;
};

/// The 81 numbers of table `n81`; opened from the 天格 button it only shows (its "确定" is disabled).
class LuckNumberPicker final : public SuperFilterPicker
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LuckNumberPicker)

public:
    LuckNumberPicker(const QList<LuckNumberEntry> &rows, const QString &text, bool heaven, QWidget *parent = nullptr);
    /// The text of the details box of a row.
    static QString detailsText(const LuckNumberEntry &row);

private:
    QList<LuckNumberEntry> m_rows;
};

/// The 125 element triples of table `sc`.
class ThreeTalentPicker final : public SuperFilterPicker
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThreeTalentPicker)

public:
    ThreeTalentPicker(const QList<ThreeTalentEntry> &rows, const QString &text, QWidget *parent = nullptr);
};

} // namespace lumio
