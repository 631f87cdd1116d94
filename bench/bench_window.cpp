// Runs a task file through the main window, offscreen, as `tessellon TASK.tsl go` does,
// and reports how long the run took and the longest gap between two ticks of a 10 ms
// timer on the GUI thread while it ran: the window's responsiveness.
//
//   bench_window TASK.tsl    prints "run_ms=<ms> max_gap_ms=<ms> ticks=<n> lines=<n>"

#include "uMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_window TASK.tsl\n");
        return 2;
    }

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 maxGap = 0;
    qint64 ticks = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        maxGap = std::max(maxGap, now - lastTick);
        lastTick = now;
        ++ticks;
    });

    TfrmMain window({QString::fromLocal8Bit(argv[1]), QStringLiteral("go")});
    QObject::connect(&window, &TfrmMain::runFinished, [&] {
        const qint64 runMs = clock.elapsed();
        ticker.stop();
        std::printf("run_ms=%lld max_gap_ms=%lld ticks=%lld lines=%lld\n", runMs, maxGap, ticks,
                    qint64(window.logLines().size()));
        std::fflush(stdout);
        window.close();
    });
    clock.start();
    ticker.start();
    window.show();
    return app.exec();
}
