#pragma once

#include "base/Worker.h"

#include <QObject>

#include <memory>

namespace lumio {

class EmbeddedContentServer;
class MainWindow;

/// The start-up wiring of the program around its main window: every feature installed into the window, the
/// content server that unset server addresses point at, and the start-up task (generation parameters, remote
/// configuration). The window owns it, so it ends with the window.
class Application final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Application)

public:
    /// Wires `window` and starts the start-up task; returns the application object the window now owns.
    static Application &start(MainWindow &window);
    ~Application() override;

    /// The content server of this process (what the online features ask while no server address is set).
    EmbeddedContentServer &contentServer() const { return *m_contentServer; }

private:
    explicit Application(MainWindow &window);
    void startStartupTask();

    MainWindow &m_window;
    std::unique_ptr<EmbeddedContentServer> m_contentServer;
    // Last: it ends first, while the content server its task may be asking still serves.
    Worker m_startupTask{QStringLiteral("StartupTask")};
};

} // namespace lumio
