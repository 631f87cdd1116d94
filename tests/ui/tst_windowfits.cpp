// SPDX-License-Identifier: GPL-3.0-or-later
#include "uMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

// The window at its smallest on the smallest screens people use: 1366x768 at scale 1,
// and 1920x1080 at twice the scale (CTest runs this a second time with
// QT_SCALE_FACTOR=2), which leaves 960x540 logical pixels. A desktop's panel and the
// window's title bar take their share of that, so the window itself must fit in less.
class TestWindowFits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fitsTheScreen();
};

void TestWindowFits::fitsTheScreen()
{
    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? 2.0 : 1.0;
    const QSize screen = scale > 1 ? QSize(1920, 1080) : QSize(1366, 768);
    // A desktop's top panel (GNOME's: 32 logical pixels) and a title bar with its frame
    // (38) take their share.
    const QSize room = screen / scale - QSize(8, 32 + 38);

    TfrmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.devicePixelRatio(), scale);
    const QSize smallest = window.minimumSizeHint().expandedTo(window.minimumSize());
    QVERIFY2(smallest.width() <= room.width() && smallest.height() <= room.height(),
             qPrintable(u"%1x%2 logical pixels, room for %3x%4"_s.arg(smallest.width())
                            .arg(smallest.height()).arg(room.width()).arg(room.height())));

    // At that size every control is still there and whole: the tool bar, the lists, the
    // progress bar and the status bar at the bottom.
    window.resize(smallest);
    QTRY_COMPARE(window.size(), smallest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect inside = window.rect();
    for (const char* name : {"tbMain", "memMask", "lbVars", "deOutput", "chkOverwrite", "seStartCount",
                             "lvFiles", "tabLog", "pbar", "sbar"}) {
        auto* control = window.findChild<QWidget*>(QLatin1StringView(name));
        QVERIFY2(control, name);
        QVERIFY2(control->isVisible(), name);
        const QRect where(control->mapTo(&window, QPoint(0, 0)), control->size());
        QVERIFY2(inside.contains(where), name);
        const int least = control->minimumHeight() > 0 ? control->minimumHeight()
                                                        : control->minimumSizeHint().height();
        QVERIFY2(control->height() >= least, name);
    }
    // The lists keep room for a few rows.
    for (const char* name : {"lvFiles", "lbLog"}) {
        auto* list = window.findChild<QAbstractItemView*>(QLatin1StringView(name));
        QVERIFY2(list->viewport()->height() >= 2 * list->fontMetrics().height(), name);
    }
}

QTEST_MAIN(TestWindowFits)
#include "tst_windowfits.moc"
