#pragma once

#include "base/Log.h"
#include "base/Result.h"

#include <QString>

class QWidget;

namespace lumio {

/// Message boxes and input boxes of the windows; tests install a recording implementation.
class Prompts
{
public:
    virtual ~Prompts() = default;
    virtual void information(QWidget *parent, const QString &title, const QString &text) = 0;
    /// A Yes/No question; only Yes returns true.
    virtual bool question(QWidget *parent, const QString &title, const QString &text) = 0;
    /// An input box; false when cancelled.
    virtual bool input(QWidget *parent, const QString &title, const QString &label, QString *text) = 0;
};

/// The process-wide prompts (message boxes unless a test installed its own).
Prompts &prompts();
/// Installs `p` (not owned) or, with nullptr, the message boxes again.
void setPrompts(Prompts *p);

/// The one way a window reports a failure: logs it in `category` (kind, cause, system reason), then tells the user
/// what happened and what to do (errorText) in an information box captioned `title`.
void showFailure(QWidget *parent, const Error &error, const QString &title = QStringLiteral("提示"),
                 const QLoggingCategory &category = lcApp());
/// A refusal or failure a window words itself (a bad input, a missing selection): logged, then shown as it is.
void showFailure(QWidget *parent, ErrorKind kind, const QString &title, const QString &text,
                 const QLoggingCategory &category = lcApp());

} // namespace lumio
