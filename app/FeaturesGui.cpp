#include "app/FeaturesGui.h"

#include "app/MainWindow.h"
#include "app/PageViewer.h"
#include "calendar/BaziPage.h"
#include "calendar/BaziPrintWindow.h"
#include "scoring/ScoreButtonGui.h"

namespace lumio {
namespace {

void installBazi(MainWindow &w)
{
    auto *bazi = new BaziPage(w.settings(), [&w] { return w.namingTimeBirth(); }, &w);
    w.setBaziPage(bazi);
    QObject::connect(&w, &MainWindow::pageShown, bazi, [bazi](MainPage page) {
        if (page == MainPage::Bazi)
            bazi->analyse();
    });
    QObject::connect(&w, &MainWindow::birthKindChanged, bazi, [bazi] {
        bazi->refreshBirthLabel();
        bazi->updateSelectorsEnabled();
    });
    QObject::connect(bazi, &BaziPage::openPage, &w,
                     [&w](const QString &title, const QString &address) { w.openPageViewer(title, address); });
    w.setCommand(QStringLiteral("打印生辰八字"), [&w, bazi] {
        auto *print = new BaziPrintWindow(*bazi, &w);
        print->setAttribute(Qt::WA_DeleteOnClose);
        print->show();
    });
}

} // namespace

void installFeatures(MainWindow &window)
{
    installBazi(window);
    connectScoringButton(window.page(MainPage::Scoring), &window);
}

} // namespace lumio
