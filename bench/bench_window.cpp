// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a task file through the main window, offscreen, as `tessellon TASK.tsl go` does,
// and reports how long the run took and the longest gap between two ticks of a 10 ms
// timer on the GUI thread while it ran: the window's responsiveness.
//
//   bench_window TASK.tsl            prints "run_ms=<ms> max_gap_ms=<ms> ticks=<n> lines=<n>"
//   bench_window --preview TASK.tsl  opens the task, waits for its preview, then edits
//                                    the mask once and prints "preview_ms=<ms>
//                                    max_gap_ms=<ms> rows=<n>": from the edit to the
//                                    full preview of the new names, the pause included

#include "JobDocument.h"
#include "MaskEdit.h"
#include "PreviewModel.h"
#include "uMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

// The longest gap between two ticks of a 10 ms timer on the GUI thread.
class GapMeter
{
public:
    GapMeter()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(10);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_maxGap = std::max(m_maxGap, now - m_lastTick);
            m_lastTick = now;
            ++m_ticks;
        });
    }
    void start()
    {
        m_clock.start();
        m_lastTick = 0;
        m_maxGap = 0;
        m_ticks = 0;
        m_ticker.start();
    }
    qint64 stop()
    {
        m_ticker.stop();
        return m_clock.elapsed();
    }
    qint64 maxGap() const { return m_maxGap; }
    qint64 ticks() const { return m_ticks; }

private:
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    qint64 m_maxGap = 0;
    qint64 m_ticks = 0;
};

int RunTask(QApplication& app, const QString& task)
{
    GapMeter meter;
    TfrmMain window({task, QStringLiteral("go")});
    QObject::connect(&window, &TfrmMain::runFinished, [&] {
        const qint64 runMs = meter.stop();
        std::printf("run_ms=%lld max_gap_ms=%lld ticks=%lld lines=%lld\n", runMs, meter.maxGap(),
                    meter.ticks(), qint64(window.logLines().size()));
        std::fflush(stdout);
        window.close();
    });
    meter.start();
    window.show();
    return app.exec();
}

int PreviewTask(QApplication& app, const QString& task)
{
    GapMeter meter;
    TfrmMain window({task});
    PreviewModel* preview = window.document()->preview();
    bool edited = false;
    QObject::connect(preview, &PreviewModel::updated, [&] {
        if (!edited && preview->rowCount() > 0) {
            // The task's own preview is there: now the edit that is measured.
            edited = true;
            meter.start();
            auto* mask = window.findChild<MaskEdit*>(QStringLiteral("memMask"));
            mask->setPlainText(mask->text() + QStringLiteral("_x"));
            return;
        }
        if (!edited)
            return;
        const qint64 ms = meter.stop();
        std::printf("preview_ms=%lld max_gap_ms=%lld rows=%d\n", ms, meter.maxGap(),
                    preview->rowCount());
        std::fflush(stdout);
        // The edit left the job changed: closing the window would ask to save it.
        QCoreApplication::exit(0);
    });
    window.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool previewMode = argc == 3 && std::strcmp(argv[1], "--preview") == 0;
    if (argc != 2 && !previewMode) {
        std::fprintf(stderr, "usage: bench_window [--preview] TASK.tsl\n");
        return 2;
    }
    const QString task = QString::fromLocal8Bit(argv[argc - 1]);
    return previewMode ? PreviewTask(app, task) : RunTask(app, task);
}
