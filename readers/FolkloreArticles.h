#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace lumio {

/// One item of "[&M]民俗知识" or "[&Z]占卜算命": its title and the content path of its page.
struct FolkloreArticle
{
    QString title;
    QString path; // "/<build tag>/gzzs/..." or "/<build tag>/qtzs/..."
};

/// The folklore items (content folder "gzzs") in menu order.
QList<FolkloreArticle> folkloreArticles();
/// The fortune items (content folder "qtzs"), submenu by submenu in menu order.
QList<FolkloreArticle> fortuneArticles();
/// The folklore or fortune item of that title.
std::optional<FolkloreArticle> folkloreArticle(const QString &title);
/// Whether the article's page under `contentRoot` only holds the notice of a text not written yet ("本篇暂未收录"),
/// or is missing.
bool isPlaceholderPage(const QString &contentRoot, const FolkloreArticle &article);

} // namespace lumio
