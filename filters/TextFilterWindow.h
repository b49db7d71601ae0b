#pragma once

#include "filters/FilterWindowControls.h"

#include <QWidget>

#include <functional>

class QProgressBar;

namespace lumio {

/// The classic result as the text filter reads and replaces it.
struct ClassicTextAccess
{
    /// What "编辑框2" shows.
    std::function<QString()> shownText;
    /// Stores a new `ClassicNameText` and lays it out in "编辑框2".
    std::function<void(const QString &text)> setClassicText;
};

/// "设置筛选条件" over the classic names: the four condition tabs and "按辈份取名"; "确定" filters at once.
class TextFilterWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextFilterWindow)

public:
    TextFilterWindow(FilterWindowSetup setup, ClassicTextAccess classic, QWidget *parent = nullptr);

    FilterWindowControls *controls() const { return m_controls; }

    static QString compoundSurnameMessage() { return QStringLiteral("筛选功能暂时只对单姓开放,不支持复姓"); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void confirm();
    void generationBoxClicked();

    FilterWindowSetup m_setup;
    FilterWindowControls *m_controls;
    ClassicTextAccess m_classic;
    QProgressBar *m_progress = nullptr;
};

} // namespace lumio
