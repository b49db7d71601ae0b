#include "app/MainWindow.h"

#include "app/GenerationParameters.h"
#include "app/Identity.h"

#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QVBoxLayout>

namespace lumio {

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_folders(chooseDataFolders())
    , m_settings(m_folders.settingsFile)
{
    setWindowTitle(programName());
    resize(721, 508);
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    m_startButton = new QPushButton(QStringLiteral("生成"), central);
    m_startButton->setObjectName(QStringLiteral("生成按钮OLD"));
    m_startButton->setEnabled(false);
    m_generateButton = new QPushButton(QStringLiteral("生成"), central);
    m_generateButton->setObjectName(QStringLiteral("生成按钮"));
    m_generateButton->setEnabled(false);
    layout->addWidget(m_startButton);
    layout->addWidget(m_generateButton);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("状态条1"));
    connect(this, &MainWindow::parametersLoaded, this, &MainWindow::onParametersLoaded, Qt::QueuedConnection);
    startStartupTask();
}

MainWindow::~MainWindow()
{
    if (m_startupTask) {
        m_startupTask->wait();
        delete m_startupTask;
    }
}

void MainWindow::showAtStart() { show(); }

void MainWindow::startStartupTask()
{
    m_startupTask = QThread::create([this] {
        loadGenerationParameters();
        emit parametersLoaded();
    });
    m_startupTask->start();
}

void MainWindow::onParametersLoaded()
{
    setWindowTitle(fullTitle());
    m_generateButton->setEnabled(true);
    m_startButton->setEnabled(true);
    statusBar()->clearMessage();
}

} // namespace lumio
