#pragma once

#include "base/Result.h"
#include "base/SettingsStore.h"

#include <QMainWindow>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumio {

class BrowserView;

/// "取英文名": English names that sound like the Chinese given name, from the data server.
class EnglishNameWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EnglishNameWindow)

public:
    /// `dataDirectory` receives "backpic2.gif" (now) and "ename.htm" (after each answer).
    EnglishNameWindow(const QString &surname, bool boy, const SettingsStore &settings, const QString &dataDirectory,
                      QWidget *parent = nullptr);
    ~EnglishNameWindow() override;

    /// "生成 = >": asks the data server on a worker thread.
    void requestNames();
    bool isRequesting() const { return m_requesting; }

signals:
    /// A request ended (answer shown, or its message given).
    void requestFinished();

private:
    void showAnswer(const Result<QByteArray> &answer, const QString &givenText, int minLength, int maxLength);
    void finishRequest();

    SettingsStore m_settings;
    QString m_dataDirectory;
    QLineEdit *m_surname = nullptr;
    QLineEdit *m_given = nullptr;
    QRadioButton *m_genders[3] = {};
    QComboBox *m_shortest = nullptr;
    QComboBox *m_longest = nullptr;
    QCheckBox *m_related = nullptr;
    QPushButton *m_ask = nullptr;
    BrowserView *m_browser = nullptr;
    bool m_requesting = false;
};

/// Opens "取英文名" (not modal, maximised, deleted on close); nullptr, after saying why, for a surname that is not
/// one or two Chinese characters.
EnglishNameWindow *openEnglishNameWindow(QWidget *parent, const QString &surname, bool boy,
                                         const SettingsStore &settings, const QString &dataDirectory);

} // namespace lumio
