#pragma once

#include "base/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace lumio::test {

/// What a real message box looked like on the screen.
struct RenderedBox
{
    QString text;
    QImage image;
    /// Share of the box's pixels that are (nearly) black, 0..1; a box drawn as a black rectangle is close to 1.
    double darkShare = 1.0;
};

/// Runs `action` with the program's real message boxes, grabs the first box it shows from the screen once it is
/// drawn and closes it. A test that installed a recorder gets it back afterwards.
inline RenderedBox renderedBox(const std::function<void()> &action, Prompts *restore)
{
    RenderedBox seen;
    setPrompts(nullptr);
    QTimer poll;
    poll.setInterval(50);
    bool grabbed = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Boxes and input boxes after the first one are cancelled.
        if (grabbed) {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
            return;
        grabbed = true;
        poll.stop();
        // Over another window an unpainted background would show that window's pixels; over the bare (black)
        // screen it shows black, as it does on a compositing desktop.
        const QRect screen = box->screen()->geometry();
        box->move(screen.right() - box->width() - 8, screen.bottom() - box->height() - 8);
        QTest::qWait(300); // let it paint
        seen.text = box->text();
        // From the screen itself (window 0), as a user sees it: grabbing the box's own window reads what the
        // program drew into it, even when none of it reached the screen.
        const QRect frame = box->frameGeometry();
        seen.image = box->screen()
                         ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                         .toImage()
                         .convertToFormat(QImage::Format_RGB32);
        qint64 dark = 0;
        for (int y = 0; y < seen.image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(seen.image.constScanLine(y));
            for (int x = 0; x < seen.image.width(); ++x)
                dark += qGray(line[x]) < 40;
        }
        const qint64 all = qint64(seen.image.width()) * seen.image.height();
        seen.darkShare = all > 0 ? double(dark) / double(all) : 1.0;
        box->done(QMessageBox::Ok);
        poll.start();
    });
    poll.start();
    action();
    poll.stop();
    setPrompts(restore);
    return seen;
}

} // namespace lumio::test
