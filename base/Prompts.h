#pragma once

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

} // namespace lumio
