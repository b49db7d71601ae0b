#pragma once

#include <QList>
#include <QString>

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

} // namespace lumio
