#pragma once

#include "readers/ReaderLists.h"

#include <QWidget>

#include <optional>

class QLabel;
class QTreeWidget;

namespace lumio {

class BrowserView;
class SettingsStore;

/// "通用知识查看" and "育儿知识天天读": the articles of one list on the left, the selected one in the browser.
class ArticleReaderWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ArticleReaderWindow)

public:
    /// `rowKey` is the settings key of the remembered row; `pick`, when set, is selected instead of it.
    ArticleReaderWindow(const QString &caption, const QString &folder, const QList<ReaderRow> &rows,
                        SettingsStore &settings, const QString &rowKey, std::optional<int> pick = std::nullopt,
                        QWidget *owner = nullptr);
    ~ArticleReaderWindow() override;

    /// The article list of `name` (a list of the table), opened maximised and deleted when closed.
    static ArticleReaderWindow *openList(const QString &name, SettingsStore &settings, QWidget *owner);
    /// The daily list; the baby's day is selected when `birth` is a birthday other than today.
    static ArticleReaderWindow *openDaily(SettingsStore &settings, std::optional<QDate> birth, QWidget *owner);

    QTreeWidget *list() const { return m_list; }
    /// The line above the page ("天天读提示"); empty and hidden unless something needs saying.
    QString notice() const;
    void setNotice(const QString &text);
    BrowserView *browser() const { return m_browser; }
    int currentRow() const;

private:
    void showRow(int row);

    QString m_folder;
    QString m_rowKey;
    SettingsStore &m_settings;
    QTreeWidget *m_list = nullptr;
    BrowserView *m_browser = nullptr;
    QLabel *m_notice = nullptr;
    bool m_filling = false;
};

} // namespace lumio
