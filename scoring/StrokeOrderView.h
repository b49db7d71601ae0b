#pragma once

#include <QWidget>

class QPushButton;

namespace lumio {

class BrowserView;

/// The characters of a name drawn stroke by stroke (animated), with a replay button; works offline.
class StrokeOrderView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StrokeOrderView)

public:
    explicit StrokeOrderView(QWidget *parent = nullptr);

    /// Draws `text` (its characters one after the other) from the start.
    void showCharacters(const QString &text);
    /// Starts the drawing again.
    void replay();
    const QString &characters() const { return m_text; }
    BrowserView *browser() const { return m_browser; }

private:
    BrowserView *m_browser = nullptr;
    QPushButton *m_replay = nullptr;
    QString m_text;
};

} // namespace lumio
