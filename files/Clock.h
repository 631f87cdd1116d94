// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The current local date and time. Tests set their own clock so that time stamps are
// known in advance; an empty function returns to the system clock.
QDateTime CurrentDateTime();
void SetClockForTesting(std::function<QDateTime()> clock);

// The same moment in UTC, which is cheap: local time costs a look at the time-zone
// file each time when TZ is not set.
QDateTime CurrentDateTimeUtc();

// The user's short date, a space and the user's long time without any time-zone
// part; the time is left out at exactly midnight. The text of every log line.
QString LocalDateTimeText(const QDateTime& when);

// LocalDateTimeText(CurrentDateTime()) for callers that need it many times a second,
// such as a log line per file: the system clock's text is made once per second and
// thread, as converting to local time costs a look at the time-zone file each time.
QString CurrentDateTimeText();

// LocalDateTimeText with every "/" and then every ":" replaced by "-", so that it
// can stand in a file name.
QString StampText(const QDateTime& when);
