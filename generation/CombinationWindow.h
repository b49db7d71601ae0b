#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace lumio {

/// "组合模式 (将您自行输入的字进行组合产生名字)": the characters to combine, typed in any form.
class CombinationWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CombinationWindow)

public:
    /// Shows the archived characters of `dataDirectory` (or the design text) in "编辑框1".
    explicit CombinationWindow(const QString &dataDirectory, QWidget *parent = nullptr);

    /// The characters taken by "确定(&O)".
    const QStringList &characters() const { return m_characters; }

private:
    void confirm();

    QString m_dataDirectory;
    QPlainTextEdit *m_box = nullptr;
    QStringList m_characters;
};

} // namespace lumio
