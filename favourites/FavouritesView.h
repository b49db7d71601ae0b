#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace lumio {

class BrowserView;

/// The favourites list as a page of attribute rows with remove links, and its clear, export and print buttons.
/// It is both the window "自选列表" and the second tab of the name attribute window.
class FavouritesView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavouritesView)

public:
    /// `emptyNotice`: the window's caption for an empty list instead of the count.
    FavouritesView(QString dataDirectory, QString favouritesPath, bool emptyNotice, QWidget *parent = nullptr);
    ~FavouritesView() override;

    /// Reads the file, writes "namelist2.htm", shows it and updates the caption.
    void rebuild();
    QString caption() const { return m_caption; }
    int count() const { return m_count; }
    const QString &favouritesPath() const { return m_path; }
    BrowserView *browser() const { return m_browser; }

    /// "清空": asks, then empties the file.
    void clearList();
    /// "导出": asks about attributes, writes "导出列表.txt", says where and offers to open its folder.
    void exportList();
    /// Writes the shown page as PDF to `path` (landscape).
    void exportPdf(const QString &path);

    /// Opening the export folder (the desktop's file manager unless a test replaces it).
    void setOpenFile(std::function<void(const QString &)> open) { m_openFile = std::move(open); }
    /// The surname of the list (the favourites file is named after it).
    QString surname() const;
    /// The listed names, in file order.
    const QStringList &names() const { return m_names; }
    /// "对比": the compare window on the first six names.
    void compareNames();
    /// Opening the dictionary on a character.
    void setDictionary(std::function<void(const QString &)> open) { m_dictionary = std::move(open); }

signals:
    void captionChanged(const QString &caption);
    /// The page of the last rebuild has loaded.
    void pageLoaded(bool ok);

private:
    bool handleLink(const QUrl &url);
    void showNotice(const QString &text);

    QString m_dataDirectory;
    QString m_path;
    bool m_emptyNotice;
    QString m_caption;
    int m_count = 0;
    BrowserView *m_browser = nullptr;
    QLabel *m_notice = nullptr;
    QComboBox *m_nameBox = nullptr;
    QStringList m_names;
    std::function<void(const QString &)> m_openFile;
    std::function<void(const QString &)> m_dictionary;
};

} // namespace lumio
