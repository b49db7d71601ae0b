#pragma once

#include "generation/ClassicRunGui.h"

#include <QStringView>
#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace lumio {

/// The classic page of the main window: the names of a classic run in "编辑框2" and the four buttons shown once a
/// run has finished. It owns the classic run.
class ClassicPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClassicPage)

public:
    // Object names of the controls: tests find them by these.
    static constexpr QStringView PageName = u"classicPage";
    static constexpr QStringView FrameName = u"外形框7";
    static constexpr QStringView NamesName = u"编辑框2";
    static constexpr QStringView SurnameOriginName = u"按钮20";
    static constexpr QStringView AttributesName = u"按钮8";
    static constexpr QStringView FilterName = u"按钮5";
    static constexpr QStringView SuperFilterName = u"按钮22";

    /// `progress` is the main window's "进度条2"; `inputs` gives the current naming inputs.
    ClassicPage(QProgressBar *progress, std::function<GenerationInputs()> inputs, QWidget *parent = nullptr);

    ClassicRunGui &run() const { return *m_run; }
    QPlainTextEdit *names() const { return m_names; }
    QPushButton *surnameOrigin() const { return m_surnameOrigin; }
    QPushButton *attributes() const { return m_attributes; }
    QPushButton *filterButton() const { return m_filter; }
    QPushButton *superFilter() const { return m_superFilter; }
    /// Shows the four buttons (a run has finished) or hides them (the inputs changed).
    void showResultButtons(bool shown);

private:
    QPlainTextEdit *m_names;
    QPushButton *m_surnameOrigin;
    QPushButton *m_attributes;
    QPushButton *m_filter;
    QPushButton *m_superFilter;
    ClassicRunGui *m_run;
};

} // namespace lumio
