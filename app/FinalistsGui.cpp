/*
 * Connects the finalist tools to the main window: the compare window gets its favourable elements
 * from the BaZi page, two commands open it, and the page's element choice is passed to the result
 * filters. The results list is looked up once, when this runs, so a list placed later is not seen
 * here.
 */
#include "app/FinalistsGui.h"

#include "app/MainWindow.h"
#include "calendar/BaziPage.h"
#include "favourites/CompareWindow.h"
#include "filters/FiltersGui.h"
#include "generation/ResultListView.h"

#include <QPointer>

namespace lumio {

void installFinalists(MainWindow &w, BaziPage &page, ResultFiltersGui &filters)
{
    // The chosen elements once "按八字选字" was pressed, else those of the chart on the BaZi page.
    QPointer<BaziPage> bazi(&page);
    // Through the QPointer the source returns an empty string once the page has been deleted.
    CompareWindow::setFavourableSource([bazi] {
        if (!bazi)
            return QString();
        if (!bazi->chosenElements().isEmpty())
            return bazi->chosenElements();
        return bazi->elementNeeds().valid ? bazi->elementNeeds().favourable : QString();
    });
    w.bind(Command::Compare, [&w] { openCompareWindow(&w, {}, w.folders().dataDirectory); });

    auto *list = qobject_cast<ResultListView *>(w.resultView());
    w.bind(Command::ResultCompare, [&w, list] {
        QList<ComparedName> names;
        const QString surname = w.surname().remove(QLatin1Char(' '));
        for (const QString &name : list ? list->selectedNames() : QStringList())
            names.append(splitFullName(name, surname));
        // Fewer names than kMinComparedNames opens an empty window instead; beyond
        // kMaxComparedNames the extra names are dropped.
        if (names.size() < kMinComparedNames) {
            openCompareWindow(&w, {}, w.folders().dataDirectory);
            return;
        }
        openCompareWindow(&w, names.mid(0, kMaxComparedNames), w.folders().dataDirectory);
    });

    QObject::connect(&page, &BaziPage::elementsChosen, &filters, [&w, &filters](const QString &elements) {
        filters.presetElements(elements);
        w.setStatusText(1, QStringLiteral("按八字选字：筛选和超级筛选的“必须包含”设为") + elements +
                               QStringLiteral("（传统说法，仅供娱乐）"));
    });
}

} // namespace lumio
