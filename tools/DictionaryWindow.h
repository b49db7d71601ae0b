#pragma once

#include <QMainWindow>

class QToolBar;

namespace lumio {

class BrowserView;

/// "汉字字典": the character pages of the content server, by pinyin, by radical or by look-up.
class DictionaryWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DictionaryWindow)

public:
    /// Opens on the page of `character` when given (the caption says so when it has none), else on the pinyin index.
    DictionaryWindow(QWidget *owner, const QString &character = {});

    BrowserView *browser() const { return m_browser; }
    /// The address last asked for.
    const QString &address() const { return m_address; }

private:
    bool showCharacter(const QString &character);
    void navigate(const QString &path);

    BrowserView *m_browser = nullptr;
    QString m_address;
};

/// A window tool bar "工具条1" whose actions are named by their captions.
QToolBar *addNamedToolBar(QMainWindow *window);

} // namespace lumio
