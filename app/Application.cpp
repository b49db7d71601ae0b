/*
 * Builds the program around an existing main window: installs every feature, registers content
 * endpoints, starts an embedded content server that unset server addresses use, then runs the
 * start-up task in the background. Its results are posted back to the window.
 */
#include "app/Application.h"

#include "app/ContentSite.h"
#include "app/FeaturesGui.h"
#include "app/MainWindow.h"
#include "app/StartupTask.h"
#include "base/StartupTrace.h"
#include "online/EmbeddedContentServer.h"

namespace lumio {

Application &Application::start(MainWindow &window)
{
    // Heap-allocated with the window as QObject parent, so the window deletes it.
    return *new Application(window);
}

Application::Application(MainWindow &window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("Application"));
    installFeatures(window);
    startupCheckpoint("application: features installed");
    // Unset server addresses point at our own content server, so every online feature works offline.
    installContentSite();
    m_contentServer = std::make_unique<EmbeddedContentServer>();
    useServerAddresses(window.settings(), *m_contentServer);
    startupCheckpoint("application: content server");
    startStartupTask();
}

Application::~Application()
{
    // Stop, then wait, so no task callback reaches a destroyed window.
    m_startupTask.stop();
    m_startupTask.wait();
}

void Application::startStartupTask()
{
    m_startupTask.start([this](const WorkerContext &context) {
        const RemoteConfig config =
            runStartupTask([this, &context] { context.post([this] { m_window.onParametersLoaded(); }); });
        context.finish([this, config] { m_window.applyRemoteConfiguration(config); });
    });
}

} // namespace lumio
