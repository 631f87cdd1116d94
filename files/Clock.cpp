// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clock.h"

#include <QLocale>

#include <mutex>

#include <time.h>

namespace {

// Tells the current time and writes date-times as text in the user's locale. Each function that
// reads the time asks testClock first, under clockMutex, and turns to the system clock only after
// the lock is let go. The mutex is held while the test clock runs, so that function must not call
// back into anything here that takes the lock.
std::mutex clockMutex;
std::function<QDateTime()> testClock;

// The long time format without its time-zone fields ("t", "tt", ...), which are
// outside what a user expects in a log or a file name.
QString LongTimeFormatWithoutZone(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        // A quoted t is literal text and stays; the quotes stay too, for toString to read.
        // "HH:mm:ss tttt" becomes "HH:mm:ss ", and the trim drops the space.
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        out.append(c);
    }
    return out.trimmed();
}

} // namespace

QDateTime CurrentDateTime()
{
    {
        std::lock_guard lock(clockMutex);
        if (testClock)
            return testClock();
    }
    return QDateTime::currentDateTime();
}

QDateTime CurrentDateTimeUtc()
{
    {
        std::lock_guard lock(clockMutex);
        if (testClock)
            return testClock().toUTC();
    }
    return QDateTime::currentDateTimeUtc();
}

void SetClockForTesting(std::function<QDateTime()> clock)
{
    std::lock_guard lock(clockMutex);
    testClock = std::move(clock);
}

QString LocalDateTimeText(const QDateTime& when)
{
    const QLocale locale = QLocale::system();
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() != QTime(0, 0))
        text += u' ' + locale.toString(when.time(), LongTimeFormatWithoutZone(locale));
    return text;
}

QString CurrentDateTimeText()
{
    {
        std::lock_guard lock(clockMutex);
        if (testClock)
            return LocalDateTimeText(testClock());
    }
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Per thread, so the cache needs no lock; a test clock returns above and never fills it.
    thread_local time_t cachedSecond = -1;
    thread_local QString cachedText;
    if (now.tv_sec == cachedSecond)
        return cachedText;
    // The milliseconds must stay: with whole seconds, 00:00:00.250 would pass for exact midnight
    // and lose its time.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
    const QString text = LocalDateTimeText(when);
    // Exactly midnight shows no time, but the rest of that second does.
    if (when.time() != QTime(0, 0)) {
        cachedSecond = now.tv_sec;
        cachedText = text;
    }
    return text;
}

QString StampText(const QDateTime& when)
{
    QString text = LocalDateTimeText(when);
    text.replace(u'/', u'-');
    text.replace(u':', u'-');
    return text;
}
