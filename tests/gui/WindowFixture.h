#pragma once

#include "RecordingPrompts.h"

#include "base/Clock.h"
#include "base/ServerAddresses.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

namespace lumio::test {

/// What a test of the main window needs around it: its own data and settings folders, a fixed "today"
/// (17 May 2024, 10:30) and recorded prompts; everything is put back when it goes.
struct WindowFixture
{
    QTemporaryDir dir;
    std::unique_ptr<ScopedPrompts> prompts;

    WindowFixture()
    {
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        clock::setNow([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 30)); });
        prompts = std::make_unique<ScopedPrompts>();
    }

    ~WindowFixture()
    {
        prompts.reset();
        clock::setNow({});
        setCurrentServerAddresses({});
    }
};

} // namespace lumio::test
